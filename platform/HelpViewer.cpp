#include "platform/HelpViewer.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The help file's text, decoded from Windows-1252 (whatever the file's markup declares).
std::optional<QString> ReadHelpFile(const std::string& path)
{
    const QString name = ToQ(path);
    if (!QFileInfo(name).isFile())
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ToQ(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

class HelpWindow : public QDialog {
public:
    HelpWindow()
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(QStringLiteral("Aide de Quelor"));
        setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        setModal(false);
        // An open help window does not keep the program alive after its main window closed.
        setAttribute(Qt::WA_QuitOnClose, false);

        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpText"));
        browser_->setOpenLinks(false);
        connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

        auto* close = new QPushButton(QStringLiteral("Fermer"), this);
        close->setObjectName(QStringLiteral("HelpClose"));
        close->setAutoDefault(false);
        connect(close, &QPushButton::clicked, this, &QDialog::close);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser_);
        layout->addLayout(buttons);
        resize(720, 600);
    }

    void showAt(const QString& html, const QString& path, const QString& anchor)
    {
        const QFileInfo file(path);
        document_ = QUrl::fromLocalFile(file.absoluteFilePath());
        browser_->setSearchPaths({file.absolutePath()});
        browser_->setHtml(html);
        followModalWindow();
        if (!placed_)
            placeBesideTheWork();
        show();
        raise();
        activateWindow();
        if (anchor.isEmpty())
            browser_->verticalScrollBar()->setValue(0);
        else
            browser_->scrollToAnchor(anchor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The modal window the help hung on is going away: hang on the next one (or none)
        // before it takes the help window with it.
        if (watched == parentWidget() && event->type() == QEvent::Hide)
            followModalWindow();
        return QDialog::eventFilter(watched, event);
    }

private:
    // A modal window blocks every window but its own children, so the help window is made a
    // child of the modal window in front, if any, to stay readable and scrollable under it.
    void followModalWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == this || (modal && !modal->isVisible()))
            modal = nullptr;
        QWidget* current = parentWidget();
        if (current == modal)
            return;
        const bool visible = isVisible();
        const QPoint where = pos();
        const QSize size = this->size();
        if (current)
            current->removeEventFilter(this);
        setParent(modal, windowFlags());
        if (modal)
            modal->installEventFilter(this);
        if (visible) {
            resize(size);
            move(where);
            show();
        }
    }

    // First showing: the right-hand side of the screen, leaving the centre, where dialogs open,
    // mostly in view. Later showings keep where the user put it.
    void placeBesideTheWork()
    {
        placed_ = true;
        const QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen()
                                                             : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const int margin = 16;
        const int width = std::min(640, area.width() * 45 / 100);
        const int height = std::min(760, area.height() - 4 * margin);
        resize(width, height);
        move(area.right() - width - margin, area.top() + margin);
    }

    void follow(const QUrl& link)
    {
        const QUrl url = document_.resolved(link);
        if (url.adjusted(QUrl::RemoveFragment) == document_) {
            browser_->scrollToAnchor(url.fragment());
            return;
        }
        QDesktopServices::openUrl(url);
    }

    QTextBrowser* browser_ = nullptr;
    QUrl document_;
    bool placed_ = false;
};

// One help window for the whole run, made on first use (it may vanish with a modal window
// it hung on; it is then made again).
QPointer<HelpWindow>& TheWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

void OpenHelp(const std::string& helpFile, const std::string& context)
{
    const std::optional<QString> html = ReadHelpFile(helpFile);
    if (!html) {
        MessageDlg(Ansi("Impossible de trouver le fichier d'aide ") + helpFile, MsgKind::Error, mbOK);
        return;
    }
    QPointer<HelpWindow>& window = TheWindow();
    if (!window)
        window = new HelpWindow;
    window->showAt(*html, ToQ(helpFile), ToQ(context));
}

} // namespace platform
