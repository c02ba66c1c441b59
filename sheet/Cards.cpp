#include "sheet/Cards.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/UnitUtiles.h"
#include "platform/Cp1252.h"
#include "printing/CanvasUtils.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr int Margin = 10;

void SetTitleFont(platform::Canvas& canvas)
{
    SetCanvasFont(canvas, "Arial", 12, platform::fsBold | platform::fsUnderline);
}

void SetBodyFont(platform::Canvas& canvas)
{
    SetCanvasFont(canvas, "Times New Roman", 10, 0);
}

// Converted once: the accented ones are Windows-1252 bytes.
const std::string& TreasureLabel()
{
    static const std::string label = platform::Ansi("Trésor : ");
    return label;
}

struct TreasurePart {
    int field;
    std::string suffix;
};

// The treasure fields in card order, each with the text written after its value.
const std::vector<TreasurePart>& TreasureParts()
{
    static const std::vector<TreasurePart> parts = {
        {field::Copper, " PC "},
        {field::Silver, " PA "},
        {field::Gold, " PO "},
        {field::Platinum, " PP/PE "},
        {field::Gems, platform::Ansi(" Pierres précieuses ")},
        {field::Art, " objets d'art "},
    };
    return parts;
}

std::string Joined(std::string_view a, std::string_view b)
{
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a).append(b);
    return text;
}

struct CardExtent {
    int firstLineX = 0;
    int secondLineX = 0;
};

// One card from its top edge; moves y down by one line height. With DrawingEnabled off it only
// measures, so the layout pass and the painting cannot disagree.
CardExtent PaintCard(platform::Canvas& canvas, const std::string& line, int& y, int lineHeight)
{
    CardExtent extent;

    canvas.setFontColor(FieldView(line, field::Ready) == "O" ? platform::clRed : platform::clBlack);
    SetTitleFont(canvas);
    int x = Margin;
    TextOutAdvance(canvas, x, y, CardTitle(line));
    x += CanvasTextWidth(canvas, "m");

    SetBodyFont(canvas);
    canvas.setFontColor(platform::clBlack);
    TextOutAdvance(canvas, x, y, Joined("nb : ", FieldView(line, field::Number)));
    x += CanvasTextWidth(canvas, "m");
    TextOutAdvance(canvas, x, y, Joined("PV : ", FieldView(line, field::HitPoints)));
    extent.firstLineX = x;

    SetTitleFont(canvas);
    y += lineHeight;
    SetBodyFont(canvas);
    x = Margin;
    TextOutAdvance(canvas, x, y, TreasureLabel());
    for (const TreasurePart& part : TreasureParts()) {
        const std::string_view value = FieldView(line, part.field);
        if (!value.empty())
            TextOutAdvance(canvas, x, y, Joined(value, part.suffix));
    }
    const std::string_view magic = FieldView(line, field::MagicItems);
    if (!magic.empty())
        TextOutAdvance(canvas, x, y, Joined("Objets magiques : ", magic));
    extent.secondLineX = x;
    return extent;
}

int TitleLineHeight(platform::Canvas& canvas)
{
    SetTitleFont(canvas);
    return LineHeight(canvas);
}

} // namespace

std::string CardTitle(const std::string& line)
{
    const std::string_view time = FieldView(line, field::EncounterTime);
    const std::string_view name = FieldView(line, field::Name);
    if (time.empty())
        return std::string(name);
    std::string title;
    title.reserve(time.size() + 3 + name.size());
    title.append(time).append(" - ").append(name);
    return title;
}

CardArea LayoutCards(platform::Canvas& canvas, platform::Lines& sheet)
{
    const int lineHeight = TitleLineHeight(canvas);
    int y = 0;
    int widest = 0;
    {
        MeasuringPass measuring;
        for (std::string& line : sheet) {
            SetTitleFont(canvas);
            const std::string title = CardTitle(line);
            line = SetField(line, field::CardLeft, IntToStr(Margin));
            line = SetField(line, field::CardTop, IntToStr(y));
            line = SetField(line, field::CardRight, IntToStr(Margin + CanvasTextWidth(canvas, title)));
            line = SetField(line, field::CardBottom, IntToStr(y + CanvasTextHeight(canvas, title)));
            int cardY = y;
            const CardExtent extent = PaintCard(canvas, line, cardY, lineHeight);
            widest = std::max({widest, extent.firstLineX, extent.secondLineX});
            y += 2 * lineHeight;
        }
    }
    return CardArea{y, widest + Margin};
}

void PaintCards(platform::Canvas& canvas, const platform::Lines& sheet)
{
    const platform::Rect clip = canvas.clipRect();
    canvas.setBrushColor(platform::clWhite);
    canvas.setPenColor(platform::clWhite);
    canvas.fillRect(clip);
    canvas.setPenColor(platform::clBlack);

    const int lineHeight = TitleLineHeight(canvas);
    const long long cardHeight = 2LL * lineHeight;
    const long long count = static_cast<long long>(sheet.size());
    // Card k covers the rows [k * cardHeight, (k + 1) * cardHeight): only those meeting the clip
    // are painted, so a paint costs the visible cards, not the whole sheet.
    long long first = 0, last = count - 1;
    if (cardHeight > 0) {
        first = clip.top <= 0 ? 0 : clip.top / cardHeight;
        last = clip.bottom <= 0 ? -1 : std::min(last, (clip.bottom - 1LL) / cardHeight);
    }
    for (long long k = first; k <= last; ++k) {
        int y = static_cast<int>(k * cardHeight);
        PaintCard(canvas, sheet[static_cast<std::size_t>(k)], y, lineHeight);
        SetTitleFont(canvas);
    }
}

int CardAtPoint(const platform::Lines& sheet, int x, int y)
{
    // The last match wins: search from the end.
    for (std::size_t i = sheet.size(); i-- > 0;) {
        const std::string& line = sheet[i];
        int left, top, right, bottom;
        // A line never laid out has no title box.
        if (!TryStrToInt(FieldView(line, field::CardLeft), left) ||
            !TryStrToInt(FieldView(line, field::CardTop), top) ||
            !TryStrToInt(FieldView(line, field::CardRight), right) ||
            !TryStrToInt(FieldView(line, field::CardBottom), bottom))
            continue;
        if (IsInsideRect(x, y, left, top, right, bottom))
            return static_cast<int>(i);
    }
    return -1;
}
