// The print preview: its page buttons, its caption, the real size of the page and the dots of the
// pagination; the preview command leading to the print dialog.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/Printers.h"
#include "printing/PageLayout.h"
#include "printing/PrintCommands.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <QTest>
#include "platform/WindowState.h"
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using platform::Printer;
using testing_support::ScriptedDialogs;

namespace {

// Each line is a name and 28 more fields, the last one holding three numbers. The two-digit index
// keeps the names the same length up to 100 monsters.
platform::Lines MakeSheet(int count)
{
    platform::Lines sheet;
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Monstre %02d", k);
        std::string line = name;
        for (int f = 1; f <= 28; ++f) line += FieldSeparator + std::string(f == 28 ? "9  12  7" : "Valeur");
        sheet.push_back(line);
    }
    return sheet;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the PDF printer, whatever this machine has installed.
        Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
        // An index of -1 means the default printer, and with none installed that is the PDF one.
        // The printer service is shared by the tests, so a choice left by an earlier one would
        // change the page size and the caption.
        Printer().setPrinterIndex(-1);
    }

    void Open(const platform::Lines& sheet)
    {
        // Sheet and Status must be in place before FormActivate, which cuts the pages from the one
        // and reports its progress through the other.
        preview.Sheet = sheet;
        preview.Status = {[this] { return status; }, [this](const std::string& t) { status = t; }};
        preview.FormActivate();
    }

    // Paints the page as the screen would, and returns it.
    QImage Paint() { return preview.PaintBoxPreview->grab().toImage(); }

    // "next, last, previous, first" enabled.
    std::string Buttons() const
    {
        // The first of several pages gives "1100", one in the middle "1111", the last "0011", and
        // a lone page "0000".
        std::string s;
        for (QPushButton* b :
            {preview.BitBtnPageSuivante, preview.BitBtnLast, preview.BitBtnPagePrecedente, preview.BitBtnFirst})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }

    // The printer and the paper close it: here the PDF file printer alone, on its A4 sheet.
    QString Caption(int page, int count, int first, int last) const
    {
        // Monsters are counted from 1 here, while the page list counts them from 0; callers add
        // the one.
        return QString::fromUtf8(
            "Aperçu avant impression -- Page %1/%2 -- Monstres de %3 à %4 -- Fichier PDF, A4 portrait")
            .arg(page)
            .arg(count)
            .arg(first)
            .arg(last);
    }

    TFormPreview preview;
    std::string status;
};

TEST_F(PreviewTest, WindowAsDesigned)
{
    EXPECT_EQ(preview.windowTitle(), QString::fromUtf8("Aperçu avant impression..."));
    // Large the first time: most of the screen.
    {
        // The fixture's preview was built before this removal, so a second form is needed to see
        // the size taken when nothing is stored.
        platform::Settings().remove(QStringLiteral("Apercu"));
        TFormPreview first;
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
        // Multiplying before dividing matters in whole numbers: 1366 * 9 / 10 is 1229, whereas 9 /
        // 10 alone would be 0.
        EXPECT_EQ(first.size(), QSize(room.width() * 9 / 10, room.height() * 9 / 10));
    }
    const std::vector<std::pair<QPushButton*, const char*>> buttons
        = {{preview.BitBtnPagePrecedente, "Page précédente"}, {preview.BitBtnFirst, "Première Page"},
            {preview.BitBtnImprimer, "Imprimer"}, {preview.BitBtnAnnuler, "Annuler"},
            {preview.BitBtnLast, "Dernière Page"}, {preview.BitBtnPageSuivante, "Page Suivante"},
            {preview.BitBtnPageEntiere, "Page entière"}, {preview.BitBtnPleineLargeur, "Pleine largeur"}};
    // Starting at -1 also catches a button that is not in the layout: indexOf then returns -1,
    // which is not greater than any earlier place.
    int at = -1;
    for (const auto& [button, caption] : buttons) {
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        const int index = preview.PanelTop->layout()->indexOf(button);
        EXPECT_GT(index, at) << caption; // left to right in this order
        at = index;
    }
    EXPECT_EQ(preview.ScrollBox1->widget(), preview.PaintBoxPreview);
}

