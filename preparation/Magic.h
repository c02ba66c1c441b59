#pragma once
// The magic item draw over the lines of Magie.Dat: a main table that maps a roll to a table name,
// then named tables drawn with a twenty-sided die, possibly through a sub-table, possibly on to
// other tables ("/name", or ESC prefix "+" name). No Qt; every roll goes through Random().
//
// "&Je veux de la Magie !" is, in the dialog:
//     const MagicSearch search = DrawMagicUntilFound(TreasureTables, MagicTables,
//                                                    FromQ(EditTresor->text()),
//                                                    FromQ(EditObjetsMagiques->text()));
//     EditObjetsMagiques->setText(ToQ(search.items));
//     Failed:   MessageDlg(search.message, MsgKind::Information, mbOK | mbHelp, "IDH_Preparer")
//     NotFound: ShowMessage(search.message)
#include "platform/Errors.h"
#include "platform/LineFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads lines one after the other: each read gives the line under the cursor and moves down.
class LineCursor {
public:
    explicit LineCursor(const platform::Lines& lines)
        : lines_(lines)
    {
    }
    void First() { index_ = 0; }
    // Throws EListError past the last line.
    const std::string& Read();
    bool AtEnd() const { return index_ >= lines_.size(); }
    // After a read, the number (from 1) of the line it gave.
    std::size_t Index() const { return index_; }

private:
    const platform::Lines& lines_;
    std::size_t index_ = 0;
};

// The key of a line (before its first space) and its text (after it); the whole line for both
// when it has no space.
std::string_view MagicLineKey(std::string_view line);
std::string_view MagicLineText(std::string_view line);

// A fault of Magie.Dat met by a draw: "Magie.Dat, <where> : <what is wrong>", where names the
// table or the line (nothing when the fault is the file's as a whole).
class EMagicTable : public platform::Exception {
public:
    EMagicTable(std::string_view where, std::string_view problem);
};

// A draw follows at most this many references: tables that refer to each other in a circle
// would otherwise never end.
constexpr int MaxMagicReferences = 100;

// The references of one draw went beyond MaxMagicReferences; the message names the chain.
class EMagicChain : public EMagicTable {
public:
    explicit EMagicChain(const std::vector<std::string>& chain);
};

// One item with a main-table roll uniform from r1 to r2 (decimal texts). Throws EConvertError
// or EIntOverflow for r1 and r2, before any roll; EMagicTable when the tables do not answer.
std::string DrawMagicItem(const platform::Lines& magicTables, std::string_view r1, std::string_view r2);

// One item for a main-table roll already drawn. Throws EMagicTable.
std::string DrawMagicItemFor(const platform::Lines& magicTables, int roll);

// One result from the named table, its references followed. Throws EMagicTable.
std::string DrawFromTable(const platform::Lines& magicTables, std::string_view name);

// Adds a drawn item, or a run of items already joined, to the text of the magic items field:
// after field::MagicItemSeparator when the text holds something already. The spaces around the
// item go; an item of spaces only adds nothing.
void AppendMagicItem(std::string& items, std::string_view item);

// The button draws the magic part of the treasure up to this many times.
constexpr int MagicAttempts = 100;

enum class MagicOutcome {
    Found, // items holds what came out
    NotFound, // every attempt came out empty; message is the apology, items is empty
    Failed, // a draw failed; message as TreasureDrawMessage
};

struct MagicSearch {
    MagicOutcome outcome = MagicOutcome::Found;
    std::string items; // the new text of the magic items box
    std::string message; // empty when Found
    int attempts = 0; // attempts that ran to their end
};

// Draws the magic items of the treasure field again and again until some come out. items starts
// as currentItems and takes each attempt's result, so a failure at the first attempt leaves the
// box's text, and a failure later leaves the empty result of the attempt before.
MagicSearch DrawMagicUntilFound(const platform::Lines& treasureTables, const platform::Lines& magicTables,
    std::string_view treasureField, std::string_view currentItems);
