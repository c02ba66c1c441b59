// The cards and the pages are the same to the pixel whether the text measures are kept or made
// afresh: the layout pass on the screen's fonts, the cards painted, the sheet cut into pages and
// each page recorded at 300 pixels per inch.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/PageMetafile.h"
#include "platform/PainterCanvas.h"
#include "platform/TextMeasures.h"
#include "printing/PageLayout.h"
#include "sheet/Cards.h"
#include "tests/support/MeasureBudget.h"
#include "tests/support/Records.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Ansi;
using platform::TextMeasureCache;
using platform::TextMeasures;
using testing_support::JoinFields;
using testing_support::MeasureBudget;

namespace {

// Every kind of card and block: unprepared, prepared with and without treasure, timed, unnamed,
// accented, magic items long enough to wrap on the page, the same words again and again.
platform::Lines Sheet()
{
    // The fourth name is empty, so each card with k % 5 == 3 is unnamed. Ansi turns the accented
    // name into the program's single-byte text; plain ASCII names need no conversion.
    const std::vector<std::string> names = {"Orque", Ansi("Élémentaire de terre"), "Gobelin", "", "Ours-hibou"};
    platform::Lines sheet;
    // Names turn over every 5 cards, preparation every 4, and magic items and times every 3. These
    // have no common factor, so 60 cards meet each combination of the three once; a smaller count
    // would lose some.
    for (int k = 0; k < 60; ++k) {
        const std::string name = names[static_cast<std::size_t>(k) % names.size()];
        // These 26 fields are common to all cards. The order matters, because JoinFields gets the
        // values without their field numbers.
        std::vector<std::string> fields = {name, "Tout / Collines", "Commune", "Tribu", "Nuit", "Omnivore",
            "Faible (6)", "C", "Loyal mauvais", "4d6", std::to_string(k % 10), "6", std::to_string(k % 4 + 1),
            std::to_string(20 - k % 7), "1", "1d6 ou par arme", "Aucune", "Aucune", "Nulle", "P (1,10 m)",
            "Instable (6)", std::to_string(15 * k), "", "", "", ""};
        // One card in four (k = 3, 7, 11...) stops at the 26 common fields and stays unprepared.
        if (k % 4 != 3) {
            const std::string magic = k % 3 == 0
                ? Ansi("Potion de soins; Épée +1; Anneau de protection contre le feu et la glace; Baguette de "
                       "détection de la magie")
                : "";
            // Ten more fields bring the line to 36. For k = 9 they begin "O", "1", "9  5", "108"
            // and end with the long magic text. The "N" cards are those with k % 5 == 0, which are
            // also the ones named Orque.
            const std::vector<std::string> prepared = {k % 5 ? "O" : "N", std::to_string(k % 9 + 1),
                std::to_string(k % 11) + "  " + std::to_string(k % 6 + 2), k % 2 ? std::to_string(k * 12) : "", "",
                k % 3 ? "35" : "", "", std::to_string(k % 3), "1", magic};
            fields.insert(fields.end(), prepared.begin(), prepared.end());
            // The time is the 37th field and is added last, only to prepared cards: k = 9 gives
            // "Jour 4 à 15 h", while k = 3 is unprepared and gets none.
            if (k % 3 == 0) fields.push_back(Ansi("Jour ") + std::to_string(k / 3 + 1) + Ansi(" à 15 h"));
        }
        sheet.push_back(JoinFields(fields));
    }
    return sheet;
}

const PageSize Page{2245, 3274};

// The whole result of one pass, held by value so that it outlives the measure budget under which
// it was made.
struct Laid {
    platform::Lines cards;
    CardArea area;
    QImage painted;
    platform::Lines pages;
    std::vector<platform::PageMetafile> recorded;
};

// Takes no budget of its own: the caller's MeasureBudget decides whether measures are kept. The
// area comes first because it sizes the image, and the page entries come before the recording they
// drive.
Laid LayOut()
{
    Laid laid;
    laid.cards = Sheet();
    {
        platform::MeasuringCanvas canvas;
        laid.area = LayoutCards(canvas, laid.cards);
    }
    platform::MeasuringCanvas measuring;
    const std::vector<int> tops = CardTops(measuring, laid.cards);
    // Qt leaves a new image's pixels unset, so the comparison of whole images counts on PaintCards
    // covering the full area.
    laid.painted = QImage(laid.area.horizontalRange, laid.area.height, QImage::Format_RGB32);
    {
        // The block ends the canvas, then the painter, before the image is used elsewhere.
        QPainter painter(&laid.painted);
        platform::PainterCanvas canvas(painter, {0, 0, laid.painted.width(), laid.painted.height()});
        PaintCards(canvas, laid.cards, tops, laid.area.height);
    }
    platform::PageMetafile picture;
    picture.setWidth(Page.width);
    picture.setHeight(Page.height);
    {
        platform::PageMetafileCanvas canvas(picture);
        laid.pages = Paginate(canvas, laid.cards, Page);
    }
    for (const std::string& entry : laid.pages) {
        int first = 0, last = 0;
        ReadPageEntry(entry, first, last);
        platform::PageMetafileCanvas canvas(picture);
        LayoutPage(canvas, laid.cards, Page, first, last);
        // The next page reuses the same picture, so this one is stored first.
        laid.recorded.push_back(picture);
    }
    return laid;
}

void ExpectSame(const Laid& kept, const Laid& afresh)
{
    EXPECT_EQ(kept.cards, afresh.cards);
    EXPECT_EQ(kept.area.height, afresh.area.height);
    EXPECT_EQ(kept.area.horizontalRange, afresh.area.horizontalRange);
    EXPECT_TRUE(kept.painted == afresh.painted) << "the cards are not painted alike";
    // A mismatch here ends the comparison, since the recorded pages follow from these entries. The
    // size checks below likewise guard the indexing.
    ASSERT_EQ(kept.pages, afresh.pages);
    ASSERT_EQ(kept.recorded.size(), afresh.recorded.size());
    for (std::size_t p = 0; p < kept.recorded.size(); ++p) {
        const auto& a = kept.recorded[p].ops();
        const auto& b = afresh.recorded[p].ops();
        ASSERT_EQ(a.size(), b.size()) << "page " << p;
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(
                ::testing::Message() << "page " << p << ", operation " << i << ": " << b[i].text.toStdString());
            EXPECT_EQ(a[i].kind, b[i].kind);
            EXPECT_EQ(a[i].at, b[i].at);
            EXPECT_EQ(a[i].to, b[i].to);
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_TRUE(a[i].font == b[i].font) << a[i].font.toString().toStdString();
            EXPECT_EQ(a[i].color, b[i].color);
        }
    }
}