TEST_F(PreviewTest, OnePageDisablesEveryPageButton)
{
    Open(MakeSheet(2));
    EXPECT_EQ(preview.PageCount(), 1);
    EXPECT_EQ(Buttons(), "0000");
    // Painted before the title is read, as in the other tests that check a page's caption.
    Paint();
    EXPECT_EQ(preview.windowTitle(), Caption(1, 1, 1, 2));
}

TEST_F(PreviewTest, HourglassWhilePaginatingOnly)
{
    std::vector<bool> waiting;
    preview.Sheet = MakeSheet(25);
    preview.Status = {[] { return std::string(); },
        [&](const std::string&) {
            // overrideCursor returns null when no override is set, hence the test before shape().
            const QCursor* cursor = QApplication::overrideCursor();
            waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        }};
    preview.FormActivate();
    // Without this bound the next check would pass on an empty list, where both counts are 0.
    ASSERT_GE(waiting.size(), 3u);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), true), static_cast<long>(waiting.size()));
    // Qt stacks override cursors, so null here means that every one set during the pagination was
    // also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PreviewTest, EmptySheetShowsOneBlankPageOfNoMonster)
{
    Open({});
    // The one entry runs from monster 0 to monster -1, an empty range: a page exists, but a loop
    // from first to last draws nobody.
    EXPECT_EQ(preview.PageList, (platform::Lines{"0\x1b-1"}));
    EXPECT_EQ(Buttons(), "0000");
    const QImage page = Paint();
    EXPECT_EQ(preview.windowTitle(),
        QString::fromUtf8("Aperçu avant impression -- Page 1/1 -- Aucun monstre -- Fichier PDF, A4 portrait"));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::white));
}

TEST_F(PreviewTest, ButtonsAndCaptionFollowThePages)
{
    Open(MakeSheet(25));
    const int count = preview.PageCount();
    // Three pages at least, so that there is one in the middle with all four buttons enabled.
    ASSERT_GE(count, 3);
    // ReadPageEntry gives places from 0 and the caption counts from 1: an entry from 8 to 15 at
    // page index 1 is expected as "Page 2/..." with "Monstres de 9 à 16".
    auto captionOf = [&](int page) {
        int first = 0, last = 0;
        ReadPageEntry(preview.PageList[static_cast<std::size_t>(page)], first, last);
        return Caption(page + 1, count, first + 1, last + 1);
    };
    EXPECT_EQ(preview.CurrentPage, 0);
    EXPECT_EQ(Buttons(), "1100");

    preview.BitBtnPageSuivante->click();
    EXPECT_EQ(preview.CurrentPage, 1);
    EXPECT_EQ(Buttons(), "1111");
    Paint();
    EXPECT_EQ(preview.windowTitle(), captionOf(1));

    preview.BitBtnLast->click();
    EXPECT_EQ(preview.CurrentPage, count - 1);
    EXPECT_EQ(Buttons(), "0011");
    // The handler is called directly because click() does nothing on a disabled button; only this
    // way is the handler's own bound at the last page exercised.
    preview.BitBtnPageSuivanteClick(); // stays on the last page
    EXPECT_EQ(preview.CurrentPage, count - 1);
    Paint();
    EXPECT_EQ(preview.windowTitle(), captionOf(count - 1));

    preview.BitBtnPagePrecedente->click();
    EXPECT_EQ(preview.CurrentPage, count - 2);
    preview.BitBtnFirst->click();
    EXPECT_EQ(preview.CurrentPage, 0);
    EXPECT_EQ(Buttons(), "1100");
    // The same direct call for the other end: the index must not fall below 0.
    preview.BitBtnPagePrecedenteClick();
    EXPECT_EQ(preview.CurrentPage, 0);
}

TEST_F(PreviewTest, EachOpeningStartsAgainFromTheSheetAsItIsNow)
{
    Open(MakeSheet(25));
    preview.BitBtnLast->click();
    // The same form is opened again while it stands on its last page. With one page left, an index
    // kept from the longer sheet would point past the page list.
    Open(MakeSheet(2));
    EXPECT_EQ(preview.CurrentPage, 0);
    EXPECT_EQ(preview.PageCount(), 1);
    EXPECT_EQ(Buttons(), "0000");
}

