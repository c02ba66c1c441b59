// The help window: the help file shown at a context, one window reused, a missing file reported,
// files that would crash or freeze the viewer refused.
#include "platform/HelpViewer.h"

#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

const std::string HelpFile = std::string(QUELOR_SOURCE_DIR) + "/tests/platform/fixtures/qt_help.html";

// Returns the help window wherever it hangs, or null while none has been made.
QWidget* Viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpViewer")) return w;
    // It may hang on a modal window for the moment.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("HelpViewer")) return w;
    return nullptr;
}

// Where the first occurrence of a text sits in the browser's viewport.
QRect Where(QTextBrowser& browser, const QString& text)
{
    // find() starts from the top of the document, so the first occurrence counts. cursorRect() is
    // relative to the viewport: the same text gives another rectangle after scrolling.
    const QTextCursor found = browser.document()->find(text);
    return found.isNull() ? QRect() : browser.cursorRect(found);
}

bool InView(QTextBrowser& browser, const QString& text)
{
    // A text that was not found gives a null rectangle and is not in view. One cut by the top or
    // bottom edge does not count either.
    const QRect r = Where(browser, text);
    return !r.isNull() && r.top() >= 0 && r.bottom() <= browser.viewport()->height();
}

// The last paragraph that reads exactly so (a heading after the table of contents) is in view.
bool HeadingInView(QTextBrowser& browser, const QString& heading)
{
    // Each match replaces the one before, so the last is kept. A heading also listed in the table
    // of contents is thus found at its own place further down.
    QTextBlock found;
    for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next())
        if (b.text().trimmed() == heading) found = b;
    if (!found.isValid()) return false;
    const QRect r = browser.cursorRect(QTextCursor(found));
    return r.top() >= 0 && r.bottom() <= browser.viewport()->height();
}

QTextBrowser* Browser()
{
    QWidget* viewer = Viewer();
    return viewer ? viewer->findChild<QTextBrowser*>() : nullptr;
}

std::string Repeat(std::string_view text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save() needs an open device; what it writes lands in the byte array declared above.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A file of that size that takes no room on the disk.
void WriteSparse(const std::string& path, qint64 size)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize() extends the file without writing data. An assertion here ends this helper alone,
    // and the calling test goes on.
    ASSERT_TRUE(file.resize(size));
}

} // namespace

TEST(HelpViewer, OpensAtTheContextAndReusesItsWindow)
{
    OpenHelp(HelpFile, "IDH_Preparer");
    QWidget* viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Aide de Quelor"));
    auto* browser = viewer->findChild<QTextBrowser*>();
    ASSERT_TRUE(browser);
    // The file is Windows-1252: its accents, "œ" and "€" read right.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(u"Préparation du monstre")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(u"« œuvre » coûtent 5 €")));
    // The context lies below the top of the page, so a view that had not scrolled would mean that
    // it was ignored.
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(InView(*browser, QStringLiteral(u"Préparation du monstre")));
    EXPECT_FALSE(InView(*browser, QStringLiteral(u"Généralités")));

    OpenHelp(HelpFile, "IDH_Generalites");
    // The same pointer: a second call moves the open window to the new context and makes no other.
    EXPECT_EQ(Viewer(), viewer);
    EXPECT_TRUE(InView(*browser, QStringLiteral(u"Généralités")));
    EXPECT_FALSE(InView(*browser, QStringLiteral(u"Préparation du monstre")));

    // Closed, it opens again.
    viewer->close();
    OpenHelp(HelpFile, "IDH_Preparer");
    // The window is looked up again after closing, since the test does not rely on the same widget
    // coming back.
    ASSERT_TRUE(Viewer());
    EXPECT_TRUE(Viewer()->isVisible());
    Viewer()->close();
}

