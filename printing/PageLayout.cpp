#include "printing/PageLayout.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/NightLine.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "printing/CanvasUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

using platform::fsBold;
using platform::fsItalic;
using platform::fsUnderline;

namespace {

constexpr unsigned Regular = 0;
constexpr unsigned Bold = fsBold;

// The printed labels, converted once: the accented ones are Windows-1252 bytes.
struct Labels {
    std::string climat = "Climat~:", frequence = platform::Ansi("Fréquence~:"),
                organisation = "Organisation~:", cycle = "Cycle~actif~:", regime = platform::Ansi("Régime~:"),
                intelligence = "Intelligence~:", tresor = platform::Ansi("Trésor~:"), ca = "CA : ", tac0 = "TAC0 : ",
                at = "AT : ", dg = "DG : ", alignement = "Alignement : ", nombre = platform::Ansi("Nombre Présent : "),
                dv = "DV~:", deplacement = platform::Ansi("Déplacement~:"),
                moral = "Moral~:", attaques = platform::Ansi("Attaques spéciales~:"),
                defenses = platform::Ansi("Défenses spéciales~:"), resistance = platform::Ansi("Résistance magique~:"),
                taille = "Taille~:", xp = "XP~:", pv = "PV~:", cuivre = platform::Ansi("~pièces de cuivre"),
                argent = platform::Ansi("~pièces d'argent"), orPieces = platform::Ansi("~pièces d'or"),
                platine = platform::Ansi("~pièces de platine ou d'électrum"), gemmes = " Gemmes", art = "~objets~d'art",
                magiques = " Objets Magiques~: ", note = "Note~:";
};

const Labels& L()
{
    static const Labels labels;
    return labels;
}

void SetFont(platform::Canvas& canvas, unsigned style)
{
    SetCanvasFont(canvas, page_layout::FontName, page_layout::FontSize, style);
}

// One row down: LH + LH div 2 in the font of the moment.
void RowStep(platform::Canvas& canvas, int& x, int& y)
{
    const int lh = LineHeight(canvas);
    y += lh + lh / 2;
    x = page_layout::Margin;
}

// Framed items never wrap; the next one starts after the frame and one space.
void FramedItem(platform::Canvas& canvas, int& x, int y, const std::string& text)
{
    FramedTextOut(canvas, x, y, text);
    x += CanvasTextWidth(canvas, text) + 6 + CanvasTextWidth(canvas, " ");
}

std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string Spaced(std::string_view value) { return Join({" ", value, " "}); }

// The lines of a note from the top of the row at y, the first after its label, one line height
// apart as a paragraph's; y ends at the top of the last. Each line wraps between the margins.
void LayoutNote(
    platform::Canvas& canvas, const PageSize& page, std::string_view stored, const std::string& label, int& x, int& y)
{
    const std::string text = NoteText(stored);
    std::string_view rest = text;
    bool firstLine = true;
    for (;;) {
        const std::size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        if (firstLine && !label.empty()) {
            WriteLabelledText(canvas, page, x, y, Regular, label, " " + line);
        } else {
            SetFont(canvas, Regular);
            WrappedTextOut(canvas, page_layout::Margin, x, y, page.width - page_layout::Margin, line);
        }
        firstLine = false;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
        SetFont(canvas, Regular);
        y += LineHeight(canvas);
        x = page_layout::Margin;
    }
}

// A zone's heading: its name in large bold type over a rule, its note, its totals; y ends at the
// top of the last row.
void LayoutZone(
    platform::Canvas& canvas, const PageSize& page, const RecordView& f, const std::string& totals, bool notes, int& y)
{
    const int left = page_layout::Margin, right = page.width - page_layout::Margin;
    int x = left;
    SetCanvasFont(canvas, page_layout::FontName, page_layout::ZoneFontSize, Bold);
    WrappedTextOut(canvas, left, x, y, right, std::string(f.Name()));
    const int lh = LineHeight(canvas);
    const int rule = y + lh + lh / 4;
    if (DrawingEnabled) {
        canvas.moveTo(left, rule);
        canvas.lineTo(right, rule);
    }
    RowStep(canvas, x, y);
    const bool note = notes && !NoteText(f.Note()).empty();
    if (!note && totals.empty()) return;
    if (note) {
        LayoutNote(canvas, page, f.Note(), {}, x, y);
        if (!totals.empty()) {
            SetFont(canvas, Regular);
            RowStep(canvas, x, y);
        }
    }
    if (!totals.empty()) {
        SetFont(canvas, fsItalic);
        WrappedTextOut(canvas, left, x, y, right, totals);
    }
    SetFont(canvas, Regular);
}

// A line per individual of the hit points field ("5  7"), its boxes after it; y ends at the top
// of the last line. A value that is not a count of points prints without boxes.
void LayoutHitPointBoxes(platform::Canvas& canvas, const PageSize& page, const RecordView& f, int& y)
{
    const int left = page_layout::Margin, right = page.width - page_layout::Margin;
    SetFont(canvas, Regular);
    const int lh = LineHeight(canvas);
    const BoxMetrics box = BoxMetricsFor(lh);
    const std::string name(f.Name());
    std::string_view rest = f.HitPoints();
    int individual = 0;
    bool firstLine = true;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string value(rest.substr(0, space));
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
        if (value.empty()) continue;
        y += firstLine ? lh + lh / 2 : lh + lh / 3;
        firstLine = false;
        int x = left;
        WrappedTextOut(canvas, left, x, y, right, name + " " + IntToStr(++individual) + " : " + value + " PV ");
        const int points = value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 6
            ? std::min(StrToInt(value), page_layout::MaxBoxes)
            : 0;
        int boxTop = y + (lh - box.side) / 2;
        for (int k = 0; k < points; ++k) {
            if (x + box.side > right && x > left) {
                y += lh + lh / 3;
                boxTop = y + (lh - box.side) / 2;
                x = left;
            }
            DrawFrame(canvas, x, boxTop, x + box.side, boxTop + box.side);
            x += box.side + ((k + 1) % 5 == 0 ? box.groupGap : box.gap);
        }
    }
}

