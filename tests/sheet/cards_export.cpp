// The sheet exported for other tools: CSV, Markdown and JSON of a sheet with a party, cards of no
// zone, zones with notes and cards with notes; the CSV read back gives the sheet's texts.
#include "common/Csv.h"
#include "common/MonsterRecord.h"
#include "sheet/SheetExport.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

using testing_support::SparseLine;

namespace {

// Separates the lines of a note inside one field. The notes below start from std::string because
// adding a char to a bare literal would move its pointer instead of joining text.
const char RS = field::NoteLineBreak;

// Order carries meaning here: a card belongs to the nearest zone line above it, so Gobelin has no
// zone, the orc is in Crypte and Vide stays empty. Accents are single bytes (\xE0 for à), while
// the exports are expected in UTF-8.
platform::Lines Sheet()
{
    return {
        SparseLine(
            {{field::Name, "Groupe : 4 personnages"}, {field::Number, "4"}, {field::Kind, "Groupe"}}, field::Count),
        SparseLine({{field::Name, "Gobelin"}, {field::Ready, "O"}, {field::Number, "3"}, {field::HitPoints, "4 5 2"},
                       {field::Gold, "12"}, {field::Xp, "15"}},
            field::Count),
        SparseLine(
            {{field::Name, "Crypte"}, {field::Kind, "Zone"}, {field::Note, std::string("Humide") + RS + "Sombre"}},
            field::Count),
        SparseLine({{field::Name, "Orque \"chef\"; *rouge*"}, {field::Number, "1"}, {field::HitPoints, "8"},
                       {field::Copper, "30"}, {field::Gems, "2"}, {field::MagicItems, " Potion de soins ; Anneau "},
                       {field::EncounterTime, "Jour 1 \xE0 8 h"},
                       {field::Note, std::string("Garde la porte") + RS + "\xC9veill\xE9"}},
            field::Count),
        SparseLine({{field::Name, "Vide"}, {field::Kind, "Zone"}}, field::Count),
    };
}

} // namespace

TEST(SheetExport, FormatByExtension)
{
    // The extension is compared without regard to case, hence the mixed spellings here and in the
    // Json line.
    EXPECT_EQ(SheetFormatOf("a/b.CSV"), SheetFormat::Csv);
    EXPECT_EQ(SheetFormatOf("b.md"), SheetFormat::Markdown);
    EXPECT_EQ(SheetFormatOf("b.markdown"), SheetFormat::Markdown);
    EXPECT_EQ(SheetFormatOf("b.Json"), SheetFormat::Json);
    EXPECT_EQ(SheetFormatOf("b.mst"), std::nullopt);
    // The dot belongs to the folder, not to the file name, so there is no extension to read.
    EXPECT_EQ(SheetFormatOf("dossier.md/b"), std::nullopt);
}

TEST(SheetExport, CsvOneRowPerCardAndReadBack)
{
    const std::string bytes = ExportSheet(Sheet(), SheetFormat::Csv, "crypte.mst");
    // Only cards make rows: the party line and the empty zone leave none, and a zone shows only as
    // the first column of its cards. Fields holding a semicolon, a quote or a line break are
    // quoted, with inner quotes doubled; rows end in \r\n but breaks inside a field are a bare \n.
    EXPECT_EQ(bytes,
        "\xEF\xBB\xBFZone;Titre;Nombre;Points de vie;Trésor;Objets magiques;Note;PX\r\n"
        ";Gobelin;3;4 5 2;12 PO;;;15\r\n"
        "Crypte;\"Jour 1 à 8 h - Orque \"\"chef\"\"; *rouge*\";1;8;30 PC, 2 pierres précieuses;\"Potion de "
        "soins\nAnneau\";"
        "\"Garde la porte\nÉveillé\";\r\n");
    // Read back, every text is the sheet's, line breaks of the notes included.
    csv::Reader reader(bytes);
    // One row is reused: the first read gives the header, the second Gobelin, the third the orc.
    // ASSERT stops at a failed read, which would leave nothing meaningful to compare.
    csv::Row row;
    ASSERT_TRUE(reader.Next(row));
    ASSERT_TRUE(reader.Next(row));
    ASSERT_TRUE(reader.Next(row));
    // The reader gives back single-byte accents, not the UTF-8 of the file. The literal is split
    // after \xE9 because the c of "cieuses" is a hexadecimal digit and would be taken into the
    // escape.
    EXPECT_EQ(row.fields,
        (std::vector<std::string>{"Crypte", "Jour 1 \xE0 8 h - Orque \"chef\"; *rouge*", "1", "8",
            "30 PC, 2 pierres pr\xE9"
            "cieuses",
            "Potion de soins\nAnneau", "Garde la porte\n\xC9veill\xE9", ""}));
    EXPECT_FALSE(reader.Next(row));
}

