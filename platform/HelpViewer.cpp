#include "platform/HelpViewer.h"

#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"
#include "platform/Text.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace platform {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Where "</name" next starts, in any case; the end of the text when nowhere.
std::size_t FindEndTag(std::string_view text, std::string_view lowerName, std::size_t from)
{
    for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2))
        if (Lower(text.substr(at + 2, lowerName.size())) == lowerName) return at;
    return text.size();
}

// Why the viewer must not be given this markup, as the message says it; empty when it may.
// Elements are counted the way the viewer builds them: a start tag opens one, which its end tag
// (or the end of the text) closes, and the few that cannot hold their own kind close it first.
// Where the viewer might read a tag otherwise, this counts more, never less.
std::string MarkupRefusal(std::string_view html, std::size_t& styleBytes)
{
    // The elements the viewer never puts anything in.
    static const std::array<std::string_view, 4> empty = {"br", "hr", "img", "meta"};
    std::vector<std::string> open; // innermost last
    std::size_t tags = 0, images = 0, tables = 0;
    styleBytes = 0;
    auto closeTop = [&](std::initializer_list<std::string_view> names) {
        if (!open.empty() && std::find(names.begin(), names.end(), open.back()) != names.end())
            open.pop_back(); // none of them a table
    };

    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
        if (html.substr(at, 4) == "<!--") {
            const std::size_t end = html.find("-->", at + 4);
            if (end == std::string_view::npos) break;
            at = end + 3;
            continue;
        }
        std::size_t p = at + 1;
        const bool closing = p < html.size() && html[p] == '/';
        if (closing) ++p;
        const std::size_t nameAt = p;
        while (p < html.size() && IsNameChar(html[p])) ++p;
        if (p == nameAt) { // "<" as text, "<!DOCTYPE": what follows is read as usual
            ++at;
            continue;
        }
        const std::string name = Lower(html.substr(nameAt, p - nameAt));
        // The attributes, up to ">" or to the "<" of another tag; a quote opens a value only
        // right after "=".
        bool selfClosing = false;
        while (p < html.size() && html[p] != '>' && html[p] != '<') {
            if (html[p] == '=' && p + 1 < html.size() && (html[p + 1] == '"' || html[p + 1] == '\'')) {
                const std::size_t end = html.find(html[p + 1], p + 2);
                p = end == std::string_view::npos ? html.size() : end + 1;
                selfClosing = false;
                continue;
            }
            selfClosing = html[p] == '/';
            ++p;
        }
        at = p < html.size() && html[p] == '>' ? p + 1 : p;

        if (closing) {
            const auto found = std::find(open.rbegin(), open.rend(), name);
            if (found != open.rend()) {
                const auto first = found.base() - 1;
                tables -= static_cast<std::size_t>(std::count(first, open.end(), "table"));
                open.erase(first, open.end());
            }
            continue;
        }
        if (++tags > MaxHelpTags) return "trop grand (plus de " + GroupedNumber(MaxHelpTags) + " balises)";
        if (name == "img" && ++images > MaxHelpImages)
            return "trop grand (plus de " + GroupedNumber(MaxHelpImages) + " images)";
        if (name == "style") {
            styleBytes += FindEndTag(html, "style", at) - at;
            if (styleBytes > MaxHelpStyleBytes)
                return "trop grand (plus de " + std::to_string(MaxHelpStyleBytes >> 10) + " Ko de styles)";
        }
        if (name == "p")
            closeTop({"p"});
        else if (name == "li")
            closeTop({"li"});
        else if (name == "dd")
            closeTop({"dd"});
        else if (name == "dt") {
            closeTop({"dd"});
            closeTop({"dt"});
        } else if (name == "td" || name == "th")
            closeTop({"td", "th"});
        else if (name == "tr") {
            closeTop({"td", "th"});
            closeTop({"tr"});
        } else if (name == "thead" || name == "tbody" || name == "tfoot") {
            closeTop({"td", "th"});
            closeTop({"tr"});
            closeTop({"thead", "tbody", "tfoot"});
        }
        if (selfClosing || std::find(empty.begin(), empty.end(), name) != empty.end()) continue;
        open.push_back(name);
        if (open.size() > MaxHelpNesting)
            return Ansi("imbriqué trop profondément (plus de ") + std::to_string(MaxHelpNesting)
                + " niveaux de balises)";
        if (name == "table" && ++tables > MaxHelpTableNesting)
            return Ansi("imbriqué trop profondément (plus de ") + std::to_string(MaxHelpTableNesting)
                + " tableaux l'un dans l'autre)";
    }
    return {};
}