// One monster's six rows from (margin, y), under its night line when it opens a night and over
// its note when it has one; y ends at the top of the last row.
void LayoutBlock(platform::Canvas& canvas, const PageSize& page, const std::string& line,
    const std::optional<std::string>& night, const PrintOptions& options, int& y)
{
    const RecordView f(line);
    const Labels& l = L();
    int x = page_layout::Margin;
    if (night) {
        SetFont(canvas, Bold | fsItalic);
        WrappedTextOut(canvas, x, x, y, page.width - page_layout::Margin, *night);
        RowStep(canvas, x, y);
    }
    auto labelled = [&](unsigned style, const std::string& label, const std::string& value) {
        WriteLabelledText(canvas, page, x, y, style, label, value);
    };

    // 1: the title, framed, as the card puts it: the time and " - " only for a timed draw.
    SetFont(canvas, Bold);
    const std::string_view time = f.EncounterTime();
    FramedTextOut(canvas, x, y, time.empty() ? Join({" ", f.Name(), " "}) : Join({" ", time, " - ", f.Name(), " "}));
    RowStep(canvas, x, y);

    // 2: the description, and the treasure when there is some.
    SetFont(canvas, Regular);
    labelled(Regular, l.climat, Spaced(f.Climate()));
    labelled(Regular, l.frequence, Spaced(f.Frequency()));
    labelled(Regular, l.organisation, Spaced(f.Organisation()));
    labelled(Regular, l.cycle, Spaced(f.ActiveCycle()));
    labelled(Regular, l.regime, Spaced(f.Diet()));
    labelled(Regular, l.intelligence, Spaced(f.Intelligence()));
    const std::string treasure = options.treasure ? TreasureText(line) : std::string();
    if (!treasure.empty()) labelled(Regular, l.tresor, treasure);
    RowStep(canvas, x, y);

    // 3: the combat values, framed.
    SetFont(canvas, Bold);
    FramedItem(canvas, x, y, Join({l.ca, f.ArmourClass()}));
    FramedItem(canvas, x, y, Join({l.tac0, f.Thac0()}));
    FramedItem(canvas, x, y, Join({l.at, f.Attacks()}));
    FramedItem(canvas, x, y, Join({l.dg, f.Damage()}));
    RowStep(canvas, x, y);

    // 4: alignment and number framed, then hit dice, movement and morale on the same line.
    SetFont(canvas, Regular);
    FramedItem(canvas, x, y, Join({l.alignement, f.Alignment()}));
    FramedItem(canvas, x, y, Join({l.nombre, f.Number()}));
    SetFont(canvas, Bold);
    labelled(Bold, l.dv, Spaced(f.HitDice()));
    labelled(Bold, l.deplacement, Spaced(f.Movement()));
    SetFont(canvas, Regular);
    labelled(Regular, l.moral, Join({" ", f.Morale()}));
    RowStep(canvas, x, y);

    // 5: special abilities, size and experience.
    labelled(Regular, l.attaques, Spaced(f.SpecialAttacks()));
    labelled(Regular, l.defenses, Spaced(f.SpecialDefences()));
    labelled(Regular, l.resistance, Spaced(f.MagicResistance()));
    labelled(Regular, l.taille, Spaced(f.Size()));
    SetFont(canvas, Bold);
    labelled(Bold, l.xp, Spaced(f.Xp()));
    RowStep(canvas, x, y);

    // 6: the hit points; their double spaces print as one.
    labelled(Bold, l.pv, Join({" ", f.HitPoints()}));
    if (options.hitPointBoxes) LayoutHitPointBoxes(canvas, page, f, y);

    if (options.notes && !NoteText(f.Note()).empty()) {
        RowStep(canvas, x, y);
        LayoutNote(canvas, page, f.Note(), l.note, x, y);
    }
}

