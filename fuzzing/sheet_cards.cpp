// A fuzzed sheet opened as the main window opens one: cut into lines, laid out on the
// fixed-metrics canvas, painted through a clip, and hit-tested at every title box.
// Input: four bytes for the clip rectangle's top and height (two each), then the sheet file.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "fuzzing/FuzzSupport.h"
#include "platform/FixedMetricsCanvas.h"
#include "sheet/Cards.h"

namespace {

struct Box {
    int left, top, right, bottom;
};

bool ReadBox(const std::string& line, Box& box)
{
    return TryStrToInt(FieldView(line, field::CardLeft), box.left)
        && TryStrToInt(FieldView(line, field::CardTop), box.top)
        && TryStrToInt(FieldView(line, field::CardRight), box.right)
        && TryStrToInt(FieldView(line, field::CardBottom), box.bottom);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Bytes in(fuzz::AsText(data, size));
    // Signed, so that clips above the first card and below the last come up.
    const int clipTop = static_cast<std::int16_t>(in.next() | in.next() << 8);
    const int clipHeight = in.next() | in.next() << 8;
    const platform::Lines opened = platform::SplitLines(in.rest());

    platform::Lines sheet = opened;
    platform::FixedMetricsCanvas canvas;
    const CardArea area = LayoutCards(canvas, sheet);
    FUZZ_CHECK(sheet.size() == opened.size());
    FUZZ_CHECK(area.height >= 0 && area.horizontalRange >= 0);

    // Every line keeps what it held outside the title box and gains a box in the column.
    int previousBottom = -1;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const std::string& line = sheet[i];
        for (int f : {field::Name, field::Ready, field::HitPoints, field::MagicItems, field::EncounterTime})
            FUZZ_CHECK(FieldView(line, f) == FieldView(opened[i], f));
        Box box{};
        FUZZ_CHECK(ReadBox(line, box));
        FUZZ_CHECK(box.left <= box.right && box.top < box.bottom && box.top > previousBottom - 1);
        FUZZ_CHECK(box.bottom <= area.height);
        FUZZ_CHECK(CardTitle(line) == CardTitle(opened[i]));
        previousBottom = box.bottom;
        if (box.right - box.left >= 2) {
            const int hit = CardAtPoint(sheet, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
            FUZZ_CHECK(hit == static_cast<int>(i));
        }
    }
    FUZZ_CHECK(CardAtPoint(sheet, -1, -1) == -1);

    // A second pass over a laid-out sheet changes nothing.
    platform::Lines again = sheet;
    const CardArea second = LayoutCards(canvas, again);
    FUZZ_CHECK(again == sheet && second.height == area.height && second.horizontalRange == area.horizontalRange);

    // The lines as opened, never laid out, have no box but whatever they held: the hit test
    // reads them all the same.
    CardAtPoint(opened, clipTop, clipHeight);

    const std::vector<int> tops = CardTops(canvas, sheet);
    canvas.ops.clear();
    canvas.setClipRect({0, clipTop, 2000, clipTop + clipHeight});
    PaintCards(canvas, sheet, tops, area.height);
    FUZZ_CHECK(!canvas.ops.empty()); // at least the white background
    canvas.setClipRect({0, 0, area.horizontalRange, area.height});
    PaintCards(canvas, sheet, tops, area.height);
    return 0;
}
