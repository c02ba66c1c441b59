#pragma once
// The sheet as a document: its lines, the history of its changes and the point of that history
// that matches its file, and the cards' geometry (its view state: the title boxes are not data).
// It changes only through Apply, Undo, Redo and Reset; everything else reads.
#include "platform/Canvas.h"
#include "platform/LineFile.h"
#include "sheet/Cards.h"
#include "sheet/SheetChange.h"
#include "sheet/Totals.h"
#include "sheet/Zones.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SheetDocument {
public:
    const platform::Lines& Lines() const { return lines_; }
    std::size_t Size() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& Line(std::size_t i) const { return lines_.at(i); }

    // Makes the change and keeps it as the newest of the history; what was undone is dropped.
    // Returns the change as kept.
    const SheetChange& Apply(SheetChange change);
    // The change undone or redone; null when there is none to undo or redo.
    const SheetChange* Undo();
    const SheetChange* Redo();
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < history_.size(); }
    // What the history items say: "ajout de Gobelin"; empty when there is nothing to undo or redo.
    std::string UndoText() const { return CanUndo() ? history_[done_ - 1].what : std::string(); }
    std::string RedoText() const { return CanRedo() ? history_[done_].what : std::string(); }
    // The changes kept, undone ones included.
    std::size_t HistorySize() const { return history_.size(); }

    // New, Open, a recovered copy: these lines and no history. clean: whether they match the
    // sheet's file; a recovered copy does not, and no undoing makes it so.
    void Reset(platform::Lines lines, bool clean = true);
    // The sheet was just written to, or read from, its file.
    void MarkClean() { clean_ = done_; }
    // Whether the sheet differs from its file: undoing back to it clears it.
    bool Modified() const { return clean_ != done_; }

    // The layout pass: measures the cards changed since the last one (all of them after a
    // reset) and places every card under the one before; gives the area's extent.
    CardArea LayOut(platform::Canvas& canvas);
    // Card i as the last layout pass placed it.
    TitleBox Box(std::size_t i) const { return CardTitleBox(cards_.at(i), tops_.at(i)); }
    int CardTop(std::size_t i) const { return tops_.at(i); }
    // Every card's top, in order: what the painting places the cards by.
    const std::vector<int>& CardTops() const { return tops_; }
    int CardHeight(std::size_t i) const { return cards_.at(i).height; }
    // The card whose title box holds the point, edges excluded; -1 when none, or before the
    // layout pass has followed the last change.
    int CardAt(int x, int y) const;
    // The lines as the file keeps them: with their title boxes in fields 22 to 25 (as they are
    // before the first layout pass).
    platform::Lines SavedLines() const;

    // What the sheet adds up to, kept as it changes.
    const RunningTotals& Totals() const { return totals_; }
    // The zone lines, in order.
    const ZoneLines& Zones() const { return totals_.ZoneLines(); }
    // The party's count of characters; 0 without one.
    int Party() const { return party_; }

    // Folding is view state, as the layout is: no history step, not saved. A folded zone's cards
    // have no height until it is unfolded; a zone line brought back by undoing comes unfolded.
    void SetFolded(std::size_t zoneLine, bool folded);
    bool Folded(std::size_t zoneLine) const { return zoneLine < folded_.size() && folded_[zoneLine]; }
    // Whether line i shows (the party never does, nor a folded zone's cards).
    bool Shown(std::size_t i) const;
    // What the painting needs besides the lines and the tops.
    SheetLooks Looks() const { return SheetLooks{&totals_, &folded_, party_}; }

private:
    // Every run of the change made, or undone, each followed by the geometry and the totals.
    void Forward(const SheetChange& change);
    void Backward(const SheetChange& change);
    // The geometry follows a change: the cards of the run replaced are measured again.
    void Splice(std::size_t at, std::size_t removed, std::size_t inserted);
    // Line k to be measured again and placed from, as if changed (its look depends on others).
    void Touch(std::size_t k);

    static constexpr std::size_t Unreachable = static_cast<std::size_t>(-1);
    platform::Lines lines_;
    std::vector<SheetChange> history_;
    std::size_t done_ = 0; // changes of the history in effect
    std::size_t clean_ = 0; // the count of changes in effect that matches the file
    bool LaidOut() const { return placeFrom_ == Unreachable; }

    std::vector<CardGeometry> cards_;
    std::vector<char> measured_; // bytes, not bits: a change in the middle shifts them as a block
    std::vector<int> tops_; // each card's top edge, in order
    // The cards changed since the last layout pass lie in [changedFirst_, changedEnd_); the
    // first card that may have moved is placeFrom_ (Unreachable: none, the layout is current).
    std::size_t changedFirst_ = 0, changedEnd_ = 0;
    std::size_t placeFrom_ = Unreachable;
    // How many measured cards reach each width: the widest without a walk over the sheet.
    std::map<int, std::size_t> reaches_;
    CardArea area_;
    RunningTotals totals_;
    std::vector<char> folded_; // per line: set on a folded zone's line
    int party_ = 0;
};

// How a screen reader names a zone's header: "Crypte, zone : 3 monstres · 450 PX", and ", repliée"
// when it is folded; a card: its title and whether it is ready, then its note.
std::string ZoneHeadingText(const SheetDocument& document, std::size_t zoneLine);
