// Zones, notes and the party on the sheet's lines: their stored form, the zone each line is in as
// the sheet changes, the commands' changes and their undoing, the trip's log and the totals.
#include "sheet/Zones.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/NightLine.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "platform/FixedMetricsCanvas.h"
#include "sheet/SheetDocument.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using platform::Ansi;
using testing_support::SparseLine;

namespace {

// Builds a card's stored line. The numbers are passed as text so that a test can also give values
// such as "abc" or "1 000".
std::string Card(const std::string& name, const std::string& xp = "10", const std::string& count = "2",
    const std::string& gold = "", const std::string& time = "")
{
    // The length is fixed at EncounterTime + 1 fields, so a card with no gold and no time still
    // has its empty fields. It ends before the kind and the note, which is what the byte
    // comparisons below start from.
    return SparseLine({{field::Name, name}, {field::Xp, xp}, {field::Ready, "O"}, {field::Number, count},
                          {field::Gold, gold}, {field::EncounterTime, time}},
        field::EncounterTime + 1);
}

std::string Zone(const std::string& name) { return ZoneLine(name); }

// Hands back a document with no step in its history, so that one Apply must bring HistorySize to
// exactly 1 and one Undo must bring back the unmodified state.
SheetDocument Opened(platform::Lines lines)
{
    SheetDocument document;
    document.Reset(std::move(lines));
    return document;
}

// Line numbers of the zones in ascending order, found from the lines alone and not from the
// document's own list, so that the two can be compared.
std::vector<std::size_t> ZoneLinesOf(const platform::Lines& sheet)
{
    std::vector<std::size_t> zones;
    for (std::size_t k = 0; k < sheet.size(); ++k)
        if (RecordView(sheet[k]).IsZone()) zones.push_back(k);
    return zones;
}

// The zones' totals as a walk of each zone's lines gives them.
void ExpectZonesAsWalked(const SheetDocument& document, const std::string& where)
{
    const platform::Lines& sheet = document.Lines();
    const std::vector<std::size_t> zones = ZoneLinesOf(sheet);
    // Fatal, because the loop asks the document for totals by these line numbers. An ASSERT leaves
    // only this helper: the calling test goes on unless it checks for the failure itself.
    ASSERT_EQ(document.Totals().ZoneLines(), zones) << where;
    for (std::size_t z = 0; z < zones.size(); ++z) {
        // The last zone runs to the end of the sheet. With zones at 1, 4 and 6 in 7 lines, the
        // ends are 4, 6 and 7, and the zone at 6 has no cards.
        const std::size_t end = z + 1 < zones.size() ? zones[z + 1] : sheet.size();
        // The + 1 leaves the zone's own line out, so the walk sees just the lines that follow it.
        const platform::Lines cards(sheet.begin() + static_cast<std::ptrdiff_t>(zones[z]) + 1,
            sheet.begin() + static_cast<std::ptrdiff_t>(end));
        const CardTotals walked = ComputeTotals(cards).sheet;
        const CardTotals kept = document.Totals().Zone(zones[z]);
        EXPECT_EQ(kept.cards, walked.cards) << where << ", zone " << z;
        EXPECT_EQ(kept.monsters, walked.monsters) << where << ", zone " << z;
        EXPECT_EQ(kept.xp, walked.xp) << where << ", zone " << z;
        EXPECT_EQ(kept.coin(Coin::Gold), walked.coin(Coin::Gold)) << where << ", zone " << z;
        EXPECT_EQ(kept.uncounted, walked.uncounted) << where << ", zone " << z;
    }
    // The sheet's totals are checked apart from the zones' because cards above the first zone are
    // in no zone: adding up the zones would miss them.
    EXPECT_EQ(document.Totals().Sheet().cards, ComputeTotals(sheet).sheet.cards) << where;
    EXPECT_EQ(document.Totals().Sheet().xp, ComputeTotals(sheet).sheet.xp) << where;
}

} // namespace

