#pragma once
// The treasure draw over the lines of Tresor.Dat: for each treasure code, the chance and amount of
// copper, silver, gold, platinum/electrum, gems, art objects (kinds 1 to 6) and the magic items
// (kind 7, drawn from Magie.Dat). No Qt; every roll goes through Random().
//
// "&Trésor" is, in the dialog:
//     TreasureBoxes boxes;   // EditPC, EditPA, EditPO, EditPP, EditPierresPrecieuses,
//                            // EditObjetsDArt, EditObjetsMagiques, in this order
//     for (i) boxes[i] = FromQ(box[i]->text());
//     const TreasureDraw draw = DrawTreasure(TreasureTables, MagicTables, FromQ(EditTresor->text()), boxes);
//     for (i < draw.written) box[i]->setText(ToQ(draw.boxes[i]));
//     if (draw.failed) MessageDlg(draw.message, MsgKind::Information, mbOK | mbHelp, "IDH_Preparer");
#include "platform/Errors.h"
#include "platform/LineFile.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

constexpr int TreasureKindCount = 7;
constexpr int MagicKind = 7; // the other kinds are amounts

// Bounds that no real treasure comes near: a typing slip such as "Ax100000000" would otherwise
// hold the program for minutes or exhaust memory. Beyond them the draw fails.
constexpr int MaxTreasureDraws = 10000; // entry draws of one kind over the whole treasure field
constexpr int MaxMagicItems = 1000; // magic items of one kind draw; a group of none counts one

// "lettre code trésor non reconnue : " and the code.
class ETreasureCode : public platform::Exception {
public:
    explicit ETreasureCode(std::string_view code);
};

// An entry of Tresor.Dat that cannot be drawn:
// "Tresor.Dat, ligne <n> (code « <code> »), <kind> : <what is wrong>".
class ETreasureLine : public platform::Exception {
public:
    ETreasureLine(std::size_t line, std::string_view code, int kind, std::string_view problem);
};

// The box label of a kind, 1 to 7: "Cuivre" ... "Objets magiques".
std::string TreasureKindName(int kind);

// A text of the data as the draws' messages quote it: "« text »", cut as platform::Quoted cuts.
std::string InGuillemets(std::string_view text);

// "lettre code trésor non reconnue : " and the whole treasure field.
std::string TreasureFailureMessage(std::string_view treasureField);

// The message of a failed treasure or magic draw: an unknown code gives
// TreasureFailureMessage of the whole field, any other failure its own message.
std::string TreasureDrawMessage(std::string_view treasureField, const platform::Exception& failure);

// One kind (1 to 7) for one code: an amount as decimal text, the magic items joined by
// field::MagicItemSeparator, or "" when the kind is absent. Throws ETreasureCode, ETreasureLine, and EMagicTable from
// the magic draw.
std::string DrawTreasureEntry(
    const platform::Lines& treasureTables, const platform::Lines& magicTables, std::string_view code, int kind);

// One kind over the whole treasure field ("A", "Cx2+Q"): amounts added up, the magic items of
// every code joined as those of one; "" when nothing came out. Throws as DrawTreasureEntry, and a
// platform::Exception naming the field for a repetition count that is not a number, a sum that
// overflows, or beyond MaxTreasureDraws or MaxMagicItems.
std::string DrawTreasureKind(const platform::Lines& treasureTables, const platform::Lines& magicTables,
    std::string_view treasureField, int kind);

using TreasureBoxes = std::array<std::string, TreasureKindCount>; // kinds 1 to 7 at 0 to 6

struct TreasureDraw {
    TreasureBoxes boxes; // new texts for the first `written` kinds, the given texts for the rest
    int written = 0; // the kinds drawn, from copper on, before the end or the failure
    bool failed = false;
    std::string message; // TreasureDrawMessage when failed
};

// Draws the seven kinds in order, each independently; stops at the first kind that fails, the
// kinds before it keeping their new values.
TreasureDraw DrawTreasure(const platform::Lines& treasureTables, const platform::Lines& magicTables,
    std::string_view treasureField, const TreasureBoxes& current);
