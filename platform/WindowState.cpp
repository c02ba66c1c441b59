#include "platform/WindowState.h"

#include "platform/LineFile.h"
#include "platform/Text.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString SizeName = QStringLiteral("taille");
// What the frame adds to the window, as the window manager drew it: the room left on the screen
// is that much smaller.
const QString FrameName = QStringLiteral("cadre");

// The children placed at the window's size now, shown or not: a hidden window would only do it
// when shown, and until then its lists and grids would report their old sizes.
void LayOut(QWidget& window)
{
    if (QLayout* layout = window.layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Saves the size each time the window is hidden by the program or the user (not minimized).
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget& window, const QString& key)
        : QObject(&window)
        , window_(window)
        , key_(key)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous()) SaveFormSize(window_, key_);
        return false;
    }

private:
    QWidget& window_;
    QString key_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
namespace {

// The first fault of the settings, told once to whoever reports them.
struct SettingsFaults {
    std::function<bool(const QString&)> reporter;
    QString waiting; // met while there was no one to tell
    bool told = false;
};

SettingsFaults& Faults()
{
    static SettingsFaults faults;
    return faults;
}

void ReportSettingsFault(const QString& sentence)
{
    SettingsFaults& faults = Faults();
    if (faults.told) return;
    if (faults.waiting.isEmpty()) faults.waiting = sentence; // the first fault is the one said
    if (faults.reporter && faults.reporter(faults.waiting)) {
        faults.told = true;
        faults.waiting.clear();
    }
}

// Why the settings could not be written there, in brackets after the path; empty when unknown.
QString SettingsFaultCause(const QString& path)
{
    const std::string native = PathFromQ(path);
    QString cause = ToQ(FileSystemFault(native));
    if (cause.isEmpty() && ::access(native.c_str(), F_OK) == 0 && ::access(native.c_str(), W_OK) != 0)
        cause = Q("fichier protégé en écriture");
    return cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + QStringLiteral(")");
}

} // namespace

SettingsFile::SettingsFile()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quelor"), QStringLiteral("Quelor"))
{
}

SettingsFile::SettingsFile(const QString& elsewhere)
    : QSettings(elsewhere, QSettings::IniFormat)
{
}

SettingsFile::~SettingsFile()
{
    // QSettings would write it all the same, and say nothing of a failure.
    sync();
    if (status() == QSettings::AccessError)
        ReportSettingsFault(Q("Réglages non enregistrés : ") + SettingsPath() + SettingsFaultCause(SettingsPath()));
}

QString SettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quelor/Quelor.conf");
}