TEST(SheetExport, MarkdownZonesAsHeadings)
{
    // A card outside any zone gets a second-level heading like a zone, a card inside one a
    // third-level heading. Empty fields give no bullet, asterisks of a name are escaped, and two
    // spaces before a line break keep the note's lines apart.
    EXPECT_EQ(ExportSheet(Sheet(), SheetFormat::Markdown, "crypte.mst"),
        "# crypte.mst\n\n"
        "Groupe : 4 personnages\n\n"
        "## Gobelin\n\n"
        "- Nombre : 3\n- Points de vie : 4 5 2\n- Trésor : 12 PO\n- PX : 15\n\n"
        "## Crypte\n\n"
        "Humide  \nSombre  \n\n"
        "### Jour 1 à 8 h - Orque \"chef\"; \\*rouge\\*\n\n"
        "- Nombre : 1\n- Points de vie : 8\n- Trésor : 30 PC, 2 pierres précieuses\n"
        "- Objets magiques : Potion de soins ; Anneau\n\n"
        "> Garde la porte  \n> Éveillé  \n\n"
        "## Vide\n\n");
}

TEST(SheetExport, JsonOfTheDocumentedSchema)
{
    // Counts and coins stay strings because they are free text such as "4 5 2"; only the party
    // size is a number. Empty values are written as "" or [] so that every card has the same keys.
    // In this raw literal \n is a backslash and an n, as JSON escapes it.
    EXPECT_EQ(ExportSheet(Sheet(), SheetFormat::Json, "crypte.mst"),
        R"({
  "format": "quelor-feuille",
  "version": 1,
  "feuille": "crypte.mst",
  "groupe": {"personnages": 4},
  "cartes": [
    {
      "nom": "Gobelin",
      "heure": "",
      "prepare": true,
      "nombre": "3",
      "points_de_vie": "4 5 2",
      "tresor": {"pc": "", "pa": "", "po": "12", "pp_pe": "", "pierres_precieuses": "", "objets_art": ""},
      "objets_magiques": [],
      "px": "15",
      "note": ""
    }
  ],
  "zones": [
    {
      "nom": "Crypte",
      "note": "Humide\nSombre",
      "cartes": [
        {
          "nom": "Orque \"chef\"; *rouge*",
          "heure": "Jour 1 à 8 h",
          "prepare": false,
          "nombre": "1",
          "points_de_vie": "8",
          "tresor": {"pc": "30", "pa": "", "po": "", "pp_pe": "", "pierres_precieuses": "2", "objets_art": ""},
          "objets_magiques": ["Potion de soins", "Anneau"],
          "px": "",
          "note": "Garde la porte\nÉveillé"
        }
      ]
    },
    {
      "nom": "Vide",
      "note": "",
      "cartes": []
    }
  ]
}
)");
}

TEST(SheetExport, MarkdownHasTheNightLinesOfThePaper)
{
    const platform::Lines sheet = {
        SparseLine({{field::Name, "Loup"}, {field::EncounterTime, "Jour 1 \xE0 22 h"}}, field::Count),
        SparseLine({{field::Name, "Ours"}, {field::EncounterTime, "Jour 1 \xE0 2 h"}}, field::Count),
        SparseLine({{field::Name, "Rat"}, {field::EncounterTime, "Jour 1 \xE0 5 h"}}, field::Count),
    };
    // All three times say day 1, yet 2 h comes after 22 h on the sheet: the night line goes
    // between those two cards. It isn't repeated before 5 h, which follows 2 h without a new
    // night.
    EXPECT_EQ(ExportSheet(sheet, SheetFormat::Markdown, "nuit.mst"),
        "# nuit.mst\n\n"
        "## Jour 1 à 22 h - Loup\n\n"
        "*Nuit du 1 au 2*\n\n"
        "## Jour 1 à 2 h - Ours\n\n"
        "## Jour 1 à 5 h - Rat\n\n");
}