// The help's browser reads what the help shows beside it within bounds: a device such as
// /dev/zero or a huge file would otherwise be read whole, and every picture kept decoded.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent)
        : QTextBrowser(parent)
    {
    }

    // Before each showing: where relative names start, and the styles the text already holds.
    void prepare(const QUrl& document, std::size_t styleBytes)
    {
        document_ = document;
        readLeft_ = MaxHelpResourceTotal;
        pictureLeft_ = MaxHelpPictureBytes;
        styleLeft_ = MaxHelpStyleBytes - std::min(styleBytes, MaxHelpStyleBytes);
    }

protected:
    // Something for every request, refused ones included: given nothing, the document would read
    // the file itself, whole, and decode it without a budget.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource) return QString();
        const QUrl url = document_.resolved(name);
        std::optional<QByteArray> bytes;
        if (url.scheme() == QLatin1String("data"))
            bytes = DataBytes(url);
        else if (url.isLocalFile())
            bytes = fileBytes(url.toLocalFile());
        if (type == QTextDocument::ImageResource) return picture(bytes);
        const std::size_t size = bytes ? static_cast<std::size_t>(bytes->size()) : 0;
        if (!bytes || size > styleLeft_) return QString();
        styleLeft_ -= size;
        return ToQ(std::string_view(bytes->constData(), size));
    }

private:
    // "data:[type][;base64],content": already counted with the help file.
    static std::optional<QByteArray> DataBytes(const QUrl& url)
    {
        const QByteArray text = url.path(QUrl::FullyEncoded).toLatin1();
        const qsizetype comma = text.indexOf(',');
        if (comma < 0) return std::nullopt;
        const QByteArray content = QByteArray::fromPercentEncoding(text.mid(comma + 1));
        return text.left(comma).endsWith(";base64") ? QByteArray::fromBase64(content) : content;
    }

    std::optional<QByteArray> fileBytes(const QString& path)
    {
        const FileBytes file = ReadRegularFile(PathFromQ(path), std::min(MaxHelpResourceBytes, readLeft_));
        if (file.result != FileRead::Read) return std::nullopt;
        readLeft_ -= file.bytes.size();
        return QByteArray(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    }

    QImage picture(const std::optional<QByteArray>& bytes)
    {
        // Shown in place of a picture refused: nothing.
        static const QImage nothing = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        if (!bytes) return nothing;
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize side = reader.size(); // from the header, before anything is decoded
        if (side.isEmpty()
            || std::size_t{4} * static_cast<std::size_t>(side.width()) * static_cast<std::size_t>(side.height())
                > pictureLeft_)
            return nothing;
        const QImage image = reader.read();
        const auto decoded = static_cast<std::size_t>(image.sizeInBytes());
        if (image.isNull() || decoded > pictureLeft_) return nothing;
        pictureLeft_ -= decoded;
        return image;
    }

    QUrl document_;
    std::size_t readLeft_ = 0, pictureLeft_ = 0, styleLeft_ = 0;
};

