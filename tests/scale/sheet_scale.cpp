// A sheet of 10,000 monsters in the main window: opened and laid out, scrolled to its end and
// painted, previewed page by page, saved and opened again.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Printers.h"
#include "printing/PageLayout.h"
#include "printing/UnitPreview.h"
#include "sheet/UnitQuelor.h"
#include "tests/scale/ScaleSupport.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using testing_support::JoinFields;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr int Count = 10000;
constexpr int EmptyLine = 4321;

std::string Standard(int k)
{
    return JoinFields({"Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C", "Neutre", "2d4", "7",
        "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", std::to_string(k)});
}

std::string Prepared(const std::string& ready)
{
    if (ready != "O") return JoinFields({ready, " ", " ", " ", " ", " ", " ", " ", " ", " "});
    return JoinFields({ready, "3", "9  12  7", "120", "", "45", "", "2", "1", Ansi("Potion de soins, Épée +1")});
}

// Line k: every kind of line a sheet holds. Database lines without title boxes, prepared lines
// with stale boxes, timed draws, counts that were not numbers, lines longer than the program
// writes, accents, one empty line. The last one is ready, with treasure.
std::string SheetLine(int k)
{
    if (k == EmptyLine) return "";
    const std::string name
        = (k % 6 == 5 ? Ansi("Élémentaire de feu ") : std::string("Crapaud des cavernes ")) + std::to_string(k);
    const std::string staleBox = JoinFields({"999", "1", "2", "3"});
    const int kind = k == Count - 1 ? 1 : k % 6;
    switch (kind) {
    case 0:
        return name + FieldSeparator + Standard(k);
    case 1:
        return JoinFields({name, Standard(k), staleBox, Prepared("O")});
    case 2:
        return JoinFields({name, Standard(k), staleBox, Prepared("O"), Ansi("Jour 2 à 15 h")});
    case 3:
        return JoinFields({name, Standard(k), staleBox, Prepared("N")});
    case 4:
        return JoinFields({name, Standard(k), staleBox, Prepared("O"), "", "en plus", "", "encore"});
    default:
        return JoinFields({name, Standard(k), "", "", "", "", ""});
    }
}

// The file, made once: CR LF mostly, some lone LF and lone CR, no line end after the last line.
const std::string& SheetFile()
{
    static const std::string file = [] {
        std::string content;
        content.reserve(Count * 220);
        for (int k = 0; k < Count; ++k) {
            content += SheetLine(k);
            if (k == Count - 1) break;
            content += k % 7 == 3 ? "\n" : k % 11 == 5 ? "\r" : "\r\n";
        }
        return content;
    }();
    return file;
}

// The paint events of a widget: their rectangles, in its own coordinates.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

bool HasColour(const QImage& image, int top, int bottom, bool red)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool isRed = c.red() > 150 && c.green() < 100 && c.blue() < 100;
            const bool isDark = c.red() < 100 && c.green() < 100 && c.blue() < 100;
            if (red ? isRed : isDark) return true;
        }
    return false;
}

class LargeSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale::LayProgramFolder(dir, "Gobelin\r\n");
        WriteBytes(dir.file("grande.mst"), content);
        form = std::make_unique<TFormQuelor>(dir.file("Quelor"), QStringList{});
    }

    void Open(const std::string& name)
    {
        dialogs->answerOpen(dir.file(name));
        form->Ouvrir1Click();
    }

    // The title box of card line, field by field as the file keeps it.
    int Field(int line, int index) const
    {
        const TitleBox box = form->Document().Box(static_cast<std::size_t>(line));
        const int fields[] = {box.left, box.top, box.right, box.bottom};
        return fields[index - field::CardLeft];
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    const std::string& content = SheetFile();
    std::unique_ptr<TFormQuelor> form;
};

TEST_F(LargeSheet, OpensWithEveryTitleBoxLaidOut)
{
    Open("grande.mst");
    ASSERT_EQ(form->Sheet().size(), static_cast<std::size_t>(Count));
    EXPECT_FALSE(form->Modified());
    const int cardHeight = Field(1, field::CardTop);
    ASSERT_GT(cardHeight, 0);
    int widestTitle = 0;
    for (int k = 0; k < Count; ++k) {
        ASSERT_EQ(Field(k, field::CardLeft), 10) << k;
        ASSERT_EQ(Field(k, field::CardTop), k * cardHeight) << k;
        ASSERT_GT(Field(k, field::CardBottom), k * cardHeight) << k;
        ASSERT_LE(Field(k, field::CardBottom), (k + 1) * cardHeight) << k;
        widestTitle = std::max(widestTitle, Field(k, field::CardRight));
    }
    EXPECT_GT(Field(EmptyLine, field::CardRight), 10); // an empty line shows "(sans nom)" to click
    EXPECT_EQ(form->Area().height, Count * cardHeight);
    EXPECT_EQ(form->PaintBox()->height(), Count * cardHeight);
    EXPECT_GT(form->Area().horizontalRange, widestTitle);

    // The hit test finds cards at both ends of the sheet.
    for (int k : {0, Count - 1}) {
        form->PaintBoxMonstresMouseDown(Qt::RightButton, 12, Field(k, field::CardTop) + 2);
        EXPECT_EQ(form->MenuCard(), k);
    }
    form->PaintBoxMonstresMouseMove(12, Field(Count - 1, field::CardTop) + 2);
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre prêt"));
}