TEST(HelpViewer, StaysUsableUnderAModalWindowAndOutlivesIt)
{
    // A modal window blocks every window but its own: the help hangs on it while it is shown.
    auto modal = std::make_unique<QDialog>();
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    ASSERT_EQ(QApplication::activeModalWidget(), modal.get());
    OpenHelp(HelpFile, "IDH_Preparer");
    QWidget* viewer = Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parentWidget(), modal.get());
    EXPECT_TRUE(viewer->isVisible());

    modal->hide();
    // The viewer lets go of the window when that is hidden, and not just when it is destroyed: a
    // child still attached would be deleted with its parent in the reset below.
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    modal.reset();
    EXPECT_EQ(Viewer(), viewer);
    viewer->close();
}

TEST(HelpViewer, MissingFileIsReported)
{
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("tube.hlp").c_str(), 0644), 0); // would hang a blocking reader
    // No file at all, a folder, and a named pipe: the three are reported with the same message, as
    // none is a regular file that can be read.
    for (const std::string& path : {dir.file("Quelor.hlp"), dir.path(), dir.file("tube.hlp")}) {
        SCOPED_TRACE(path);
        testing_support::ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        OpenHelp(path, "IDH_Generalites");
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MsgKind::Error);
        EXPECT_EQ(shown[0].text, "Impossible de trouver le fichier d'aide " + path);
        EXPECT_EQ(shown[0].buttons, unsigned(mbOK));
    }
}

TEST(HelpViewer, ShippedHelpShowsAtEveryContext)
{
    const std::string shipped = std::string(QUELOR_SOURCE_DIR) + "/data/Quelor.hlp";
    const std::vector<std::pair<std::string, QString>> contexts = {
        {"IDH_Generalites", QStringLiteral("La feuille de monstres")},
        {"IDH_ChoixMonstre", QStringLiteral("Choisir un monstre")},
        {"IDH_Preparer", QStringLiteral(u"Préparer un monstre")},
        {"IDH_Quelor", QStringLiteral(u"Tirer des rencontres aléatoires")},
        {"IDH_ConfigQuelor", QStringLiteral("Modifier les tables de rencontres")},
        {"IDH_ConfigMonstres", QStringLiteral("Modifier la base des monstres")},
    };
    testing_support::ScriptedDialogs dialogs; // no message expected
    for (const auto& [context, heading] : contexts) {
        SCOPED_TRACE(context);
        OpenHelp(shipped, context);
        ASSERT_TRUE(Browser());
        // HeadingInView rather than InView, which would stop at a first mention of the same words
        // higher up.
        EXPECT_TRUE(HeadingInView(*Browser(), heading));
    }
    Viewer()->close();
}

