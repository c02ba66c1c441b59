#include "sheet/Cards.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/NightLine.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "printing/CanvasUtils.h"
#include "sheet/Zones.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The left edge of both text lines of a card; the layout adds it again to the right of the widest
// line.
constexpr int Margin = 10;
// Shown in place of an empty name, so that the card has a title to click.
constexpr std::string_view UnnamedTitle = "(sans nom)";

void SetTitleFont(platform::Canvas& canvas)
{
    SetCanvasFont(canvas, "Arial", 12, platform::fsBold | platform::fsUnderline);
}

void SetBodyFont(platform::Canvas& canvas) { SetCanvasFont(canvas, "Times New Roman", 10, 0); }

// Both lines of a card take this height, the title font being the larger of the two. The title
// font stays selected on return.
int TitleLineHeight(platform::Canvas& canvas)
{
    SetTitleFont(canvas);
    return LineHeight(canvas);
}

// Converted once: the accented ones are Windows-1252 bytes.
const std::string& TreasureLabel()
{
    static const std::string label = platform::Ansi("Trésor : ");
    return label;
}

// Both ends count: 34 - 29 + 1 = 6. The fields must stay consecutive, since they are reached as
// Copper + i.
constexpr int TreasureFieldCount = field::Art - field::Copper + 1;

// The text written after each treasure field, fields 29 to 34 in order.
const std::array<std::string, TreasureFieldCount>& TreasureSuffixes()
{
    // The order must follow the field numbers, as amounts and suffixes are paired by index. The
    // spaces inside the texts are what separates one amount from the next.
    static const std::array<std::string, TreasureFieldCount> suffixes
        = {" PC ", " PA ", " PO ", " PP/PE ", platform::Ansi(" Pierres précieuses "), " objets d'art "};
    return suffixes;
}

// The title a card shows: its encounter time before its name.
std::string TitleOf(const RecordView& card)
{
    const std::string_view name = card.Name(), time = card.EncounterTime();
    if (time.empty()) return name.empty() ? std::string(UnnamedTitle) : std::string(name);
    std::string text;
    text.reserve(time.size() + 3 + name.size());
    text.append(time).append(" - ").append(name);
    return text;
}

// The treasure fields 29 to 34 in order, as TreasureSuffixes follows them.
std::array<std::string_view, TreasureFieldCount> TreasureOf(const RecordView& card)
{
    return {card.Copper(), card.Silver(), card.Gold(), card.Platinum(), card.Gems(), card.Art()};
}

std::string Joined(std::string_view a, std::string_view b)
{
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a).append(b);
    return text;
}

struct CardExtent {
    // Where the text of each line ended, without the right margin.
    int firstLineX = 0;
    int secondLineX = 0;
};

// One card from its top edge; moves y down by one line height. The layout pass runs it with
// DrawingEnabled off, so what it measures is what the painting draws.
CardExtent PaintCard(platform::Canvas& canvas, const RecordView& card, const std::string& title, int& y, int lineHeight)
{
    CardExtent extent;

    canvas.setFontColor(card.IsReady() ? platform::clTitleRed : platform::clBlack);
    SetTitleFont(canvas);
    int x = Margin;
    TextOutAdvance(canvas, x, y, title);
    x += CanvasTextWidth(canvas, "m");

    SetBodyFont(canvas);
    canvas.setFontColor(platform::clBlack);
    TextOutAdvance(canvas, x, y, Joined("nb : ", card.Number()));
    x += CanvasTextWidth(canvas, "m");
    TextOutAdvance(canvas, x, y, Joined("PV : ", card.HitPoints()));
    extent.firstLineX = x;

    SetTitleFont(canvas);
    y += lineHeight;
    SetBodyFont(canvas);
    x = Margin;
    TextOutAdvance(canvas, x, y, TreasureLabel());
    const auto& suffixes = TreasureSuffixes();
    const auto treasure = TreasureOf(card);
    for (std::size_t i = 0; i < suffixes.size(); ++i)
        if (!treasure[i].empty()) TextOutAdvance(canvas, x, y, Joined(treasure[i], suffixes[i]));
    if (!card.MagicItems().empty()) TextOutAdvance(canvas, x, y, Joined("Objets magiques : ", card.MagicItems()));
    extent.secondLineX = x;
    return extent;
}

void SetHeaderFont(platform::Canvas& canvas) { SetCanvasFont(canvas, "Arial", 13, platform::fsBold); }
void SetNoteFont(platform::Canvas& canvas) { SetCanvasFont(canvas, "Times New Roman", 10, platform::fsItalic); }

