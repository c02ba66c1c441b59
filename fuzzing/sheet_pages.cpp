// A fuzzed sheet opened as the main window opens one (cut into lines, laid out), then cut into
// pages and printed on the fixed-metrics canvas at 300 pixels per inch. The pages take every
// monster once, in order, at least one each; measuring draws nothing and finds the same breaks
// as drawing; each printed page shows the title of each of its monsters, in order.
// Input: two bytes for the page width (0 to 5000 pixels), two for its height (0 to 8000), then
// the sheet file.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "fuzzing/FuzzSupport.h"
#include "platform/FixedMetricsCanvas.h"
#include "printing/CanvasUtils.h"
#include "printing/PageLayout.h"
#include "sheet/Cards.h"

namespace {

using Op = platform::FixedMetricsCanvas::Op;

// The framed title a printed block starts with.
std::string PrintedTitle(const std::string& line)
{
    const std::string time = GetField(line, field::EncounterTime);
    return " " + (time.empty() ? std::string() : time + " - ") + GetField(line, field::Name) + " ";
}

// Every monster of the page has its title drawn, in order, from the left margin.
void CheckTitles(const platform::FixedMetricsCanvas& canvas, const platform::Lines& sheet, int first, int last)
{
    std::size_t at = 0;
    for (int i = first; i <= last; ++i) {
        const std::string title = PrintedTitle(sheet[static_cast<std::size_t>(i)]);
        while (at < canvas.ops.size()
            && !(canvas.ops[at].kind == Op::Text && canvas.ops[at].x == page_layout::Margin
                && (canvas.ops[at].fontStyle & platform::fsBold) && canvas.ops[at].text == title))
            ++at;
        FUZZ_CHECK(at < canvas.ops.size());
        ++at;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Bytes in(fuzz::AsText(data, size));
    const int width = (in.next() | in.next() << 8) % 5001;
    const int height = (in.next() | in.next() << 8) % 8001;
    const PageSize page{width, height};

    // Opened: the window lays the cards out first, which rewrites their title boxes.
    const platform::Lines opened = platform::SplitLines(in.rest());
    platform::Lines sheet = opened;
    {
        platform::FixedMetricsCanvas screen;
        LayoutCards(screen, sheet);
    }
    FUZZ_CHECK(sheet.size() == opened.size());
    const int count = static_cast<int>(sheet.size());

    platform::FixedMetricsCanvas canvas(300);
    int measured = 0;
    const platform::Lines pages = Paginate(canvas, sheet, page, [&] { ++measured; });
    FUZZ_CHECK(DrawingEnabled);
    FUZZ_CHECK(canvas.ops.empty()); // measuring draws nothing
    FUZZ_CHECK(!pages.empty() && measured == static_cast<int>(pages.size()));
    if (count == 0) {
        FUZZ_CHECK(pages.size() == 1 && pages[0] == PageEntry(0, -1));
        return 0;
    }

    int next = 0;
    for (const std::string& entry : pages) {
        int first = -1, last = -1;
        ReadPageEntry(entry, first, last);
        // The pages after the first of a monster taller than a page go on with it.
        if (FieldCount(entry) == 4 && GetField(entry, 2) == "S" && GetField(entry, 3) != "0") {
            FUZZ_CHECK(first == next - 1 && last == first);
            continue;
        }
        FUZZ_CHECK(first == next && last >= first && last < count);
        next = last + 1;

        // Where the measuring pass stops from this page's first monster, drawing stops too.
        int fits = 0;
        {
            MeasuringPass measuring;
            fits = LayoutPage(canvas, sheet, page, first, count - 1);
        }
        FUZZ_CHECK(canvas.ops.empty());
        FUZZ_CHECK(last == (fits < first ? first : fits));
        FUZZ_CHECK(LayoutPage(canvas, sheet, page, first, count - 1) == fits);
        canvas.ops.clear();

        // The page as printed: white first, then its monsters; only a lone monster taller than
        // the page fails to fit.
        const int printed = LayoutPage(canvas, sheet, page, first, last);
        FUZZ_CHECK(printed == (fits < first ? first - 1 : count - 1));
        FUZZ_CHECK(!canvas.ops.empty() && canvas.ops[0].kind == Op::Fill && canvas.ops[0].x2 == width
            && canvas.ops[0].y2 == height && canvas.ops[0].color == platform::clWhite);
        CheckTitles(canvas, sheet, first, last);
        canvas.ops.clear();
    }
    FUZZ_CHECK(next == count);
    return 0;
}