namespace {

QPalette Scheme(QColor window, QColor base, QColor text)
{
    // This constructor works out the other colours from the one given. Base, Text and WindowText
    // are then set by hand, so that the pairs measured are the ones named by the test.
    QPalette palette(window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// The least contrast of the shown help's texts on what they are shown on, and the text that has it.
std::pair<double, QString> LeastContrast(QTextBrowser& browser)
{
    // 21:1 is black on white, the highest ratio there is, so a lower one found in the text
    // replaces it. If nothing is lower, the 21 stands with an empty text.
    std::pair<double, QString> least{21.0, {}};
    const QColor page = browser.palette().color(QPalette::Base);
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // No brush means that the text has no colour of its own and is drawn in the palette's.
            // The same holds for its background, which is then the page.
            const QColor text = format.foreground().style() == Qt::NoBrush ? browser.palette().color(QPalette::Text)
                                                                           : format.foreground().color();
            const QColor back = format.background().style() == Qt::NoBrush ? page : format.background().color();
            const double ratio = platform::ContrastRatio(text, back);
            // Blank fragments are passed over, as there is nothing in them to read. The text kept
            // carries both colours, so that a failure names the pair at fault.
            if (ratio < least.first && !it.fragment().text().trimmed().isEmpty())
                least = {ratio,
                    it.fragment().text() + QStringLiteral(" ") + text.name() + QStringLiteral(" on ") + back.name()};
        }
    return least;
}

} // namespace

// Under a dark theme the help's key names read at 1.16:1 and its headings at 1.08:1: its style
// gives them colours made for white paper. Every text reads at 4.5:1 on light, dark, black and
// white palettes, whether the help is opened under the theme or the theme changes while it shows.
TEST(HelpViewer, EveryTextOfTheShippedHelpReadsOnEachPalette)
{
    const std::string shipped = std::string(QUELOR_SOURCE_DIR) + "/data/Quelor.hlp";
    // The palette belongs to the whole application and is put back once the themes are done.
    const QPalette before = QApplication::palette();
    const struct {
        const char* name;
        QPalette palette;
    } themes[] = {
        {"light", QApplication::style()->standardPalette()},
        {"dark", Scheme(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a), Qt::white)},
        {"black", Scheme(Qt::black, Qt::black, Qt::white)},
        {"white", Scheme(Qt::white, Qt::white, Qt::black)},
    };
    testing_support::ScriptedDialogs dialogs;
    // First round: the palette is set and then the help opened. Second round: the help is opened
    // under the palette of the theme before, then switched; "light" starts from the "white" left
    // by the first round, and "dark" from "light".
    for (const bool switched : {false, true}) {
        for (const auto& theme : themes) {
            SCOPED_TRACE(std::string(theme.name) + (switched ? " after a switch" : " at opening"));
            if (switched) OpenHelp(shipped, "IDH_Quelor");
            QApplication::setPalette(theme.palette);
            // Delivers a palette change still waiting in the queue, so that the viewer has dealt
            // with it before its texts are measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
            if (!switched) OpenHelp(shipped, "IDH_Quelor");
            ASSERT_TRUE(Browser());
            const auto [ratio, text] = LeastContrast(*Browser());
            EXPECT_GE(ratio, platform::MinimumTextContrast) << text.toStdString();
            // Giving the texts new colours must not lose the reader's place in the page.
            EXPECT_TRUE(HeadingInView(*Browser(), QStringLiteral(u"Tirer des rencontres aléatoires")));
            Viewer()->close();
        }
    }
    QApplication::setPalette(before);
}