constexpr platform::Color HeaderInk = 0x1F3A7A; // dark blue on the paper white
constexpr platform::Color HeaderBand = 0xE6ECF7;
constexpr platform::Color NightInk = 0x3A3A6A;
constexpr int NoteIndent = 24;

// What a line's look depends on besides its own fields.
struct LineLook {
    std::string_view previous; // the line above it, for the night line
    bool hidden = false; // a card of a folded zone
    bool folded = false; // a zone's header, folded
    std::string totals; // a zone's header: what its cards add up to
    int ruleRight = 0; // how far a header's band reaches (the painting's clip)
};

LineLook LookOf(const platform::Lines& sheet, std::size_t k, const SheetLooks& looks)
{
    LineLook look;
    look.previous = k == 0 ? std::string_view() : std::string_view(sheet[k - 1]);
    if (!looks.totals) return look;
    const ZoneLines& zones = looks.totals->ZoneLines();
    const std::size_t zone = ZoneOf(zones, k);
    const bool folded = zone != NoLine && looks.folded && zone < looks.folded->size() && (*looks.folded)[zone];
    if (zone == k) {
        look.folded = folded;
        look.totals = ZoneTotalsText(looks.totals->Zone(k), looks.party);
    } else {
        look.hidden = folded;
    }
    return look;
}

// The note's lines, one under the other from y; moves y down and gives the widest's right end.
int DrawNote(platform::Canvas& canvas, std::string_view stored, int left, int& y, int lineHeight)
{
    if (stored.empty()) return 0;
    SetNoteFont(canvas);
    canvas.setFontColor(platform::clBlack);
    const std::string text = NoteText(stored);
    int reach = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        int x = left;
        TextOutAdvance(canvas, x, y, text.substr(start, end - start));
        reach = std::max(reach, x);
        y += lineHeight;
        start = end + 1;
    }
    return reach;
}

// One line of the sheet from its top edge: a card (with the night line above it and its note
// under it), or a zone's header (a band across the area with its fold sign, name and totals, its
// note under it); nothing for the party or a card of a folded zone. The layout pass runs it with
// DrawingEnabled off, so what it measures is what the painting draws.
CardGeometry DrawSheetLine(
    platform::Canvas& canvas, const std::string& line, const LineLook& look, int top, int lineHeight)
{
    CardGeometry geometry;
    geometry.titleRight = Margin;
    const RecordView view(line);
    if (view.IsParty() || look.hidden) return geometry;
    int y = top;
    if (view.IsZone()) {
        const int gap = lineHeight / 2;
        y += gap;
        SetHeaderFont(canvas);
        const std::string title = (look.folded ? "[+] " : "[-] ")
            + (view.Name().empty() ? std::string(UnnamedTitle) : std::string(view.Name()));
        const int headerLine = LineHeight(canvas);
        const int headerHeight = headerLine + gap / 2;
        if (DrawingEnabled) {
            canvas.setBrushColor(HeaderBand);
            canvas.fillRect(platform::Rect{Margin / 2, y, std::max(look.ruleRight, Margin), y + headerHeight});
            canvas.setPenColor(HeaderInk);
            canvas.moveTo(Margin / 2, y);
            canvas.lineTo(std::max(look.ruleRight, Margin), y);
            canvas.setPenColor(platform::clBlack);
            canvas.setBrushColor(platform::clWhite);
        }
        canvas.setFontColor(HeaderInk);
        int x = Margin;
        TextOutAdvance(canvas, x, y + gap / 4, title);
        geometry.titleHeight = headerHeight;
        if (!look.totals.empty()) {
            SetBodyFont(canvas);
            x += CanvasTextWidth(canvas, "mm");
            // On the header's base line.
            TextOutAdvance(canvas, x, y + gap / 4 + std::max(0, headerLine - LineHeight(canvas)), look.totals);
        }
        canvas.setFontColor(platform::clBlack);
        geometry.titleOffset = gap;
        geometry.titleRight = x;
        y += headerHeight;
        geometry.reach = std::max(x, DrawNote(canvas, view.Note(), Margin + NoteIndent, y, lineHeight));
        geometry.height = y - top + gap / 2;
        return geometry;
    }
    if (const auto night = NightLineBefore(look.previous, line)) {
        SetNoteFont(canvas);
        canvas.setFontColor(NightInk);
        int x = Margin;
        TextOutAdvance(canvas, x, y, *night);
        canvas.setFontColor(platform::clBlack);
        geometry.titleOffset = lineHeight;
        geometry.reach = x;
        y += lineHeight;
    }
    SetTitleFont(canvas);
    const std::string title = TitleOf(view);
    geometry.titleRight = Margin + CanvasTextWidth(canvas, title);
    geometry.titleHeight = CanvasTextHeight(canvas, title);
    const CardExtent extent = PaintCard(canvas, view, title, y, lineHeight);
    y += lineHeight;
    geometry.reach = std::max({geometry.reach, extent.firstLineX, extent.secondLineX,
        DrawNote(canvas, view.Note(), Margin + NoteIndent, y, lineHeight)});
    geometry.height = y - top;
    return geometry;
}

} // namespace