namespace {

bool IsRegularFile(const QString& path)
{
    struct stat st { };
    return ::lstat(PathFromQ(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Earlier versions kept the settings in the configuration folder itself: the file moves into the
// program's folder the first time it is looked for there, unless the folder has its own already.
void MoveEarlierSettings(const QString& path)
{
    const QString earlier
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quelor.conf");
    struct stat st { };
    if (!IsRegularFile(earlier) || ::lstat(PathFromQ(path).c_str(), &st) == 0) return;
    const std::string folder = PathFromQ(QFileInfo(path).absolutePath());
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return;
    if (::rename(PathFromQ(earlier).c_str(), PathFromQ(path).c_str()) != 0) return;
    // The lock QSettings left beside it is empty.
    const QString lock = earlier + QStringLiteral(".lock");
    if (IsRegularFile(lock) && QFileInfo(lock).size() == 0) ::unlink(PathFromQ(lock).c_str());
}

} // namespace

SettingsFile Settings()
{
    // The settings file, and the lock that is taken beside it to write it.
    const QString path = SettingsPath();
    MoveEarlierSettings(path);
    for (const QString& name : {path, path + QStringLiteral(".lock")}) {
        struct stat st { };
        if (::stat(PathFromQ(name).c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        ReportSettingsFault(Q("Réglages ni lus ni enregistrés : ") + name + Q(" n'est pas un fichier"));
        // A name under it, which nothing can open or create: the settings start empty, and
        // writing them fails at once.
        return SettingsFile(name + QStringLiteral("/Quelor.conf"));
    }
    return SettingsFile();
}

void SetSettingsReporter(std::function<bool(const QString& sentence)> reporter)
{
    SettingsFaults& faults = Faults();
    faults.reporter = std::move(reporter);
    faults.told = false;
    if (!faults.waiting.isEmpty()) ReportSettingsFault(faults.waiting);
}

QSize FitSize(QSize wanted, QSize minimum, QSize room) { return wanted.boundedTo(room).expandedTo(minimum); }

bool RestoreFormSize(QWidget& window, const QString& key)
{
    SettingsFile settings = Settings();
    settings.beginGroup(key);
    const QSize saved = settings.value(SizeName).toSize();
    if (!saved.isValid() || saved.isEmpty()) return false;
    const QSize frame = settings.value(FrameName).toSize().expandedTo(QSize(0, 0));
    // A dialog opens on the screen of the window it belongs to.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen* screen = owner->screen();
    const QSize room = screen ? screen->availableGeometry().size() - frame : saved;
    window.resize(FitSize(saved, window.minimumSize(), room));
    LayOut(window);
    return true;
}

void SaveFormSize(const QWidget& window, const QString& key)
{
    const bool whole = window.isMaximized() || window.isFullScreen();
    const QSize size = whole ? window.normalGeometry().size() : window.size();
    if (!size.isValid() || size.isEmpty()) return;
    // Written only when it changed: the settings file is rewritten whole on each change.
    SettingsFile settings = Settings();
    settings.beginGroup(key);
    auto keep = [&settings](const QString& name, const QSize& value) {
        if (settings.value(name).toSize() != value) settings.setValue(name, value);
    };
    keep(SizeName, size);
    if (!whole) keep(FrameName, (window.frameGeometry().size() - size).expandedTo(QSize(0, 0)));
}

void KeepFormSize(QWidget& window, const QString& key)
{
    if (QLayout* layout = window.layout()) window.resize(layout->totalMinimumSize());
    LayOut(window);
    RestoreFormSize(window, key);
    new SizeKeeper(window, key);
}

// ---------------------------------------------------------------------------------------------
WholeRowsLayout::WholeRowsLayout(QFrame* view, int rowHeight, int minimumRows)
    : view_(view)
    , rowHeight_(rowHeight)
    , minimumRows_(std::max(1, minimumRows))
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(view);
}

WholeRowsLayout::~WholeRowsLayout() { delete item_; }

void WholeRowsLayout::SetMinimumRows(int rows)
{
    minimumRows_ = std::max(1, rows);
    invalidate();
}

void WholeRowsLayout::SetHeightBesideRows(int pixels)
{
    header_ = std::max(0, pixels);
    invalidate();
}

void WholeRowsLayout::SetRowHeight(int pixels)
{
    rowHeight_ = std::max(1, pixels);
    invalidate();
}

int WholeRowsLayout::HeightForRows(int rows) const { return 2 * view_->frameWidth() + header_ + rows * rowHeight_; }

void WholeRowsLayout::addItem(QLayoutItem* item)
{
    // One view only.
    delete item_;
    item_ = item;
}

int WholeRowsLayout::count() const { return item_ ? 1 : 0; }

QLayoutItem* WholeRowsLayout::itemAt(int index) const { return index == 0 ? item_ : nullptr; }

QLayoutItem* WholeRowsLayout::takeAt(int index)
{
    if (index != 0) return nullptr;
    QLayoutItem* item = item_;
    item_ = nullptr;
    return item;
}

QSize WholeRowsLayout::minimumSize() const
{
    return QSize(item_ ? item_->minimumSize().width() : 0, HeightForRows(minimumRows_));
}

QSize WholeRowsLayout::sizeHint() const { return minimumSize(); }

Qt::Orientations WholeRowsLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void WholeRowsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (!item_) return;
    const int rows = std::max(1, (rect.height() - HeightForRows(0)) / rowHeight_);
    item_->setGeometry(QRect(rect.topLeft(), QSize(rect.width(), HeightForRows(rows))));
}

} // namespace platform