// The colours the help's style gives its texts (headings, key names, links) made readable on the
// background they are shown on, the page's or their own, as the forms' coloured texts are.
void FitColoursToPalette(QTextDocument& document, const QColor& page)
{
    struct Change {
        int position, length;
        QColor colour;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QBrush blockBack = block.blockFormat().background();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.foreground().style() == Qt::NoBrush) continue;
            const QBrush own = format.background();
            const QColor back = own.style() != Qt::NoBrush ? own.color()
                : blockBack.style() != Qt::NoBrush         ? blockBack.color()
                                                           : page;
            const QColor designed = format.foreground().color();
            const QColor readable = ReadableColour(designed, back);
            if (readable != designed) changes.push_back({fragment.position(), fragment.length(), readable});
        }
    }
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    for (const Change& c : changes) {
        cursor.setPosition(c.position);
        cursor.setPosition(c.position + c.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(c.colour);
        cursor.mergeCharFormat(format);
    }
    document.setUndoRedoEnabled(undo);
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

        browser_ = new HelpBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpText"));
        browser_->setOpenLinks(false);
        browser_->installEventFilter(this);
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

    void showAt(const QString& html, std::size_t styleBytes, const QString& path, const QString& anchor)
    {
        document_ = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        html_ = html;
        styleBytes_ = styleBytes;
        load();
        followModalWindow();
        if (!placed_) placeBesideTheWork();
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
        // A theme changed while the help is shown: its coloured texts follow, where the reader was.
        // The browser's palette is the one its text is read on.
        if (watched == browser_ && event->type() == QEvent::PaletteChange && !html_.isEmpty()) {
            const int at = browser_->verticalScrollBar()->value();
            load();
            // Laid out now at the page's width, so that the scroll bar reaches where it was.
            browser_->document()->setTextWidth(browser_->viewport()->width());
            browser_->document()->pageCount();
            browser_->verticalScrollBar()->setValue(at);
        }
        // The modal window the help hung on is going away: hang on the next one (or none)
        // before it takes the help window with it.
        if (watched == parentWidget() && event->type() == QEvent::Hide) followModalWindow();
        return QDialog::eventFilter(watched, event);
    }

private:
    void load()
    {
        browser_->prepare(document_, styleBytes_);
        browser_->setHtml(html_);
        FitColoursToPalette(*browser_->document(), browser_->palette().color(QPalette::Active, QPalette::Base));
    }

    // A modal window blocks every window but its own children, so the help window is made a
    // child of the modal window in front, if any, to stay readable and scrollable under it.
    void followModalWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == this || (modal && !modal->isVisible())) modal = nullptr;
        QWidget* current = parentWidget();
        if (current == modal) return;
        const bool visible = isVisible();
        const QPoint where = pos();
        const QSize size = this->size();
        if (current) current->removeEventFilter(this);
        setParent(modal, windowFlags());
        if (modal) modal->installEventFilter(this);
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
        const QScreen* screen
            = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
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

    HelpBrowser* browser_ = nullptr;
    QUrl document_;
    QString html_;
    std::size_t styleBytes_ = 0;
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
    const FileBytes file = ReadRegularFile(helpFile, MaxHelpFileBytes);
    const std::string& bytes = file.bytes;
    std::string refusal;
    std::size_t styleBytes = 0;
    switch (file.result) {
    case FileRead::Read:
        refusal = MarkupRefusal(bytes, styleBytes);
        break;
    case FileRead::TooLarge:
        refusal = "trop grand (plus de " + std::to_string(MaxHelpFileBytes >> 10) + " Ko)";
        break;
    default: // missing, or nothing that reads as a file
        MessageDlg(Ansi("Impossible de trouver le fichier d'aide ") + ShownPath(helpFile), MsgKind::Error, mbOK);
        return;
    }
    if (!refusal.empty()) {
        MessageDlg(Ansi("Le fichier d'aide ") + ShownPath(helpFile) + " est " + refusal + ".", MsgKind::Error, mbOK);
        return;
    }
    QPointer<HelpWindow>& window = TheWindow();
    if (!window) window = new HelpWindow;
    // Decoded from Windows-1252, whatever the file's markup declares.
    window->showAt(ToQ(bytes), styleBytes, PathToQ(helpFile), ToQ(context));
}

} // namespace platform