TEST_F(LargeSheet, ScrolledToTheBottomShowsTheLastTreasureLineAtTheBottomEdge)
{
    Open("grande.mst");
    form->show();
    QApplication::processEvents();
    auto* scroll = form->findChild<QScrollArea*>("ScrollBoxMonstres");
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    const int height = form->Area().height;
    const int cardHeight = height / Count;
    const int lineHeight = cardHeight / 2;
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_EQ(bar->maximum(), height - viewport->height());
    bar->setValue(bar->maximum());
    EXPECT_EQ(form->PaintBox()->y(), -(height - viewport->height()));
    QApplication::processEvents();

    PaintRecorder recorder(form->PaintBox());
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.height(), viewport->height());

    // Only the visible part was painted.
    ASSERT_FALSE(recorder.rects.empty());
    for (const QRect& r : recorder.rects) {
        EXPECT_GE(r.top(), height - viewport->height());
        EXPECT_LE(r.bottom(), height - 1);
    }

    // The last card fills the bottom of the view: its red title, then its treasure line at the
    // bottom edge, exactly as that card paints on its own.
    const int h = shown.height();
    EXPECT_TRUE(HasColour(shown, h - cardHeight, h - lineHeight, true));
    EXPECT_TRUE(HasColour(shown, h - lineHeight, h, false));
    EXPECT_FALSE(HasColour(shown, h - lineHeight, h, true));
    QImage alone(shown.width(), cardHeight, QImage::Format_RGB32);
    {
        QPainter painter(&alone);
        painter.translate(0, -(height - cardHeight));
        form->PaintBoxMonstresPaint(painter, QRect(0, height - cardHeight, shown.width(), cardHeight));
    }
    EXPECT_EQ(shown.copy(0, h - cardHeight, shown.width(), cardHeight), alone);

    // A paint event for one strip in the middle of the view paints that strip alone.
    recorder.rects.clear();
    const int width = std::min(viewport->width(), form->PaintBox()->width());
    const QRect strip(0, height - viewport->height() / 2, width, 7);
    form->PaintBox()->repaint(strip);
    ASSERT_EQ(recorder.rects.size(), 1u);
    EXPECT_EQ(recorder.rects[0], strip);
}

TEST_F(LargeSheet, PreviewCutsTheWholeSheetIntoPages)
{
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    platform::Printer().setPrinterIndex(-1);
    form->Document().Reset(platform::SplitLines(content)); // the title boxes play no part in the pages
    int pages = 0;
    dialogs->answerForm([&](Form& f) {
        auto& preview = dynamic_cast<TFormPreview&>(f);
        pages = preview.PageCount();
        int expectedFirst = 0;
        for (const std::string& entry : preview.PageList) {
            int first = 0, last = 0;
            ReadPageEntry(entry, first, last);
            EXPECT_EQ(first, expectedFirst);
            EXPECT_GE(last, first);
            expectedFirst = last + 1;
        }
        EXPECT_EQ(expectedFirst, Count);

        preview.BitBtnLast->click();
        EXPECT_EQ(preview.CurrentPage, pages - 1);
        const QImage page = preview.PaintBoxPreview->grab().toImage();
        int first = 0, last = 0;
        ReadPageEntry(preview.PageList.back(), first, last);
        EXPECT_EQ(preview.windowTitle(),
            QString::fromUtf8(
                "Aperçu avant impression -- Page %1/%1 -- Monstres de %2 à %3 -- Fichier PDF, A4 portrait")
                .arg(pages)
                .arg(first + 1)
                .arg(Count));
        EXPECT_TRUE(HasColour(page.convertToFormat(QImage::Format_RGB32), 0, 60, false));
        return ModalResult::Cancel;
    });
    form->Aperuavantimpression1Click();
    EXPECT_GT(pages, Count / 20);
    EXPECT_EQ(form->StatusText(1), QString()); // the pagination's dots go once it is done
    EXPECT_FALSE(form->Modified());
    platform::Printer().setInstalledSource({});
}

TEST_F(LargeSheet, SavedKeepsEveryByteButTheTitleBoxesAndSavesAgainTheSame)
{
    Open("grande.mst");
    dialogs->answerSave(dir.file("copie.mst"));
    form->Document().Reset(form->Sheet(), false);
    form->LayoutCards();
    form->Sauver1Click();
    EXPECT_FALSE(form->Modified());

    // What was read, with the title boxes that the layout pass wrote, one CR LF after each line.
    const platform::Lines in = platform::SplitLines(content);
    ASSERT_EQ(in.size(), static_cast<std::size_t>(Count));
    std::string expected;
    for (int k = 0; k < Count; ++k) {
        std::string line = in[static_cast<std::size_t>(k)];
        for (int f = field::CardLeft; f <= field::CardBottom; ++f)
            line = SetField(line, f, std::to_string(Field(k, f)));
        expected += line + "\r\n";
    }
    const std::string saved = ReadBytes(dir.file("copie.mst"));
    ASSERT_EQ(saved.size(), expected.size());
    if (saved != expected) {
        const platform::Lines out = platform::SplitLines(saved), want = platform::SplitLines(expected);
        for (std::size_t k = 0; k < out.size(); ++k)
            if (out[k] != want[k]) FAIL() << "first line that differs: " << k;
    }

    // Opened again and saved again: the same bytes.
    Open("copie.mst");
    ASSERT_EQ(form->Sheet().size(), static_cast<std::size_t>(Count));
    dialogs->answerSave(dir.file("encore.mst"));
    form->Sauver1Click();
    EXPECT_TRUE(ReadBytes(dir.file("encore.mst")) == saved);
}

} // namespace