TEST(TextMeasuresOnTheSheet, CardsAndPagesAreTheSameWhetherMeasuresAreKeptOrNot)
{
    Laid afresh;
    {
        MeasureBudget scope(0);
        afresh = LayOut();
    }
    // Two empty layouts would also compare equal; these checks make sure there is something to
    // compare.
    ASSERT_GT(afresh.pages.size(), 3u);
    ASSERT_GT(afresh.area.height, 0);

    struct Case {
        const char* what;
        std::size_t budget;
        int passes; // the last one is compared
    };
    const Case cases[] = {
        {"kept, from none", TextMeasureCache::DefaultBudget, 1},
        {"kept, as the pass before left them", TextMeasureCache::DefaultBudget, 2},
        // Full many times over in each pass: forgotten and measured again.
        {"a budget of a few texts", 8 * (TextMeasureCache::TextOverhead + 20), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened once per case, outside the loop of passes, so that a second pass meets the
        // measures left by the first.
        MeasureBudget scope(c.budget);
        Laid kept;
        for (int pass = 0; pass < c.passes; ++pass) kept = LayOut();
        // Read while the case's budget is still in force.
        EXPECT_LE(TextMeasures().bytes(), c.budget);
        ExpectSame(kept, afresh);
    }
}

} // namespace