TEST_F(PreviewTest, PageIsShownAtItsRealSize)
{
    Open(MakeSheet(3));
    const int dpi = preview.PaintBoxPreview->logicalDpiX();
    // The printer's page is measured at 300 pixels per inch and the box in screen pixels: 2244
    // wide at 96 dpi becomes 718.08, so 718. Going through double keeps the fraction until lround.
    EXPECT_EQ(preview.PaintBoxPreview->width(), std::lround(Printer().page().width * double(dpi) / 300));
    EXPECT_EQ(preview.PaintBoxPreview->height(), std::lround(Printer().page().height * double(dpi) / 300));
    // The recorded page keeps the printer's resolution; only the box it is shown in is scaled.
    EXPECT_EQ(preview.PageMetafile.width(), Printer().page().width);
    // Something is drawn near the top-left corner, where the first block starts.
    const QImage page = Paint();
    // Both loops stop at the first pixel darker than mid-grey; one is enough to show that the page
    // was drawn.
    bool ink = false;
    for (int y = 0; y < 60 && !ink; ++y)
        for (int x = 0; x < 200 && !ink; ++x) ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST_F(PreviewTest, EachOpeningShowsOneDotPerPageWhilePaginatingOnly)
{
    ScriptedDialogs dialogs;
    TFormDlgImprimante dialog;
    // A text other than empty makes it possible to tell a panel that was restored from one that
    // was merely cleared.
    status = "x";
    std::vector<std::string> history;
    const StatusPanel panel{[this] { return status; },
        [&](const std::string& t) {
            status = t;
            history.push_back(t);
        }};
    const platform::Lines sheet = MakeSheet(25);
    int pages = 0;
    std::string shownWith;
    // The answer runs when the preview is shown, so it sees the page count and the panel as the
    // user would. The cast to a reference throws if another form comes up first.
    dialogs->answerForm([&](Form& f) {
        pages = dynamic_cast<TFormPreview&>(f).PageCount();
        shownWith = status;
        return ModalResult::Cancel;
    });
    ShowPrintPreview(sheet, preview, dialog, panel);
    ASSERT_GE(pages, 3);
    std::vector<std::string> expected;
    // For three pages the panel must receive "x.", "x..", "x..." and then "x" again.
    for (int p = 1; p <= pages; ++p) expected.push_back("x" + std::string(static_cast<std::size_t>(p), '.'));
    expected.push_back("x");
    EXPECT_EQ(history, expected);
    EXPECT_EQ(shownWith, "x"); // the panel as it was once the pages are cut

    // Another opening starts from the same text: the dots never pile up.
    history.clear();
    dialogs->answerForm([](Form&) { return ModalResult::Cancel; });
    ShowPrintPreview(sheet, preview, dialog, panel);
    EXPECT_EQ(history, expected);
    EXPECT_EQ(dialogs->shown().size(), 2u); // no print dialog after Annuler
}

// The preview keeps its size for the next showing; it zooms by steps, to the whole page or to the
// window's width, with the keys and the wheel; PageDown and PageUp move by page.
TEST_F(PreviewTest, ZoomsKeepsItsSizeAndMovesByPage)
{
    preview.resize(900, 500);
    preview.show();
    Open(MakeSheet(25));
    ASSERT_GE(preview.PageCount(), 3);
    // The reference for the zoom steps below, each of which multiplies or divides by 1.25. One
    // step in gives 1.25, two steps out then give 0.8, and one wheel notch comes back to 1. The
    // tolerance of one pixel covers rounding.
    const QSize real = preview.PaintBoxPreview->size();
    QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(preview.PaintBoxPreview->width(), real.width() * 1.25, 1.0);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(preview.PaintBoxPreview->width(), real.width() / 1.25, 1.0);
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    // A scroll area gets its wheel events through its viewport, so the event goes there. sendEvent
    // returns once it is handled, which lets the event live on the stack.
    QApplication::sendEvent(preview.ScrollBox1->viewport(), &wheel);
    EXPECT_NEAR(preview.PaintBoxPreview->width(), real.width(), 1.0);

    preview.BitBtnPageEntiere->click();
    const QSize room = preview.ScrollBox1->viewport()->size();
    // The whole page must fit both ways, and the check after these two asks that it nearly fills
    // at least one of them, so a page shown too small fails as well.
    EXPECT_LE(preview.PaintBoxPreview->width(), room.width());
    EXPECT_LE(preview.PaintBoxPreview->height(), room.height());
    EXPECT_TRUE(
        preview.PaintBoxPreview->width() >= room.width() - 2 || preview.PaintBoxPreview->height() >= room.height() - 2);
    preview.BitBtnPleineLargeur->click();
    // A visible vertical bar has already narrowed the viewport. When it is hidden, the page must
    // still leave room for it, so its width is subtracted here.
    EXPECT_NEAR(preview.PaintBoxPreview->width(),
        preview.ScrollBox1->viewport()->width()
            - (preview.ScrollBox1->verticalScrollBar()->isVisible()
                    ? 0
                    : preview.ScrollBox1->verticalScrollBar()->sizeHint().width()),
        1.0);

    EXPECT_EQ(preview.CurrentPage, 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    // Sent to the scroll box this time, which by default uses PageDown to scroll itself; it must
    // turn the page as well, taking the index from 1 to 2.
    QTest::keyClick(preview.ScrollBox1, Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage, 2);
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.CurrentPage, 1);

    preview.resize(700, 450);
    preview.hide();
    // A new form, so the height can only come from what the first one stored.
    TFormPreview next;
    EXPECT_EQ(next.height(), 450); // as it was left (its width is its buttons' at least, cut to the screen)
    preview.SetZoom(1.0);
}

TEST_F(PreviewTest, EachOpeningStartsAtTheTopOfTheFirstPage)
{
    // A page three times its size in a small window gives both scroll bars a range.
    preview.SetZoom(3.0);
    preview.resize(300, 300); // smaller than the page both ways
    preview.show();
    Open(MakeSheet(3));
    QScrollBar* vertical = preview.ScrollBox1->verticalScrollBar();
    QScrollBar* horizontal = preview.ScrollBox1->horizontalScrollBar();
    // With a maximum of 0 the bars could not move, and finding them at 0 later would prove
    // nothing.
    ASSERT_GT(vertical->maximum(), 0);
    ASSERT_GT(horizontal->maximum(), 0);
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    preview.hide();

    preview.show();
    Open(MakeSheet(3));
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 0);
    // The box's position inside the viewport is the scroll offset negated, so this checks that the
    // page itself moved back and not just the bars.
    EXPECT_EQ(preview.PaintBoxPreview->pos(), QPoint(0, 0));
}