// The magic items as printed: a line may break after the ";" between two items, never before
// it, so that no line of the page starts with one.
void AppendMagicItems(std::string& text, std::string_view items)
{
    const std::string_view separator = field::MagicItemSeparator;
    for (std::size_t at = items.find(separator); at != std::string_view::npos; at = items.find(separator)) {
        text.append(items.substr(0, at)).append("~; ");
        items.remove_prefix(at + separator.size());
    }
    text.append(items);
}

// Where the lines go on a page: from top, while a row starts at or above bottom.
struct Body {
    int top = page_layout::Margin;
    int bottom = 0;
};

void SetFrameFont(platform::Canvas& canvas) { SetFont(canvas, Bold | fsItalic); }

Body BodyOf(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options)
{
    Body body{page_layout::Margin, page.height};
    if (options.title.empty()) return body;
    SetFrameFont(canvas);
    const int lh = LineHeight(canvas);
    body.top = page_layout::Margin + 2 * lh + lh / 2;
    body.bottom = page.height - 3 * lh;
    return body;
}

// A column seen as a page of its own: what is drawn at x lands at left + x.
class ShiftedCanvas : public platform::Canvas {
public:
    ShiftedCanvas(platform::Canvas& canvas, int left, int top = 0)
        : canvas_(canvas)
        , left_(left)
        , top_(top)
    {
    }
    void setFontName(const std::string& name) override { canvas_.setFontName(name); }
    void setFontSize(int points) override { canvas_.setFontSize(points); }
    void setFontStyle(unsigned style) override { canvas_.setFontStyle(style); }
    void setFontColor(platform::Color color) override { canvas_.setFontColor(color); }
    void setPenColor(platform::Color color) override { canvas_.setPenColor(color); }
    void setBrushColor(platform::Color color) override { canvas_.setBrushColor(color); }
    int textWidth(const std::string& text) override { return canvas_.textWidth(text); }
    int textHeight(const std::string& text) override { return canvas_.textHeight(text); }
    void textOut(int x, int y, const std::string& text) override { canvas_.textOut(left_ + x, top_ + y, text); }
    void moveTo(int x, int y) override { canvas_.moveTo(left_ + x, top_ + y); }
    void lineTo(int x, int y) override { canvas_.lineTo(left_ + x, top_ + y); }
    void fillRect(const platform::Rect& r) override
    {
        canvas_.fillRect({left_ + r.left, top_ + r.top, left_ + r.right, top_ + r.bottom});
    }
    platform::Rect clipRect() const override
    {
        platform::Rect r = canvas_.clipRect();
        return {r.left - left_, r.top - top_, r.right - left_, r.bottom - top_};
    }

private:
    platform::Canvas& canvas_;
    int left_, top_;
};