TEST(ZoneStoredForm, LinesOfEachKindAsTheFileKeepsThem)
{
    const std::string sep(1, FieldSeparator);
    // The name is field 0, so 37 separators after it put "Zone" in field 37, the kind. The note
    // comes one separator later, in field 38.
    EXPECT_EQ(ZoneLine("Crypte"), "Crypte" + std::string(37, FieldSeparator) + "Zone");
    EXPECT_EQ(ZoneLine("Crypte", StoredNote("Froide\nHumide")),
        "Crypte" + std::string(37, FieldSeparator) + "Zone" + sep + "Froide\x1eHumide");
    // The party's size is stored twice: inside the readable text of field 0 and alone in field 27.
    // The text takes the singular for 1.
    EXPECT_EQ(PartyLine(4), SparseLine({{0, "Groupe : 4 personnages"}, {27, "4"}, {37, "Groupe"}}, 38));
    EXPECT_EQ(PartyLine(1), SparseLine({{0, "Groupe : 1 personnage"}, {27, "1"}, {37, "Groupe"}}, 38));

    // A note set and cleared again gives back the bytes of a card of 37 fields.
    const std::string card = Card("Goule");
    // A card's last field is number 36. The first separator added opens the empty kind and the
    // second opens the note, so a card with a note still has no kind. \xE0 is the Windows-1252
    // byte of an accented a.
    const std::string noted = WithNote(card, StoredNote("garde la porte nord\nfuit \xE0 50 % des PV"));
    // The literal is cut after \x1e on purpose. A hex escape takes in each hex digit that follows,
    // so the "f" of "fuit" would become part of it if the two pieces were joined.
    EXPECT_EQ(noted,
        card + sep + sep
            + "garde la porte nord\x1e"
              "fuit \xE0 50 % des PV");
    // Clearing has to drop the two separators along with the text. An empty kind and note left at
    // the end would make the line differ from a card that never had a note.
    EXPECT_EQ(WithNote(noted, ""), card);
    // A zone's note cleared keeps its kind.
    EXPECT_EQ(WithNote(ZoneLine("Crypte", "x"), ""), ZoneLine("Crypte"));
    // Fields an earlier or later version wrote beyond the note are kept.
    EXPECT_EQ(WithNote(card + sep + sep + "n" + sep + "futur", ""), card + sep + sep + sep + "futur");
}

TEST(ZoneStoredForm, ASheetOfEveryKindSavesAndReopensIdenticalAndAnEarlierReaderSeesEveryName)
{
    // One sheet with a party, a card above the first zone, zones and a card with notes, and a card
    // with a time. A note of two lines is included because its line break must not split the
    // stored line.
    const platform::Lines sheet = {PartyLine(4), Card("Rat"), ZoneLine("Crypte", StoredNote("Froide\nHumide")),
        WithNote(Card("Goule"), StoredNote("garde la porte")), ZoneLine("Jour 1", StoredNote("Aucune rencontre")),
        Card("Loup", "20", "1", "", Ansi("Jour 1 à 2 h"))};
    platform::FixedMetricsCanvas canvas;
    SheetDocument document = Opened(sheet);
    // Laying out comes before saving because the saved lines carry the title boxes, and these are
    // known only after a layout.
    document.LayOut(canvas);
    const platform::Lines saved = document.SavedLines();
    SheetDocument reopened = Opened(saved);
    reopened.LayOut(canvas);
    // Compared with the first save and not with the sheet given, whose lines do not yet hold the
    // boxes. A second save that equals the first shows that reopening loses and adds nothing.
    EXPECT_EQ(reopened.SavedLines(), saved);
    // Each line keeps its kind and note through the title boxes written into it.
    for (std::size_t k = 0; k < sheet.size(); ++k) {
        EXPECT_EQ(RecordView(saved[k]).Kind(), RecordView(sheet[k]).Kind()) << k;
        EXPECT_EQ(RecordView(saved[k]).Note(), RecordView(sheet[k]).Note()) << k;
    }
    // The earlier rules: every line a card named by its field 0.
    std::vector<std::string> names;
    for (const std::string& line : saved) names.push_back(GetField(line, field::Name));
    EXPECT_EQ(names, (std::vector<std::string>{"Groupe : 4 personnages", "Rat", "Crypte", "Goule", "Jour 1", "Loup"}));
}