TEST(HelpViewer, FilesThatWouldCrashOrFreezeTheViewerAreRefused)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("Quelor.hlp");
    const std::string tooLarge = "trop grand (plus de 128 Ko)";
    const std::string tooDeep = "imbriqu\xE9 trop profond\xE9ment (plus de 64 niveaux de balises)";
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string why; // after "Le fichier d'aide <path> est "
    };
    // Makes a function that writes the given text when its case runs. The text is copied into it,
    // because the parameter is gone by then; the path outlives the cases and is held by reference.
    auto content = [&](std::string text) { return [&path, text] { testing_support::WriteBytes(path, text); }; };
    // The cases go one past a limit where they can: 65 blocks against 64, 4 tables against 3. Size
    // comes before nesting: 20 000 times the 15 bytes of "<table><tr><td>" make 300 000 bytes,
    // refused as too large. The two style sheets add up, 1024 bytes and the limit less 1023, one
    // byte over together.
    const std::vector<Case> cases = {
        {"50 MB", [&] { WriteSparse(path, 50 << 20); }, tooLarge},
        {"one byte too many", content(std::string(MaxHelpFileBytes + 1, 'a')), tooLarge},
        {"20 000 nested tables", content(Repeat("<table><tr><td>", 20000)), tooLarge},
        {"100 000 nested blocks", content(Repeat("<div>", 100000)), tooLarge},
        {"65 nested blocks", content(Repeat("<div>", MaxHelpNesting + 1) + "x"), tooDeep},
        {"65 formats left open", content(Repeat("<b>", MaxHelpNesting + 1) + "x"), tooDeep},
        {"65 elements the viewer knows not", content(Repeat("<cadre>", MaxHelpNesting + 1) + "x"), tooDeep},
        {"a quote inside a value hides no tags", content("<p title=a\"" + Repeat("<div>", MaxHelpNesting + 1) + "\">x"),
            tooDeep},
        {"a declaration hides no tags", content("<!DOCTYPE " + Repeat("<div>", MaxHelpNesting + 1) + ">x"), tooDeep},
        {"4 tables nested", content(Repeat("<table><tr><td>", MaxHelpTableNesting + 1) + "x"),
            "imbriqu\xE9 trop profond\xE9ment (plus de 3 tableaux l'un dans l'autre)"},
        {"4 001 tags", content(Repeat("<b>x</b>", MaxHelpTags + 1)), "trop grand (plus de 4 000 balises)"},
        {"201 images", content(Repeat("<img src=\"absente.png\">", MaxHelpImages + 1)),
            "trop grand (plus de 200 images)"},
        {"2 KB of styles and one byte", content("<style>" + std::string(MaxHelpStyleBytes + 1, ' ') + "</style>x"),
            "trop grand (plus de 2 Ko de styles)"},
        {"two style sheets",
            content("<style>" + std::string(1024, ' ') + "</style><STYLE>" + std::string(MaxHelpStyleBytes - 1023, ' ')
                + "</Style>x"),
            "trop grand (plus de 2 Ko de styles)"},
    };

    // A refusal leaves the help window as it was, and it shows a good file afterwards.
    OpenHelp(HelpFile, "IDH_Preparer");
    ASSERT_TRUE(Browser());
    // Kept across the refusals: the checks below need this very browser still to be in the window,
    // with its text unchanged.
    QTextBrowser& browser = *Browser();
    const QString shown = browser.toPlainText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write to the same path, so each replaces the file refused before it.
        c.write();
        testing_support::ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        OpenHelp(path, "IDH_Generalites");
        const auto messages = dialogs->messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MsgKind::Error);
        EXPECT_EQ(messages[0].text, "Le fichier d'aide " + path + " est " + c.why + ".");
        EXPECT_EQ(messages[0].buttons, unsigned(mbOK));
        // The refused file must not replace, hide or empty the window that was already open.
        EXPECT_EQ(Viewer(), browser.window());
        EXPECT_TRUE(Viewer()->isVisible());
        EXPECT_EQ(browser.toPlainText(), shown);
    }
    OpenHelp(HelpFile, "IDH_Generalites");
    EXPECT_TRUE(InView(browser, QStringLiteral(u"Généralités")));
    Viewer()->close();
}

TEST(HelpViewer, FilesWithinTheLimitsAreShown)
{
    testing_support::TempDir dir;
    // The limits themselves are allowed. "mot " repeated to fill all but 4 bytes, plus "FIN ",
    // gives exactly the largest size. The tag case has the limit less one of "<b>" and one "<p>",
    // so end tags are not counted. Where 300 elements are repeated, counting them as nested would
    // pass 64 and refuse the file.
    const std::string path = dir.file("Quelor.hlp");
    // Elements the viewer closes by themselves, or that hold nothing, do not nest.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"128 KB", Repeat("mot ", MaxHelpFileBytes / 4 - 1) + "FIN "},
        {"64 nested blocks", Repeat("<div>", MaxHelpNesting) + "FIN"},
        {"3 tables nested", Repeat("<table><tr><td>", MaxHelpTableNesting) + "FIN"},
        {"4 000 tags", Repeat("<b>x</b>", MaxHelpTags - 1) + "<p>FIN"},
        {"200 images", Repeat("<img src=\"absente.png\">", MaxHelpImages) + "FIN"},
        {"2 KB of styles", "<style>" + std::string(MaxHelpStyleBytes, ' ') + "</style>FIN"},
        {"paragraphs, items and rows left open",
            Repeat("<p>a", 300) + "<ul>" + Repeat("<li>b", 300) + "</ul><dl>" + Repeat("<dt>c<dd>d", 300)
                + "</dl><table>" + Repeat("<tr><td>e<th>f", 300) + "</table>FIN"},
        {"end tags close what they name, and what it holds", Repeat("<div><b><i>a</div>", 300) + "FIN"},
        {"empty elements", Repeat("<br><hr><meta><div/>", 300) + "FIN"},
        {"tags inside a comment or a quoted value",
            "<!-- " + Repeat("<div>", 300) + " -->" + "<p title=\"" + Repeat("<div>", 300) + "\">FIN"},
    };
    testing_support::ScriptedDialogs dialogs; // no message expected
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        testing_support::WriteBytes(path, text);
        OpenHelp(path, "");
        ASSERT_TRUE(Browser());
        // The word stands at the end of each file, so finding it shows that the page was taken in
        // to its last element.
        EXPECT_TRUE(Browser()->toPlainText().contains(QStringLiteral("FIN")));
    }
    Viewer()->close();
}