// A piece of a block taller than the page: the block shifted by `shift`, only its rows whose top
// falls between clipTop and clipBottom drawn (a line goes with the row it starts by); the top of
// the first row below is kept. Recording only, it draws nothing.
class PieceCanvas : public platform::Canvas {
public:
    PieceCanvas(platform::Canvas& canvas, int shift, int clipTop, int clipBottom, bool draw)
        : canvas_(canvas)
        , shift_(shift)
        , top_(clipTop)
        , bottom_(clipBottom)
        , draw_(draw)
    {
        canvas.setFontStyle(0);
        slack_ = std::max(1, canvas.textHeight("S") / 4);
    }
    void setFontName(const std::string& name) override { canvas_.setFontName(name); }
    void setFontSize(int points) override { canvas_.setFontSize(points); }
    void setFontStyle(unsigned style) override { canvas_.setFontStyle(style); }
    void setFontColor(platform::Color color) override { canvas_.setFontColor(color); }
    void setPenColor(platform::Color color) override { canvas_.setPenColor(color); }
    void setBrushColor(platform::Color color) override { canvas_.setBrushColor(color); }
    int textWidth(const std::string& text) override { return canvas_.textWidth(text); }
    int textHeight(const std::string& text) override { return canvas_.textHeight(text); }
    void textOut(int x, int y, const std::string& text) override
    {
        y += shift_;
        if (y > bottom_) nextRow = std::min(nextRow, y - shift_);
        if (draw_ && y >= top_ && y <= bottom_) canvas_.textOut(x, y, text);
    }
    void moveTo(int x, int y) override
    {
        fromX_ = x;
        fromY_ = y + shift_;
    }
    void lineTo(int x, int y) override
    {
        y += shift_;
        const int start = std::min(fromY_, y);
        if (draw_ && start >= top_ - slack_ && start <= bottom_ + slack_) {
            canvas_.moveTo(fromX_, fromY_);
            canvas_.lineTo(x, y);
        }
        fromX_ = x;
        fromY_ = y;
    }
    void fillRect(const platform::Rect&) override { }
    platform::Rect clipRect() const override { return canvas_.clipRect(); }

    int nextRow = std::numeric_limits<int>::max(); // in the block's own rows (unshifted)

private:
    platform::Canvas& canvas_;
    int shift_, top_, bottom_;
    bool draw_;
    int slack_ = 1;
    int fromX_ = 0, fromY_ = 0;
};

void PaintWhite(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options)
{
    canvas.setBrushColor(platform::clWhite);
    canvas.setPenColor(platform::clWhite);
    if (DrawingEnabled && !options.inkSaving) canvas.fillRect({0, 0, page.width, page.height});
    canvas.setPenColor(platform::clBlack);
    canvas.setFontColor(platform::clBlack);
}

int LayoutBlocks(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int first, int last,
    const PrintOptions& options, const Body& body);

// A piece of a block taller than a page: its entry is "line ESC line ESC S ESC from".
constexpr const char* PieceMark = "S";
int LayoutPiece(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int line, int from,
    const PrintOptions& options, bool draw);

// Lines first to last in one column of the page; as LayoutPage. The page is painted already.
int LayoutColumn(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, const Column& column,
    int first, int last, const PrintOptions& options)
{
    ShiftedCanvas shifted(canvas, column.left);
    const PageSize columnPage{column.width, page.height};
    return LayoutBlocks(shifted, sheet, columnPage, first, last, options, BodyOf(canvas, columnPage, options));
}

} // namespace

std::vector<Column> ColumnsOf(const PageSize& page, PageArrangement arrangement)
{
    if (arrangement != PageArrangement::Columns) return {{0, page.width}};
    const int half = page.width / 2;
    return {{0, half}, {half, page.width - half}};
}

CardGrid CardGridOf(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options)
{
    using namespace page_layout;
    int header = 0;
    if (!options.title.empty()) {
        SetFrameFont(canvas);
        const int lh = LineHeight(canvas);
        header = Margin + lh + lh / 4;
    }
    CardGrid grid;
    grid.columns = std::clamp(page.width / CardWidth, 1, 2);
    grid.rows = std::clamp((page.height - header) / CardHeight, 1, 2);
    grid.left = std::max(0, (page.width - grid.columns * CardWidth) / 2);
    grid.top = header + std::max(0, (page.height - header - grid.rows * CardHeight) / 2);
    SetFont(canvas, Regular);
    return grid;
}

BoxMetrics BoxMetricsFor(int lineHeight)
{
    const int side = std::max(lineHeight * 3 / 4, 4);
    return {side, std::max(side / 4, 1), side};
}

