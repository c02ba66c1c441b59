/*
 * Turns a sheet into the text of a CSV, Markdown or JSON export, returned as a string. ExportSheet
 * picks the builder, and each builder starts from WalkSheet, which sorts the card lines by zone
 * and keeps their indexes, so the sheet must stay unchanged meanwhile. Field texts are handled as
 * Windows-1252. For Markdown and JSON they become UTF-8 in MarkdownText and JsonString, so a text
 * must pass through one of them exactly once.
 */
#include "sheet/SheetExport.h"

#include "common/Csv.h"
#include "common/MonsterRecord.h"
#include "common/NightLine.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "sheet/Zones.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

using platform::Ansi;

namespace {

using platform::Cp1252ToUtf8;

// A prepared field left as single spaces holds nothing.
bool Blank(std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; }

// The treasure as the card shows it: "120 PC, 35 PO, 2 pierres précieuses".
std::string TreasureSummary(const RecordView& card)
{
    const std::array<std::pair<std::string_view, const char*>, 6> parts
        = {{{card.Copper(), " PC"}, {card.Silver(), " PA"}, {card.Gold(), " PO"}, {card.Platinum(), " PP/PE"},
            {card.Gems(), " pierres précieuses"}, {card.Art(), " objets d'art"}}};
    std::string text;
    for (const auto& [value, unit] : parts) {
        if (Blank(value)) continue;
        // Testing the text rather than the position keeps a comma from leading when the first
        // kinds are blank: with gold alone, 35 gives "35 PO".
        if (!text.empty()) text += ", ";
        text.append(value).append(Ansi(unit));
    }
    return text;
}

// The items of field 35: " ; " apart (a sheet of an earlier version holds one text).
std::vector<std::string> MagicItems(std::string_view field)
{
    std::vector<std::string> items;
    if (Blank(field)) return items;
    for (std::size_t from = 0;;) {
        const std::size_t at = field.find(field::MagicItemSeparator, from);
        std::string_view item = field.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        // The spaces a preparation left around an item are none of its name.
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // Two separators in a row leave an empty piece, which is dropped: "A ;  ; B" gives A and
        // B. A field with no separator gives one item.
        if (!item.empty()) items.emplace_back(item);
        if (at == std::string_view::npos) break;
        from = at + field::MagicItemSeparator.size();
    }
    return items;
}

std::string CardName(const RecordView& card)
{
    const std::string_view time = card.EncounterTime(), name = card.Name();
    std::string title = time.empty() ? std::string(name) : std::string(time) + " - " + std::string(name);
    // The placeholder is for a card with neither time nor name.
    return title.empty() ? Ansi("(sans nom)") : title;
}

// The sheet walked once: the party's count, the zone of each card.
struct Walk {
    int party = 0; // the party's count of characters; 0 without a party
    struct Zone {
        std::string name, note; // note as text, "\n" between its lines
        bool named = false; // false: the cards above the first zone
        std::vector<std::size_t> cards;
    };
    std::vector<Zone> zones;
};

Walk WalkSheet(const platform::Lines& sheet)
{
    Walk walk;
    walk.party = PartySize(sheet);
    // The group above the first zone exists even when it stays empty: zones.back() needs it for
    // early cards, and Json takes it as the front and counts the zones from 1.
    walk.zones.push_back({});
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const RecordView line(sheet[i]);
        if (line.IsZone())
            walk.zones.push_back({std::string(line.Name()), NoteText(line.Note()), true, {}});
        else if (line.IsCard())
            walk.zones.back().cards.push_back(i);
    }
    return walk;
}