TEST(HelpViewer, PicturesAndStyleSheetsAreReadWithinBounds)
{
    testing_support::TempDir dir;
    QImage small(8, 8, QImage::Format_ARGB32);
    // A new QImage holds whatever was in memory, so it is filled before being saved.
    small.fill(Qt::red);
    testing_support::WriteBytes(dir.file("petite.png"), PngOf(small));
    testing_support::WriteBytes(dir.file("style.css"), "p { color: blue; }");
    // A file too big to be a picture of the help, read whole before it is known not to be one.
    WriteSparse(dir.file("enorme.png"), 64 << 20);
    // 16 MB each once decoded: four of them fit in what one showing may decode.
    QImage large(2000, 2000, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    const std::string largePng = PngOf(large);
    // The small picture again, written inside the page itself: it needs no file and must still be
    // decoded.
    const std::string inText
        = "data:image/png;base64," + QByteArray::fromStdString(PngOf(small)).toBase64().toStdString();
    // /dev/zero has no end, so reading it to the end as a style sheet or a picture would never
    // return. It stands before the good ones, which must still load.
    std::string html = "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\">"
                       "<link rel=\"stylesheet\" href=\"style.css\"></head><body><p>Texte autour des images</p>"
                       "<img src=\"petite.png\"><img src=\"/dev/zero\"><img src=\"enorme.png\"><img src=\""
        + inText + "\">";
    // Five copies under different names, so that each is a picture of its own: 2000 x 2000 points
    // of 4 bytes make 16 MB each, 80 MB in all.
    for (int i = 1; i <= 5; ++i) {
        testing_support::WriteBytes(dir.file("grande" + std::to_string(i) + ".png"), largePng);
        html += "<img src=\"grande" + std::to_string(i) + ".png\">";
    }
    testing_support::WriteBytes(dir.file("Quelor.hlp"), html + "</body></html>");

    testing_support::ScriptedDialogs dialogs; // no message expected
    OpenHelp(dir.file("Quelor.hlp"), "");
    ASSERT_TRUE(Browser());
    QTextDocument& document = *Browser()->document();
    EXPECT_TRUE(Browser()->toPlainText().contains(QStringLiteral("Texte autour des images")));
    // Asks the document for the picture under the name written in the page, and gives the size of
    // what it holds.
    auto image = [&](const std::string& name) {
        const QUrl url(QString::fromStdString(name));
        return document.resource(QTextDocument::ImageResource, url).value<QImage>().size();
    };
    // A picture refused shows as one see-through pixel.
    EXPECT_EQ(image("petite.png"), QSize(8, 8));
    EXPECT_EQ(image(inText), QSize(8, 8));
    EXPECT_EQ(image("/dev/zero"), QSize(1, 1));
    EXPECT_EQ(image("enorme.png"), QSize(1, 1));
    // Counts how many came through at full size, without saying which one was refused.
    int read = 0;
    for (const char* name : {"grande1.png", "grande2.png", "grande3.png", "grande4.png", "grande5.png"})
        read += image(name) == QSize(2000, 2000);
    EXPECT_EQ(read, 4);
    auto style
        = [&](const char* name) { return document.resource(QTextDocument::StyleSheetResource, QUrl(name)).toString(); };
    EXPECT_EQ(style("style.css"), QStringLiteral("p { color: blue; }"));
    // A refused style sheet comes back empty, and the page is shown with the other one.
    EXPECT_EQ(style("/dev/zero"), QString());
    Viewer()->close();
}