std::string SheetTitle(const std::string& sheetPath)
{
    std::string name = sheetPath.substr(sheetPath.find_last_of('/') + 1);
    const std::string_view suffix = ".mst";
    if (name.size() > suffix.size()) {
        std::string end = name.substr(name.size() - suffix.size());
        std::transform(
            end.begin(), end.end(), end.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (end == suffix) name.resize(name.size() - suffix.size());
    }
    return name.empty() ? std::string("Feuille de monstres") : name;
}

namespace {

// Short lines beyond the grid's edges, along each line the cards are cut on.
void DrawCutMarks(platform::Canvas& canvas, const CardGrid& grid)
{
    using namespace page_layout;
    if (!DrawingEnabled) return;
    const int right = grid.left + grid.columns * CardWidth, bottom = grid.top + grid.rows * CardHeight;
    for (int c = 0; c <= grid.columns; ++c) {
        const int x = grid.left + c * CardWidth;
        canvas.moveTo(x, grid.top - CutMarkGap - CutMark);
        canvas.lineTo(x, grid.top - CutMarkGap);
        canvas.moveTo(x, bottom + CutMarkGap);
        canvas.lineTo(x, bottom + CutMarkGap + CutMark);
    }
    for (int r = 0; r <= grid.rows; ++r) {
        const int y = grid.top + r * CardHeight;
        canvas.moveTo(grid.left - CutMarkGap - CutMark, y);
        canvas.lineTo(grid.left - CutMarkGap, y);
        canvas.moveTo(right + CutMarkGap, y);
        canvas.lineTo(right + CutMarkGap + CutMark, y);
    }
}

} // namespace

void DrawPageFrame(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options, int number, int count)
{
    if (options.arrangement == PageArrangement::Cards) {
        if (options.title.empty()) return;
        // One line: the title on the left, the page's number on the right.
        const int left = page_layout::Margin, right = page.width - page_layout::Margin;
        SetFrameFont(canvas);
        int x = left, y = page_layout::Margin;
        const std::string foot = "Page " + IntToStr(number) + " / " + IntToStr(count);
        const int width = CanvasTextWidth(canvas, foot);
        WrappedTextOut(
            canvas, left, x, y, std::max(left, right - width - CanvasTextWidth(canvas, "  ")), options.title);
        if (DrawingEnabled) canvas.textOut(std::max(left, right - width), page_layout::Margin, foot);
        SetFont(canvas, Regular);
        return;
    }
    if (options.title.empty()) return;
    const int left = page_layout::Margin, right = page.width - page_layout::Margin;
    SetFrameFont(canvas);
    const int lh = LineHeight(canvas);
    int x = left, y = page_layout::Margin;
    WrappedTextOut(canvas, left, x, y, right, options.title);
    // A title too long for one line stays on its first: the lines start below the rule.
    const int rule = page_layout::Margin + lh + lh / 2;
    if (DrawingEnabled) {
        canvas.moveTo(left, rule);
        canvas.lineTo(right, rule);
    }
    const std::string foot = "Page " + IntToStr(number) + " / " + IntToStr(count);
    const int width = CanvasTextWidth(canvas, foot);
    if (DrawingEnabled) canvas.textOut(std::max(left, (page.width - width) / 2), page.height - lh - lh / 2, foot);
    SetFont(canvas, Regular);
}

namespace {

constexpr const char* SummaryMark = "R";

// Summary lines first to last from the top of a page; the index of the last that fits (at least
// first).
int LayoutSummaryPage(platform::Canvas& canvas, const PageSize& page, int first, const PrintOptions& options)
{
    PaintWhite(canvas, page, options);
    const Body body = BodyOf(canvas, page, options);
    const int left = page_layout::Margin, right = page.width - page_layout::Margin;
    int y = body.top;
    const int count = static_cast<int>(options.summary.size());
    if (first == 0) {
        SetCanvasFont(canvas, page_layout::FontName, page_layout::ZoneFontSize, Bold);
        int x = left;
        WrappedTextOut(canvas, left, x, y, right, platform::Ansi("Récapitulatif"));
        y += 2 * LineHeight(canvas);
    }
    int last = first;
    for (int i = first; i < count; ++i) {
        const SummaryLine& line = options.summary[static_cast<std::size_t>(i)];
        SetFont(canvas, line.heading ? Bold : Regular);
        const int lh = LineHeight(canvas);
        if (line.heading && i > first) y += lh;
        // Measured first: a line that would run below the page goes to the next.
        int x = left, end = y;
        {
            const bool drawing = DrawingEnabled;
            DrawingEnabled = false;
            WrappedTextOut(canvas, left, x, end, right, line.text);
            DrawingEnabled = drawing;
        }
        if (end > body.bottom && i > first) break;
        x = left;
        WrappedTextOut(canvas, left, x, y, right, line.text);
        last = i;
        y += lh + lh / 4;
    }
    SetFont(canvas, Regular);
    return last;
}

} // namespace

std::string SummaryPageEntry(int first, int last)
{
    return std::string(SummaryMark) + FieldSeparator + IntToStr(first) + FieldSeparator + IntToStr(last);
}

bool IsSummaryPageEntry(const std::string& entry) { return GetField(entry, 0) == SummaryMark; }

void LayoutListedPage(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page,
    const platform::Lines& pages, std::size_t n, const PrintOptions& options)
{
    const std::string& entry = pages.at(n);
    if (IsSummaryPageEntry(entry)) {
        LayoutSummaryPage(canvas, page, StrToInt(GetField(entry, 1)), options);
    } else if (FieldCount(entry) == 4 && GetField(entry, 2) == PieceMark) {
        PaintWhite(canvas, page, options);
        LayoutPiece(
            canvas, sheet, page, StrToInt(GetField(entry, 0)), StrToInt(GetField(entry, 3)), options, DrawingEnabled);
    } else if (options.arrangement == PageArrangement::Cards) {
        int first = 0, last = -1;
        ReadPageEntry(entry, first, last);
        PaintWhite(canvas, page, options);
        const CardGrid grid = CardGridOf(canvas, page, options);
        const Body card{page_layout::Margin, page_layout::CardHeight - page_layout::Margin};
        const int slots = grid.columns * grid.rows;
        for (int i = std::max(first, 0), k = 0; i <= last && i < static_cast<int>(sheet.size()) && k < slots;
             ++i, ++k) {
            ShiftedCanvas shifted(canvas, grid.left + (k % grid.columns) * page_layout::CardWidth,
                grid.top + (k / grid.columns) * page_layout::CardHeight);
            LayoutBlocks(
                shifted, sheet, PageSize{page_layout::CardWidth, page_layout::CardHeight}, i, i, options, card);
        }
        DrawCutMarks(canvas, grid);
    } else if (FieldCount(entry) > 2) {
        // In columns: each column's last line but the last column's follow the page's bounds.
        int first = 0, last = -1;
        ReadPageEntry(entry, first, last);
        const std::vector<Column> columns = ColumnsOf(page, PageArrangement::Columns);
        PaintWhite(canvas, page, options);
        int from = first;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int to = c + 1 < columns.size() && FieldCount(entry) > static_cast<int>(c) + 2
                ? StrToInt(GetField(entry, static_cast<int>(c) + 2))
                : last;
            LayoutColumn(canvas, sheet, page, columns[c], from, to, options);
            from = to + 1;
        }
    } else {
        int first = 0, last = -1;
        ReadPageEntry(entry, first, last);
        LayoutPage(canvas, sheet, page, first, last, options);
    }
    DrawPageFrame(canvas, page, options, static_cast<int>(n + 1), static_cast<int>(pages.size()));
}