// One row per card, in sheet order, with an empty first cell above the first zone. A zone without
// cards gives no row, and neither zone notes nor the party appear.
std::string Csv(const platform::Lines& sheet)
{
    csv::Writer out;
    out.Fields({"Zone", "Titre", "Nombre", "Points de vie", Ansi("Trésor"), "Objets magiques", "Note", "PX"});
    out.EndRow();
    for (const Walk::Zone& zone : WalkSheet(sheet).zones)
        for (std::size_t i : zone.cards) {
            const RecordView card(sheet[i]);
            std::string items;
            for (const std::string& item : MagicItems(card.MagicItems())) items += (items.empty() ? "" : "\n") + item;
            // The order must match the heading row. Several magic items share one cell, a line
            // each.
            out.Fields({zone.name, CardName(card), std::string(card.Number()), std::string(card.HitPoints()),
                TreasureSummary(card), items, NoteText(card.Note()), std::string(card.Xp())});
            out.EndRow();
        }
    return out.take();
}

// Markdown's own characters, escaped so that a name shows as it is.
std::string MarkdownText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Escaping works on the single-byte text, before the conversion: "Orc *chef*" becomes "Orc
        // \*chef\*".
        if (std::string_view("\\`*_[]#<>|").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return Cp1252ToUtf8(out);
}

// Puts the prefix before each line of the note, empty ones included, so a quote is not broken in
// the middle. "a\nb" with "> " gives two quoted lines, then the blank line that ends the
// paragraph. An empty note writes nothing.
void MarkdownNote(std::string& out, const std::string& note, const char* prefix)
{
    if (note.empty()) return;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = note.find('\n', from);
        out.append(prefix).append(
            MarkdownText(note.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        out += "  \n"; // a line break that stays one
        if (at == std::string::npos) break;
        from = at + 1;
    }
    out += "\n";
}

std::string Markdown(const platform::Lines& sheet, const std::string& title)
{
    const Walk walk = WalkSheet(sheet);
    std::string out = "# " + MarkdownText(title) + "\n\n";
    if (walk.party > 0)
        out += "Groupe : " + std::to_string(walk.party) + (walk.party > 1 ? " personnages" : " personnage") + "\n\n";
    for (const Walk::Zone& zone : walk.zones) {
        if (zone.named) {
            out += "## " + MarkdownText(zone.name) + "\n\n";
            MarkdownNote(out, zone.note, "");
        }
        for (std::size_t i : zone.cards) {
            const RecordView card(sheet[i]);
            // As on paper: the line that opens a night.
            if (const auto night = NightLineBefore(i > 0 ? std::string_view(sheet[i - 1]) : "", sheet[i]))
                out += "*" + MarkdownText(*night) + "*\n\n";
            // A card sits one level under its zone's heading; without a zone it takes the zone's
            // level, so no level is skipped.
            out += (zone.named ? "### " : "## ") + MarkdownText(CardName(card)) + "\n\n";
            // Remembered so that the blank line that ends the list is written only if a value was:
            // a card whose fields are all blank gets no list.
            const std::size_t list = out.size();
            auto item = [&](const char* label, const std::string& value) {
                if (!Blank(value)) out += "- " + Cp1252ToUtf8(Ansi(label)) + " : " + MarkdownText(value) + "\n";
            };
            item("Nombre", std::string(card.Number()));
            item("Points de vie", std::string(card.HitPoints()));
            item("Trésor", TreasureSummary(card));
            std::string items;
            for (const std::string& m : MagicItems(card.MagicItems())) items += (items.empty() ? "" : " ; ") + m;
            item("Objets magiques", items);
            item("PX", std::string(card.Xp()));
            if (out.size() > list) out += "\n"; // the list ends
            MarkdownNote(out, NoteText(card.Note()), "> ");
        }
    }
    return out;
}

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, an accented letter is negative and would pass for a control
        // character; as unsigned it is 0x80 or more and is left for the conversion at the end.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", b);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
    return Cp1252ToUtf8(out);
}