TEST(ZoneStoredForm, ASheetWithoutZonesIsSavedByteForByteAsBefore)
{
    // The last line has just 22 fields, fewer than a full card, so short lines are covered too.
    const platform::Lines sheet = {Card("Rat"), Card("Goule"), SparseLine({{0, "Orque"}}, 22)};
    platform::FixedMetricsCanvas canvas;
    SheetDocument document = Opened(sheet);
    document.LayOut(canvas);
    platform::Lines expected;
    // The expected line is the original with its box written in and nothing else, which shows that
    // saving adds no kind or note to plain cards.
    for (std::size_t k = 0; k < sheet.size(); ++k) expected.push_back(WithTitleBox(sheet[k], document.Box(k)));
    EXPECT_EQ(document.SavedLines(), expected);
    for (const std::string& line : document.SavedLines()) EXPECT_LE(FieldCount(line), field::EncounterTime + 1);
}

TEST(ZoneOfALine, NearestZoneAboveAndWhereChoosingAdds)
{
    // 0 party, 1 card of no zone, 2 zone A, 3 card, 4 zone B, 5 card, 6 card
    const ZoneLines zones = {2, 4};
    const std::size_t size = 7;
    struct Case {
        std::size_t line, zone, insertion;
    };
    const Case cases[]
        = {{0, NoLine, 2}, {1, NoLine, 2}, {2, 2, 4}, {3, 2, 4}, {4, 4, 7}, {6, 4, 7}, {NoLine, NoLine, 7}};
    for (const Case& c : cases) {
        // NoLine is not a place on the sheet, so the zone is asked only for real lines, while the
        // insertion point is defined for NoLine as well.
        if (c.line != NoLine) {
            EXPECT_EQ(ZoneOf(zones, c.line), c.zone) << c.line;
        }
        EXPECT_EQ(InsertionPoint(zones, size, c.line), c.insertion) << c.line;
    }
    EXPECT_EQ(InsertionPoint({}, 3, 1), 3u); // no zone: at the end, as always
    // The end is exclusive: it is the next zone's line, or the sheet's size for the last zone.
    EXPECT_EQ(ZoneEnd(zones, size, 2), 4u);
    EXPECT_EQ(ZoneEnd(zones, size, 4), 7u);
}