void WriteLabelledText(platform::Canvas& canvas, const PageSize& page, int& x, int& y, unsigned style,
    const std::string& label, const std::string& value)
{
    const int left = page_layout::Margin;
    const int right = page.width - page_layout::Margin;
    SetFont(canvas, style | fsUnderline);
    WrappedTextOut(canvas, left, x, y, right, label);
    x += CanvasTextWidth(canvas, " ");
    SetFont(canvas, style & ~fsUnderline);
    WrappedTextOut(canvas, left, x, y, right, value);
}

std::string TreasureText(const std::string& line)
{
    const RecordView f(line);
    const Labels& l = L();
    std::string text;
    // A preparation confirmed without a whole-number count leaves single spaces: no treasure.
    auto blank = [](std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; };
    auto part = [&](std::string_view value, const char* before, const std::string& after) {
        if (!blank(value)) text.append(before).append(value).append(after);
    };
    part(f.Copper(), " ", l.cuivre);
    part(f.Silver(), " ", l.argent);
    part(f.Gold(), " ", l.orPieces);
    part(f.Platinum(), " ", l.platine);
    part(f.Gems(), "~", l.gemmes);
    part(f.Art(), " ", l.art);
    if (!blank(f.MagicItems())) AppendMagicItems(text.append(l.magiques), f.MagicItems());
    return text;
}