// Returns the object without a line end, so that JsonCards can put a comma after it. Counts, hit
// points and PX go out as strings, the field's text as it stands, since nothing here checks that
// they are numbers.
std::string JsonCard(const RecordView& card, const char* indent)
{
    const std::string in = std::string(indent) + "  ";
    std::string out = std::string(indent) + "{\n";
    // JSON allows no comma after the last member, so the call that closes the object must pass
    // `last`.
    auto member = [&](const char* name, const std::string& json, bool last = false) {
        out += in + "\"" + name + "\": " + json + (last ? "\n" : ",\n");
    };
    member("nom", JsonString(card.Name()));
    member("heure", JsonString(card.EncounterTime()));
    member("prepare", card.IsReady() ? "true" : "false");
    member("nombre", JsonString(card.Number()));
    member("points_de_vie", JsonString(card.HitPoints()));
    const std::array<std::pair<const char*, std::string_view>, 6> treasure
        = {{{"pc", card.Copper()}, {"pa", card.Silver()}, {"po", card.Gold()}, {"pp_pe", card.Platinum()},
            {"pierres_precieuses", card.Gems()}, {"objets_art", card.Art()}}};
    std::string t = "{";
    for (std::size_t k = 0; k < treasure.size(); ++k)
        t += std::string(k ? ", " : "") + "\"" + treasure[k].first + "\": " + JsonString(treasure[k].second);
    member("tresor", t + "}");
    std::string items = "[";
    // A size of 1 means only the bracket has been written, so the first item gets no comma.
    for (const std::string& item : MagicItems(card.MagicItems()))
        items += (items.size() > 1 ? ", " : "") + JsonString(item);
    member("objets_magiques", items + "]");
    member("px", JsonString(card.Xp()));
    member("note", JsonString(NoteText(card.Note())), true);
    return out + indent + "}";
}

std::string JsonCards(const platform::Lines& sheet, const std::vector<std::size_t>& cards, const char* indent)
{
    if (cards.empty()) return "[]";
    std::string out = "[\n";
    for (std::size_t k = 0; k < cards.size(); ++k)
        out += JsonCard(RecordView(sheet[cards[k]]), indent) + (k + 1 < cards.size() ? ",\n" : "\n");
    // The closing bracket stands two spaces left of the cards: an indent of 4 gives 2. The indent
    // must have at least two characters, or the subtraction wraps.
    return out + std::string(indent, 0, std::string_view(indent).size() - 2) + "]";
}

std::string Json(const platform::Lines& sheet, const std::string& title)
{
    const Walk walk = WalkSheet(sheet);
    std::string out = "{\n  \"format\": \"quelor-feuille\",\n  \"version\": 1,\n";
    out += "  \"feuille\": " + JsonString(title) + ",\n";
    out += "  \"groupe\": "
        + (walk.party > 0 ? "{\"personnages\": " + std::to_string(walk.party) + "}" : std::string("null")) + ",\n";
    out += "  \"cartes\": " + JsonCards(sheet, walk.zones.front().cards, "    ") + ",\n";
    out += "  \"zones\": [";
    // The comma goes before each zone but the first.
    for (std::size_t z = 1; z < walk.zones.size(); ++z) {
        const Walk::Zone& zone = walk.zones[z];
        out += std::string(z > 1 ? "," : "") + "\n    {\n      \"nom\": " + JsonString(zone.name)
            + ",\n      \"note\": " + JsonString(zone.note)
            + ",\n      \"cartes\": " + JsonCards(sheet, zone.cards, "        ") + "\n    }";
    }
    // Without a zone the array closes on its own line as "[]".
    out += walk.zones.size() > 1 ? "\n  ]\n}\n" : "]\n}\n";
    return out;
}

} // namespace

std::optional<SheetFormat> SheetFormatOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "notes.d/feuille" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above
    // 0x7F.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "csv") return SheetFormat::Csv;
    if (ext == "md" || ext == "markdown") return SheetFormat::Markdown;
    if (ext == "json") return SheetFormat::Json;
    return std::nullopt;
}

// The title becomes the main heading in Markdown and "feuille" in JSON, and is converted from
// Windows-1252 like the fields; CSV has no place for it.
std::string ExportSheet(const platform::Lines& sheet, SheetFormat format, const std::string& title)
{
    switch (format) {
    case SheetFormat::Csv:
        return Csv(sheet);
    case SheetFormat::Markdown:
        return Markdown(sheet, title);
    case SheetFormat::Json:
        return Json(sheet, title);
    }
    // Reached only with a value outside the enumeration.
    return {};
}