TEST(ZoneCommands, EachIsOneStepThatUndoesAndRedoesExactly)
{
    // The numbers in the cases are places in this sheet: 0 Rat, 1 Crypte, 2 Goule, 3 Spectre, 4
    // Salle, 5 Ogre, 6 Puits. Rat is above every zone and Puits is a zone without cards, so both
    // edges are covered.
    const platform::Lines sheet
        = {Card("Rat"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Salle"), Card("Ogre"), Zone("Puits")};
    struct Case {
        const char* name;
        // Fills in the change without touching the lines and returns false when the command is
        // refused. Commands that return the change directly are wrapped to return true.
        std::function<bool(const platform::Lines&, const ZoneLines&, SheetChange&)> make;
        platform::Lines after;
    };
    const std::vector<Case> cases = {
        {"new zone above a card",
            [](const platform::Lines& s, const ZoneLines&, SheetChange& c) {
                c = NewZoneChange(s, 3, "Autel");
                return true;
            },
            {Card("Rat"), Zone("Crypte"), Card("Goule"), Zone("Autel"), Card("Spectre"), Zone("Salle"), Card("Ogre"),
                Zone("Puits")}},
        {"rename",
            [](const platform::Lines& s, const ZoneLines&, SheetChange& c) {
                c = RenameZoneChange(s, 4, "Grande salle");
                return true;
            },
            {Card("Rat"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Grande salle"), Card("Ogre"),
                Zone("Puits")}},
        {"zone note",
            [](const platform::Lines& s, const ZoneLines&, SheetChange& c) {
                // Each line break, whether \r\n or \n, becomes one \x1e, and the breaks at the end
                // are dropped, so the note is stored as two lines without empty ones.
                c = NoteChange(s, 1, "Froide\r\nHumide\n\n");
                return true;
            },
            {Card("Rat"), ZoneLine("Crypte", "Froide\x1eHumide"), Card("Goule"), Card("Spectre"), Zone("Salle"),
                Card("Ogre"), Zone("Puits")}},
        {"card note",
            [](const platform::Lines& s, const ZoneLines&, SheetChange& c) {
                c = NoteChange(s, 2, "garde");
                return true;
            },
            {Card("Rat"), Zone("Crypte"), WithNote(Card("Goule"), "garde"), Card("Spectre"), Zone("Salle"),
                Card("Ogre"), Zone("Puits")}},
        {"delete: the cards join the zone above",
            [](const platform::Lines& s, const ZoneLines&, SheetChange& c) {
                // Just the zone's line is removed. Ogre's nearest zone above is then Crypte, so it
                // joins that one without being moved.
                c = DeleteZoneChange(s, 4);
                return true;
            },
            {Card("Rat"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Card("Ogre"), Zone("Puits")}},
        {"up with its cards",
            [](const platform::Lines& s, const ZoneLines& z, SheetChange& c) {
                return MoveZoneChange(s, z, 4, true, c);
            },
            {Card("Rat"), Zone("Salle"), Card("Ogre"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Puits")}},
        {"down with its cards",
            [](const platform::Lines& s, const ZoneLines& z, SheetChange& c) {
                return MoveZoneChange(s, z, 1, false, c);
            },
            {Card("Rat"), Zone("Salle"), Card("Ogre"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Puits")}},
        {"a card to a zone below",
            [](const platform::Lines& s, const ZoneLines& z, SheetChange& c) {
                return MoveToZoneChange(s, z, 0, 6, c);
            },
            {Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Salle"), Card("Ogre"), Zone("Puits"), Card("Rat")}},
        {"a card to a zone above",
            [](const platform::Lines& s, const ZoneLines& z, SheetChange& c) {
                // The card goes after the last card of its new zone, behind Spectre, and Salle
                // stays on the sheet with no cards.
                return MoveToZoneChange(s, z, 5, 1, c);
            },
            {Card("Rat"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Card("Ogre"), Zone("Salle"), Zone("Puits")}},
        {"a party", [](const platform::Lines& s, const ZoneLines&, SheetChange& c) { return PartyChange(s, 4, c); },
            {PartyLine(4), Card("Rat"), Zone("Crypte"), Card("Goule"), Card("Spectre"), Zone("Salle"), Card("Ogre"),
                Zone("Puits")}},
    };
    for (const Case& c : cases) {
        SheetDocument document = Opened(sheet);
        SheetChange change;
        ASSERT_TRUE(c.make(document.Lines(), document.Totals().ZoneLines(), change)) << c.name;
        document.Apply(std::move(change));
        EXPECT_EQ(document.Lines(), c.after) << c.name;
        EXPECT_TRUE(document.Modified()) << c.name;
        // A command may carry further splices in the change's "then", yet it has to count as one
        // step, so that a single undo takes all of it back.
        EXPECT_EQ(document.HistorySize(), 1u) << c.name;
        ExpectZonesAsWalked(document, c.name);
        ASSERT_NE(document.Undo(), nullptr);
        EXPECT_EQ(document.Lines(), sheet) << c.name;
        // Undoing back to the lines as they were opened must also clear the modified state, not
        // just restore the text.
        EXPECT_FALSE(document.Modified()) << c.name;
        ExpectZonesAsWalked(document, std::string(c.name) + ", undone");
        ASSERT_NE(document.Redo(), nullptr);
        EXPECT_EQ(document.Lines(), c.after) << c.name;
        ExpectZonesAsWalked(document, std::string(c.name) + ", redone");
    }
}

TEST(ZoneCommands, RefusedWhereTheyWouldDoNothingOrTooMuch)
{
    const platform::Lines sheet = {Card("Rat"), Zone("Crypte"), Card("Goule"), Zone("Salle")};
    const ZoneLines zones = {1, 3};
    SheetChange change;
    EXPECT_FALSE(MoveZoneChange(sheet, zones, 1, true, change)); // the first does not go up
    EXPECT_FALSE(MoveZoneChange(sheet, zones, 3, false, change)); // the last does not go down
    EXPECT_FALSE(MoveZoneChange(sheet, zones, 2, true, change)); // a card is no zone
    EXPECT_FALSE(MoveToZoneChange(sheet, zones, 2, 1, change)); // there already
    EXPECT_FALSE(MoveToZoneChange(sheet, zones, 1, 3, change)); // a zone is no card
    EXPECT_FALSE(MoveToZoneChange(sheet, zones, 0, 2, change)); // a card is no zone
    EXPECT_FALSE(PartyChange(sheet, 0, change)); // no party to take away
    // The party already has 3 characters, so asking for 3 would make a step that changes nothing.
    EXPECT_FALSE(PartyChange({PartyLine(3)}, 3, change));
    // A new size on a sheet that has a party puts in one line with the new count, and size 0 puts
    // in none.
    ASSERT_TRUE(PartyChange({PartyLine(3), Card("Rat")}, 5, change));
    EXPECT_EQ(change.inserted, platform::Lines{PartyLine(5)});
    ASSERT_TRUE(PartyChange({PartyLine(3), Card("Rat")}, 0, change));
    EXPECT_EQ(change.at, 0u);
    EXPECT_TRUE(change.inserted.empty());
    // A new zone never goes above the party.
    EXPECT_EQ(NewZoneChange({PartyLine(3), Card("Rat")}, 0, "Crypte").at, 1u);
}

TEST(ZoneCommands, AMoveFarAwayCostsTheLineMovedNotThoseBetween)
{
    platform::Lines sheet = {Zone("A"), Card("Rat")};
    for (int k = 0; k < 1000; ++k) sheet.push_back(Card("Goule"));
    sheet.push_back(Zone("B"));
    SheetDocument document = Opened(sheet);
    SheetChange change;
    ASSERT_TRUE(MoveToZoneChange(document.Lines(), document.Totals().ZoneLines(), 1, 1002, change));
    EXPECT_EQ(change.removed.size() + change.inserted.size(), 1u);
    ASSERT_EQ(change.then.size(), 1u);
    EXPECT_EQ(change.then[0].inserted.size(), 1u);
    // A line that is taken out has no line after the change, even though its text is put back
    // further down. The lines below it are followed to their new numbers, here 2 to 1.
    EXPECT_EQ(LineAfter(change, 1), NoLine);
    EXPECT_EQ(LineAfter(change, 2), 1u);
    document.Apply(std::move(change));
    EXPECT_EQ(document.Lines().back(), Card("Rat"));
    // Zone B has moved from 1002 to 1001 because the card was taken out above it.
    EXPECT_EQ(document.Totals().Zone(1001).cards, 1u);
    document.Undo();
    EXPECT_EQ(document.Lines(), sheet);
}

TEST(ZoneTotals, FollowRandomChangesAsAWalkOfEachZoneWould)
{
    // The mix holds an XP that is no number, a card with a note and a party line. Any of them may
    // land anywhere and more than once, so the kept totals have to sort them out as the walk does.
    const platform::Lines kinds = {Card("Rat", "5", "3", "10"), Card("Goule", "65", "2"), Zone("Crypte"), Zone("Salle"),
        PartyLine(4), Card("Ogre", "abc", "1"), WithNote(Card("Spectre", "100", "1", "7"), "n")};
    // The standard fixes what mt19937 gives for a seed, and the remainder is used in place of a
    // distribution, whose results differ between libraries. A failing step can thus be run again
    // on any platform.
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    SheetDocument document = Opened({Card("Rat"), Zone("A"), Card("Goule"), Zone("B")});
    for (int step = 0; step < 400; ++step) {
        const platform::Lines& lines = document.Lines();
        // The + 1 lets the place be the end of the sheet, so lines are also appended, and it keeps
        // pick from dividing by zero on an empty sheet.
        const std::size_t at = pick(lines.size() + 1);
        // At most 4 lines, and no more than are left. With 4 lines and at = 3, min(1, 4) + 1 is 2,
        // so 0 or 1 line is removed.
        const std::size_t removed = pick(std::min<std::size_t>(lines.size() - at, 4) + 1);
        // The removed lines are copied from the sheet at that place, since the change has to state
        // what it takes out. The copy is made before Apply alters the sheet.
        SheetChange change{at,
            platform::Lines(lines.begin() + static_cast<std::ptrdiff_t>(at),
                lines.begin() + static_cast<std::ptrdiff_t>(at + removed)),
            {}, "pas"};
        for (std::size_t n = pick(5); n > 0; --n) change.inserted.push_back(kinds[pick(kinds.size())]);
        // A second splice puts a zone on top of the sheet: it shifts every line by one and gives
        // the cards above the first zone a zone.
        if (pick(4) == 0 && !lines.empty()) change.then.push_back(SheetSplice{0, {}, {Zone("Z")}});
        // When the step turns out to be an undo, the change drawn above is dropped.
        if (pick(5) == 0 && document.CanUndo())
            document.Undo();
        else
            document.Apply(std::move(change));
        ExpectZonesAsWalked(document, "step " + std::to_string(step));
        // The later steps build on this one, so the first difference is the one to look at and the
        // loop stops there.
        if (HasFatalFailure() || HasFailure()) return;
    }
}

TEST(ZoneTotals, TextsOfAZoneTheSheetAndTheParty)
{
    const platform::Lines sheet = {PartyLine(4), Card("Rat", "5", "3", "10"), Zone("Crypte"),
        Card("Goule", "65", "2", "7"), Card("Spectre", "1 000", "1"), Zone("Puits")};
    SheetDocument document = Opened(sheet);
    const RunningTotals& totals = document.Totals();
    EXPECT_EQ(totals.Sheet().cards, 3u); // the party and the zones count as nothing
    // Goule gives 2 × 65 = 130 and Spectre 1 × 1000, its spaced "1 000" being read as a number.
    // That makes 1130, and 1130 / 4 = 282.5 is rounded down to 282.
    EXPECT_EQ(ZoneTotalsText(totals.Zone(2), 4), Ansi("3 monstres · 1 130 PX · 7 PO · 282 PX par personnage"));
    EXPECT_EQ(ZoneTotalsText(totals.Zone(2), 0), Ansi("3 monstres · 1 130 PX · 7 PO"));
    EXPECT_EQ(ZoneTotalsText(totals.Zone(5), 4), "Aucun monstre");
    // Cards none of whose XP counts share nothing.
    CardTotals unprepared;
    // Every card is uncounted, so the text leaves out the share although there is a party of 4,
    // and names the uncounted card instead.
    unprepared.cards = unprepared.uncounted = 1;
    EXPECT_EQ(ZoneTotalsText(unprepared, 4), Ansi("0 monstre · 0 PX · 1 non compté"));
    // Rat adds 3 × 5 = 15 XP to the zone's 1130, and 1145 / 4 is 286 rounded down. Gold is counted
    // once per card and not per monster: 10 + 7 = 17.
    EXPECT_EQ(SheetTotalsText(totals.Sheet(), 4), Ansi("6 monstres · 1 145 PX · 17 PO · 286 PX par personnage"));
    EXPECT_EQ(SheetTotalsText(CardTotals{}, 4), "Feuille vide");
    EXPECT_EQ(PartySize(sheet), 4);
    EXPECT_EQ(TotalsPanelText(sheet, totals, 3),
        Ansi("Crypte : 3 monstres · 1 130 PX · 7 PO · 282 PX par personnage  |  Feuille : 6 monstres · 1 145 PX · 17 "
             "PO · 286 PX par personnage"));
    // Above the first zone, and with no current item: the sheet alone, as before zones.
    EXPECT_EQ(TotalsPanelText(sheet, totals, 1), SheetTotalsText(totals.Sheet(), 4));
    EXPECT_EQ(TotalsPanelText(sheet, totals, NoLine), SheetTotalsText(totals.Sheet(), 4));
}

TEST(PartyInputText, ACountOrNothing)
{
    struct Case {
        std::string text;
        int characters;
        bool error;
    };
    // Blanks around the number are dropped, and both nothing and 0 mean no party. 1000 is the last
    // size taken and 1001 the first refused. The last text is more than a 32-bit integer holds and
    // must be refused, not wrapped to a small number.
    const Case cases[] = {{"4", 4, false}, {" 12 ", 12, false}, {"", 0, false}, {"0", 0, false}, {"1000", 1000, false},
        {"1001", 0, true}, {"-2", 0, true}, {"quatre", 0, true}, {"4.5", 0, true}, {"99999999999", 0, true}};
    for (const Case& c : cases) {
        const PartyInput input = ReadPartyInput(c.text);
        // A refused text gives 0 characters, the same as no party, so a caller has to look at the
        // error to tell the two apart.
        EXPECT_EQ(input.characters, c.characters) << c.text;
        EXPECT_EQ(!input.error.empty(), c.error) << c.text;
    }
    EXPECT_EQ(ReadPartyInput("x").error,
        Ansi("Nombre de personnages incorrect : « x » (un nombre de 0 à 1000 ; 0 ou rien : pas de groupe)"));
}

TEST(TripLog, OneZonePerDayInTimeOrderWithItsNightAndTheEmptyDays)
{
    // Writes the time as the cards store it, for instance "Jour 1 à 8 h". The day is the one whose
    // periods the card was drawn for, even for the hours after midnight.
    const auto at = [](const char* name, int day, int hour) {
        return Card(
            name, "10", "1", "", Ansi("Jour ") + std::to_string(day) + Ansi(" à ") + std::to_string(hour) + " h");
    };
    // As the draw makes them: day by day, each day's periods from 7 h to 6 h the next morning.
    const platform::Lines drawn
        = {at("Loup", 1, 8), at("Ours", 1, 23), at("Orque", 1, 2), at("Gobelin", 1, 5), at("Troll", 3, 4)};
    // Day 1 keeps its cards of 2 h and 5 h after the one of 23 h, for they are the morning that
    // ends its night. Day 2 met nothing and still gets a zone, whose note says so.
    const platform::Lines log = TripLog(drawn, 1, 3);
    const platform::Lines expected = {ZoneLine("Jour 1"), at("Loup", 1, 8), at("Ours", 1, 23), at("Orque", 1, 2),
        at("Gobelin", 1, 5), ZoneLine("Jour 2", "Aucune rencontre"), ZoneLine("Jour 3"), at("Troll", 3, 4)};
    EXPECT_EQ(log, expected);
    // The night lines the screen and the paper show above the cards.
    std::vector<std::string> nights;
    // The first line has none before it, so an empty one stands in. Gobelin is in the same night
    // as Orque and brings no second line, while Troll starts a new night right after a zone's
    // line.
    for (std::size_t k = 0; k < log.size(); ++k)
        if (const auto night = NightLineBefore(k == 0 ? "" : log[k - 1], log[k])) nights.push_back(*night);
    EXPECT_EQ(nights, (std::vector<std::string>{"Nuit du 1 au 2", "Nuit du 3 au 4"}));

    // Out of order, the times sort within their day; a card of no day of the span follows the log.
    const platform::Lines mixed = {at("Orque", 2, 1), at("Loup", 2, 9), Card("Rat")};
    // Sorting by the bare hour would put Orque's 1 h before Loup's 9 h. The day starts at 7 h, so
    // 1 h is near its end.
    EXPECT_EQ(
        TripLog(mixed, 2, 2), (platform::Lines{ZoneLine("Jour 2"), at("Loup", 2, 9), at("Orque", 2, 1), Card("Rat")}));
    // A draw an error ended: the days after the last one it met something on are not said empty.
    EXPECT_EQ(TripLog({at("Loup", 1, 8), at("Ours", 3, 9)}, 1, 10, false),
        (platform::Lines{ZoneLine("Jour 1"), at("Loup", 1, 8), ZoneLine("Jour 2", "Aucune rencontre"),
            ZoneLine("Jour 3"), at("Ours", 3, 9)}));
}

namespace {

// The document's tops and title boxes against a fresh document of the same lines and folds.
void ExpectLaidOutAfresh(SheetDocument& document, const std::string& where)
{
    platform::FixedMetricsCanvas canvas{96};
    document.LayOut(canvas);
    SheetDocument fresh = Opened(document.Lines());
    // The folds are set on the fresh document by hand, since it was given nothing but the lines.
    for (const std::size_t zone : fresh.Zones()) fresh.SetFolded(zone, document.Folded(zone));
    // The fresh document measures on a canvas of its own, so that nothing left on the first one
    // can make the two agree.
    platform::FixedMetricsCanvas freshCanvas{96};
    const CardArea area = fresh.LayOut(freshCanvas);
    EXPECT_EQ(document.CardTops(), fresh.CardTops()) << where;
    EXPECT_EQ(document.SavedLines(), fresh.SavedLines()) << where;
    // Laying out again with nothing changed must give the same area, so the result may not depend
    // on how often it is asked for.
    EXPECT_EQ(document.LayOut(canvas).height, area.height) << where;
    EXPECT_EQ(document.LayOut(canvas).horizontalRange, area.horizontalRange) << where;
}

} // namespace

TEST(ZoneLayout, HeadersNotesNightsAndFoldsLayOutAsAWholePassWould)
{
    const std::string night = Card("Loup", "20", "1", "", Ansi("Jour 1 à 2 h"));
    const std::string evening = Card("Ours", "20", "1", "", Ansi("Jour 1 à 22 h"));
    // Lines: 0 Rat, 1 Crypte, 2 Ours at 22 h, 3 Loup at 2 h, 4 Puits, 5 Goule. The night line
    // belongs above Loup, for 22 h is still evening.
    SheetDocument document = Opened({Card("Rat"), Zone("Crypte"), evening, night, Zone("Puits"), Card("Goule")});
    ExpectLaidOutAfresh(document, "opened");
    platform::FixedMetricsCanvas canvas{96};
    document.LayOut(canvas);
    // Each kind of line has its own height: a note's lines and a night line add to a card's.
    const int plain = document.CardHeight(0);
    EXPECT_GT(document.CardHeight(3), plain); // the night line above it
    EXPECT_EQ(document.CardHeight(2), plain);
    EXPECT_GT(document.Box(3).top, document.CardTop(3)); // the title under the night line

    const auto apply = [&](SheetChange change) { document.Apply(std::move(change)); };
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps share one document and run in this order. Each uses line numbers as the steps
    // before it left them, so a step added or taken out in the middle shifts the meaning of those
    // that follow.
    const std::vector<Step> steps = {
        {"a card's note", [&] { apply(NoteChange(document.Lines(), 0, "un\ndeux")); }},
        {"a zone's note", [&] { apply(NoteChange(document.Lines(), 1, "froide")); }},
        {"the card before the night goes: the night line moves up with its card",
            [&] { apply(EraseChange(document.Lines(), 2, "x")); }},
        {"undone", [&] { document.Undo(); }},
        {"a card of the same night above it: its night line goes to the new card",
            [&] {
                apply(SheetChange{3, {}, {Card("Orque", "5", "1", "", Ansi("Jour 1 à 1 h"))}, "x"});
            }},
        {"folded", [&] { document.SetFolded(1, true); }},
        {"a card added to the folded zone",
            [&] {
                apply(SheetChange{4, {}, {Card("Spectre")}, "x"});
            }},
        {"the folded zone renamed: it stays folded",
            [&] {
                // Renaming replaces the zone's line, so the fold has to be carried over to the new
                // line and not lost with the old one.
                apply(RenameZoneChange(document.Lines(), 1, "Caveau"));
                EXPECT_TRUE(document.Folded(1));
            }},
        {"a zone put inside the folded one: the cards after it show",
            [&] {
                apply(SheetChange{3, {}, {Zone("Niche")}, "x"});
            }},
        {"and taken out again: they are folded away", [&] { document.Undo(); }},
        {"the folded zone deleted: its cards show in the zone above",
            [&] { apply(DeleteZoneChange(document.Lines(), 1)); }},
        {"undone, unfolded", [&] { document.Undo(); }},
        {"folded again and moved down",
            [&] {
                // The undo before this brought the zone back unfolded, so it is folded again here.
                // The fold then has to travel with the zone past Puits and its card.
                document.SetFolded(1, true);
                SheetChange change;
                ASSERT_TRUE(MoveZoneChange(document.Lines(), document.Zones(), 1, false, change));
                apply(std::move(change));
            }},
        {"a party: the headers' totals say the share",
            [&] {
                SheetChange change;
                ASSERT_TRUE(PartyChange(document.Lines(), 3, change));
                apply(std::move(change));
            }},
        {"unfolded",
            [&] {
                for (const std::size_t zone : document.Zones()) document.SetFolded(zone, false);
            }},
    };
    for (const Step& step : steps) {
        step.run();
        // Checked after every step and not once at the end. Each check also lays the document out,
        // so the next change starts from a finished layout, the case in which stale tops or boxes
        // would show.
        ExpectLaidOutAfresh(document, step.name);
    }
    // The party and the cards of a folded zone have no height, and no title box to hit.
    EXPECT_EQ(document.CardHeight(0), 0);
    // The last zone is taken so that its cards are simply all the lines after it.
    const std::size_t zone = document.Zones().back();
    document.SetFolded(zone, true);
    // The heights and boxes read below come from a layout, so one is made after folding.
    document.LayOut(canvas);
    for (std::size_t k = zone + 1; k < document.Size(); ++k) {
        EXPECT_EQ(document.CardHeight(k), 0);
        EXPECT_FALSE(document.Shown(k));
        // A hidden card's box may lie where something visible is drawn, so the check is only that
        // this card is not the one hit.
        EXPECT_NE(document.CardAt(document.Box(k).left + 1, document.Box(k).top), static_cast<int>(k));
    }
    // The header of a folded zone can still be hit at its own box.
    EXPECT_EQ(document.CardAt(document.Box(zone).left + 2, document.Box(zone).top + 2), static_cast<int>(zone));
}