int LayoutPage(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int first, int last,
    const PrintOptions& options)
{
    PaintWhite(canvas, page, options);
    return LayoutBlocks(canvas, sheet, page, first, last, options, BodyOf(canvas, page, options));
}

namespace {

// LayoutPage on a page already painted.
int LayoutBlocks(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int first, int last,
    const PrintOptions& options, const Body& body)
{
    int result = static_cast<int>(sheet.size()) - 1;

    int y = body.top;
    first = std::max(first, 0);
    last = std::min(last, result);
    bool placed = false; // a zone or a card is on the page
    bool afterZone = false; // the block above is a zone's heading
    for (int i = first; i <= last; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::string& line = sheet[at];
        const RecordView f(line);
        if (f.IsZone()) {
            if (options.zonePerPage && placed) {
                result = i - 1;
                break;
            }
            LayoutZone(canvas, page, f, options.zoneTotals ? options.zoneTotals(at) : std::string(), options.notes, y);
        } else if (f.IsParty()) {
            SetFont(canvas, Bold);
            int x = page_layout::Margin;
            WrappedTextOut(canvas, x, x, y, page.width - page_layout::Margin, std::string(f.Name()));
        } else {
            // Only a timed card may open a night.
            const std::optional<std::string> night = f.EncounterTime().empty()
                ? std::nullopt
                : NightLineBefore(at > 0 ? std::string_view(sheet[at - 1]) : "", line);
            LayoutBlock(canvas, page, line, night, options, y);
        }
        // Only the top of the last row counts: a row starting exactly on the bottom edge stays.
        if (body.bottom < y) {
            // A heading goes on with its first card, unless it opens the page; a zone without
            // cards is whole on its own.
            result = afterZone && f.IsCard() && i - 1 > first ? i - 2 : i - 1;
            break;
        }
        placed = placed || !f.IsParty();
        afterZone = f.IsZone();
        y += 3 * LineHeight(canvas);
    }
    return result;
}

// The room "(suite)" takes at the top of a piece after the first.
int ContinuedRoom(platform::Canvas& canvas)
{
    SetFont(canvas, Bold | fsItalic);
    const int lh = LineHeight(canvas);
    return lh + lh / 2;
}

// Lays out the piece of block `line` whose first row is at `from` in the block (0: the block's
// start, at the body's top); returns the top of the first row left for the next piece, or -1
// when the block ends on this page.
int LayoutPiece(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int line, int from,
    const PrintOptions& options, bool draw)
{
    const Body body = BodyOf(canvas, page, options);
    const int room = from > 0 ? ContinuedRoom(canvas) : 0;
    if (from > 0 && draw && DrawingEnabled) {
        SetFont(canvas, Bold | fsItalic);
        canvas.textOut(page_layout::Margin, body.top, "(suite)");
    }
    const int shift = from > 0 ? body.top + room - from : 0;
    PieceCanvas piece(canvas, shift, from > 0 ? body.top + room : body.top, body.bottom, draw);
    const bool drawing = DrawingEnabled;
    DrawingEnabled = true; // the piece canvas draws only when asked to
    LayoutBlocks(piece, sheet, page, line, line, options, Body{body.top, std::numeric_limits<int>::max() / 2});
    DrawingEnabled = drawing;
    SetFont(canvas, Regular);
    return piece.nextRow == std::numeric_limits<int>::max() ? -1 : piece.nextRow;
}

} // namespace