std::string CardTitle(const std::string& line) { return TitleOf(RecordView(line)); }

std::string CardDescription(const std::string& line)
{
    const RecordView card(line);
    std::string text;
    // The spaces a preparation leaves around a value are not read.
    const auto part = [&text](std::string_view label, std::string_view value) {
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        if (value.empty()) return;
        if (!text.empty()) text += " ; ";
        text.append(label).append(" : ").append(value);
    };
    part("Nombre", card.Number());
    part("PV", card.HitPoints());
    std::string treasure;
    const auto& suffixes = TreasureSuffixes();
    const auto fields = TreasureOf(card);
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        if (fields[i].empty()) continue;
        if (!treasure.empty()) treasure += ", ";
        // The suffixes are written between the card's values: their spaces go.
        std::string_view suffix = suffixes[i];
        while (!suffix.empty() && suffix.back() == ' ') suffix.remove_suffix(1);
        treasure.append(fields[i]).append(suffix);
    }
    part(platform::Ansi("Trésor"), treasure);
    part("Objets magiques", card.MagicItems());
    return text;
}

bool LooksLikeSheet(const platform::Lines& lines)
{
    bool separator = false;
    for (const std::string& line : lines) {
        // A NUL byte in any line rules the text out as a sheet. Otherwise one separator anywhere
        // is enough, and a list with no lines passes as an empty sheet.
        if (line.find('\0') != std::string::npos) return false;
        separator = separator || line.find(FieldSeparator) != std::string::npos;
    }
    return separator || lines.empty();
}

std::string CardLabel(const platform::Lines& sheet, std::size_t i)
{
    const std::string_view name = RecordView(sheet[i]).Name();
    const std::string title = CardTitle(sheet[i]);
    bool nameShared = false, titleShared = false;
    for (std::size_t k = 0; k < sheet.size(); ++k) {
        if (k == i || RecordView(sheet[k]).Name() != name) continue;
        nameShared = true;
        titleShared = titleShared || CardTitle(sheet[k]) == title;
    }
    if (!nameShared) return std::string(name);
    if (!titleShared) return title;
    return title + platform::Ansi(" (fiche n° ") + std::to_string(i + 1) + ")";
}

std::vector<CardGeometry> MeasureCards(platform::Canvas& canvas, const std::string* first, std::size_t count)
{
    const int lineHeight = TitleLineHeight(canvas);
    std::vector<CardGeometry> cards;
    cards.reserve(count);
    MeasuringPass measuring;
    for (std::size_t k = 0; k < count; ++k) {
        LineLook look;
        look.previous = k == 0 ? std::string_view() : std::string_view(first[k - 1]);
        cards.push_back(DrawSheetLine(canvas, first[k], look, 0, lineHeight));
    }
    SetTitleFont(canvas);
    return cards;
}

std::vector<CardGeometry> MeasureLines(platform::Canvas& canvas, const platform::Lines& sheet, std::size_t first,
    std::size_t count, const SheetLooks& looks)
{
    const int lineHeight = TitleLineHeight(canvas);
    std::vector<CardGeometry> lines;
    lines.reserve(count);
    MeasuringPass measuring;
    for (std::size_t k = first; k < first + count; ++k)
        lines.push_back(DrawSheetLine(canvas, sheet[k], LookOf(sheet, k, looks), 0, lineHeight));
    SetTitleFont(canvas);
    return lines;
}

TitleBox CardTitleBox(const CardGeometry& card, int top)
{
    return {Margin, top + card.titleOffset, card.titleRight, top + card.titleOffset + card.titleHeight};
}