// The preview of 100 000 monsters froze the window for seconds. Its pagination runs under a
// progress box; "Annuler" there closes the preview, and nothing is printed from it.
TEST_F(PreviewTest, ACancelledPaginationClosesThePreviewAndPrintsNothing)
{
    ScriptedDialogs dialogs;
    TFormDlgImprimante dialog;
    const StatusPanel panel{[this] { return status; }, [this](const std::string& t) { status = t; }};
    status = "x";
    // The cancel comes at step 1, the first page reported, before the page list is complete.
    dialogs->cancelProgress(platform::Ansi("Mise en page de l'aperçu"), 1);
    dialogs->answerForm([](Form& f) {
        auto& shown = dynamic_cast<TFormPreview&>(f);
        EXPECT_TRUE(shown.Cancelled);
        EXPECT_EQ(shown.PageCount(), 0);
        return ModalResult::OK; // even confirmed, it prints nothing
    });
    ShowPrintPreview(MakeSheet(25), preview, dialog, panel);
    // Just one form was shown: the OK given to the cancelled preview did not lead to the print
    // dialog.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "FormPreview");
    EXPECT_EQ(status, "x");
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(PreviewTest, PrintingFromThePreviewAsksThePrintDialogFirst)
{
    ScriptedDialogs dialogs;
    TFormDlgImprimante dialog;
    const StatusPanel panel{[this] { return status; }, [this](const std::string& t) { status = t; }};
    int repaints = 0;
    // The answers are used in the order they are queued: OK goes to the preview, standing for
    // "Imprimer", and Cancel to the print dialog that follows.
    dialogs->answerForm([](Form&) { return ModalResult::OK; });
    dialogs->answerForm([](Form&) { return ModalResult::Cancel; });
    ShowPrintPreview(MakeSheet(3), preview, dialog, panel, [&] { ++repaints; });
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[0].text, "FormPreview");
    EXPECT_EQ(dialogs->shown()[1].text, "FormDlgImprimante");
    EXPECT_EQ(status, ""); // the preview's dot has gone; the cancelled run wrote nothing
    // The callback given to ShowPrintPreview is not called when the print dialog is cancelled.
    EXPECT_EQ(repaints, 0);
}

} // namespace