platform::Lines Paginate(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page,
    const std::function<void()>& beforePage, platform::Progress* progress, const PrintOptions& options)
{
    MeasuringPass measuring;
    const int count = static_cast<int>(sheet.size());
    platform::Lines pages;
    int first = 0;
    const std::vector<Column> columns = ColumnsOf(page, options.arrangement);
    do {
        platform::Advance(progress, static_cast<std::size_t>(first), static_cast<std::size_t>(count));
        if (beforePage) beforePage();
        if (options.arrangement == PageArrangement::Cards) {
            // A card a line; a zone that must start a page ends the page before it.
            const CardGrid grid = CardGridOf(canvas, page, options);
            int last = std::min(count, first + grid.columns * grid.rows) - 1;
            for (int i = first + 1; options.zonePerPage && i <= last; ++i)
                if (RecordView(sheet[static_cast<std::size_t>(i)]).IsZone()) last = i - 1;
            pages.push_back(PageEntry(first, last));
            first = last + 1;
            continue;
        }
        if (columns.size() > 1) {
            // Column after column; a zone that must start a page ends the page, not the column.
            std::vector<int> ends;
            int from = first, last = first - 1;
            for (const Column& column : columns) {
                if (from >= count
                    || (!ends.empty() && options.zonePerPage
                        && RecordView(sheet[static_cast<std::size_t>(from)]).IsZone()))
                    break;
                int to = LayoutColumn(canvas, sheet, page, column, from, count - 1, options);
                if (to < from && ends.empty()) to = from; // taller than a column: it takes it
                if (to < from) break;
                ends.push_back(to);
                last = to;
                from = to + 1;
            }
            // The page keeps its columns even when it fills only the first ones.
            ends.resize(columns.size() - 1, last);
            pages.push_back(PageEntry(first, last, ends));
            first = last + 1;
            continue;
        }
        int last = LayoutPage(canvas, sheet, page, first, count - 1, options);
        // A block taller than the page still takes the page: the next one starts after it.
        if (last < first && first < count) {
            // Taller than a page: its rows go on over as many pages as they need, each after the
            // first under "(suite)"; the next block starts on a page of its own.
            for (int from = 0;;) {
                const int next = LayoutPiece(canvas, sheet, page, first, from, options, false);
                pages.push_back(PageEntry(first, first) + FieldSeparator + PieceMark + FieldSeparator + IntToStr(from));
                if (next <= from) break; // ended (-1), or a row taller than the page
                if (beforePage) beforePage();
                from = next;
            }
            ++first;
            continue;
        }
        pages.push_back(PageEntry(first, last));
        first = last + 1;
    } while (first < count);
    const int summary = static_cast<int>(options.summary.size());
    for (int from = 0; from < summary;) {
        if (beforePage) beforePage();
        const int to = LayoutSummaryPage(canvas, page, from, options);
        pages.push_back(SummaryPageEntry(from, to));
        from = to + 1;
    }
    return pages;
}

std::string PageEntry(int first, int last) { return IntToStr(first) + FieldSeparator + IntToStr(last); }

std::string PageEntry(int first, int last, const std::vector<int>& columnEnds)
{
    std::string entry = PageEntry(first, last);
    for (int end : columnEnds) entry.append(1, FieldSeparator).append(IntToStr(end));
    return entry;
}

void ReadPageEntry(const std::string& entry, int& first, int& last)
{
    if (IsSummaryPageEntry(entry)) {
        first = 0;
        last = -1;
        return;
    }
    first = StrToInt(GetField(entry, 0));
    last = StrToInt(GetField(entry, 1));
}

std::vector<OutlineItem> ZoneOutline(
    const platform::Lines& sheet, const platform::Lines& pages, std::size_t first, std::size_t last)
{
    std::vector<OutlineItem> items;
    for (std::size_t n = first; n <= last && n < pages.size(); ++n) {
        // A zone's heading goes on "(suite)": its name is at its first piece.
        if (FieldCount(pages[n]) == 4 && GetField(pages[n], 2) == PieceMark && GetField(pages[n], 3) != "0") continue;
        int from = 0, to = -1;
        ReadPageEntry(pages[n], from, to);
        for (int i = std::max(from, 0); i <= to && static_cast<std::size_t>(i) < sheet.size(); ++i) {
            const RecordView f(sheet[static_cast<std::size_t>(i)]);
            if (f.IsZone()) items.push_back({std::string(f.Name()), static_cast<int>(n - first)});
        }
    }
    return items;
}

std::vector<PageCards> CardsOfPages(const platform::Lines& sheet, const platform::Lines& pages)
{
    std::vector<PageCards> cards;
    std::size_t before = 0; // cards on the pages before
    std::size_t next = 0; // the first line not yet walked
    for (const std::string& entry : pages) {
        int from = 0, to = -1;
        ReadPageEntry(entry, from, to);
        PageCards page;
        for (std::size_t i = std::max<std::size_t>(next, static_cast<std::size_t>(std::max(from, 0)));
             static_cast<int>(i) <= to && i < sheet.size(); ++i) {
            if (!RecordView(sheet[i]).IsCard()) continue;
            ++before;
            if (page.first == 0) page.first = before;
            page.last = before;
        }
        next = static_cast<std::size_t>(std::max(to + 1, 0));
        cards.push_back(page);
    }
    return cards;
}