std::string WithTitleBox(std::string line, const TitleBox& box)
{
    line = SetField(line, field::CardLeft, IntToStr(box.left));
    line = SetField(line, field::CardTop, IntToStr(box.top));
    line = SetField(line, field::CardRight, IntToStr(box.right));
    return SetField(line, field::CardBottom, IntToStr(box.bottom));
}

CardArea LayoutCards(platform::Canvas& canvas, platform::Lines& sheet)
{
    const std::vector<CardGeometry> cards = MeasureCards(canvas, sheet.data(), sheet.size());
    int y = 0;
    int widest = 0;
    for (std::size_t k = 0; k < sheet.size(); ++k) {
        sheet[k] = WithTitleBox(std::move(sheet[k]), CardTitleBox(cards[k], y));
        widest = std::max(widest, cards[k].reach);
        y += cards[k].height;
    }
    return CardArea{y, widest + Margin};
}

std::vector<int> CardTops(platform::Canvas& canvas, const platform::Lines& sheet)
{
    const std::vector<CardGeometry> cards = MeasureCards(canvas, sheet.data(), sheet.size());
    std::vector<int> tops;
    tops.reserve(cards.size());
    int y = 0;
    for (const CardGeometry& card : cards) {
        tops.push_back(y);
        y += card.height;
    }
    return tops;
}

void PaintCards(platform::Canvas& canvas, const platform::Lines& sheet, const std::vector<int>& tops, int bottom)
{
    PaintSheet(canvas, sheet, tops, bottom, SheetLooks{});
}

void PaintSheet(platform::Canvas& canvas, const platform::Lines& sheet, const std::vector<int>& tops, int bottom,
    const SheetLooks& looks)
{
    const platform::Rect clip = canvas.clipRect();
    canvas.setBrushColor(platform::clWhite);
    canvas.setPenColor(platform::clWhite);
    canvas.fillRect(clip);
    canvas.setPenColor(platform::clBlack);

    const int lineHeight = TitleLineHeight(canvas);
    const std::size_t count = std::min(sheet.size(), tops.size());
    // Line k covers the rows [tops[k], tops[k + 1]) (the last one down to bottom): only those
    // meeting the clip are painted, so a paint costs the visible lines, not the whole sheet. The
    // first is the last line starting at or above the clip's top, the last the last one starting
    // above its bottom. Hidden lines have no height: they share the top of the line after them.
    const auto begin = tops.begin(), end = tops.begin() + static_cast<std::ptrdiff_t>(count);
    const auto above = std::upper_bound(begin, end, clip.top);
    std::size_t first = above == begin ? 0 : static_cast<std::size_t>(above - begin) - 1;
    if (first + 1 == count && bottom <= clip.top) first = count; // the clip is below the sheet
    const std::size_t last = static_cast<std::size_t>(std::lower_bound(begin, end, clip.bottom) - begin);
    for (std::size_t k = first; k < last; ++k) {
        LineLook look = LookOf(sheet, k, looks);
        look.ruleRight = clip.right;
        DrawSheetLine(canvas, sheet[k], look, tops[k], lineHeight);
        SetTitleFont(canvas);
    }
}

void PaintEmptySheetHint(platform::Canvas& canvas)
{
    const int lineHeight = TitleLineHeight(canvas);
    int y = lineHeight / 2;
    canvas.setFontColor(platform::clTitleRed);
    SetTitleFont(canvas);
    canvas.textOut(Margin, y, platform::Ansi("La feuille est vide"));
    SetBodyFont(canvas);
    canvas.setFontColor(platform::clBlack);
    for (const char* line : {"Pour commencer :", "   F5  Choisir un monstre dans la base",
             "   F4  Quelor : tirer des rencontres aléatoires", "   F3  Ouvrir une feuille sauvée"}) {
        y += lineHeight;
        canvas.textOut(Margin, y, platform::Ansi(line));
    }
    SetTitleFont(canvas);
}

int CardAtPoint(const platform::Lines& sheet, int x, int y)
{
    // The last match wins: search from the end.
    for (std::size_t i = sheet.size(); i-- > 0;) {
        const std::string& line = sheet[i];
        const RecordView card(line);
        int left, top, right, bottom;
        // A line never laid out has no title box.
        if (!TryStrToInt(card.CardLeft(), left) || !TryStrToInt(card.CardTop(), top)
            || !TryStrToInt(card.CardRight(), right) || !TryStrToInt(card.CardBottom(), bottom))
            continue;
        if (IsInsideRect(x, y, left, top, right, bottom)) return static_cast<int>(i);
    }
    return -1;
}
