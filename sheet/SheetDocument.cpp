/*
 * Keeps a sheet's lines, its history and its cards' geometry in step. A change goes through
 * Forward or Backward, where each run replaced in the lines is followed at once by Splice, which
 * shifts the per-line vectors and notes what must be measured or placed again. LayOut later does
 * that work and makes the layout current. Until then CardAt finds nothing and SavedLines gives the
 * lines as they are.
 */
#include "sheet/SheetDocument.h"

#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <utility>

void SheetDocument::Forward(const SheetChange& change)
{
    // Each run needs its Splice before the next one: Splice reads lines_ as this run left them,
    // and the next run's position counts from there.
    ReplaceRun(lines_, change.at, change.removed, change.inserted);
    Splice(change.at, change.removed.size(), change.inserted.size());
    for (const SheetSplice& splice : change.then) {
        ReplaceRun(lines_, splice.at, splice.removed, splice.inserted);
        Splice(splice.at, splice.removed.size(), splice.inserted.size());
    }
}

void SheetDocument::Backward(const SheetChange& change)
{
    for (auto splice = change.then.rbegin(); splice != change.then.rend(); ++splice) {
        ReplaceRun(lines_, splice->at, splice->inserted, splice->removed);
        Splice(splice->at, splice->inserted.size(), splice->removed.size());
    }
    ReplaceRun(lines_, change.at, change.inserted, change.removed);
    Splice(change.at, change.inserted.size(), change.removed.size());
}

const SheetChange& SheetDocument::Apply(SheetChange change)
{
    // Done before the history is cut: if the first run lies outside the sheet this throws, and the
    // undone changes are still there to redo.
    Forward(change);
    history_.resize(done_);
    // The file's state was among the changes undone: no undoing reaches it any more.
    if (clean_ != Unreachable && clean_ > done_) clean_ = Unreachable;
    history_.push_back(std::move(change));
    ++done_;
    return history_.back();
}

// The pointer looks into history_, so it holds only until the next Apply or Reset.
const SheetChange* SheetDocument::Undo()
{
    if (!CanUndo()) return nullptr;
    const SheetChange& change = history_[done_ - 1];
    Backward(change);
    --done_;
    return &change;
}

const SheetChange* SheetDocument::Redo()
{
    if (!CanRedo()) return nullptr;
    const SheetChange& change = history_[done_];
    Forward(change);
    ++done_;
    return &change;
}

void SheetDocument::Reset(platform::Lines lines, bool clean)
{
    lines_ = std::move(lines);
    history_.clear();
    done_ = 0;
    // Unreachable equals no count of changes, so Modified stays true until MarkClean.
    clean_ = clean ? 0 : Unreachable;
    cards_.assign(lines_.size(), CardGeometry{});
    measured_.assign(lines_.size(), false);
    tops_.assign(lines_.size(), 0);
    folded_.assign(lines_.size(), false);
    totals_.Reset(lines_);
    party_ = PartySize(lines_);
    reaches_.clear();
    // The whole sheet counts as changed, and placeFrom_ at 0 makes the layout out of date even
    // when there are no lines.
    changedFirst_ = 0;
    changedEnd_ = lines_.size();
    placeFrom_ = 0;
}

// Runs when lines_ already holds the new run but the per-line vectors and the totals still
// describe the old one. The folding of the lines after the run is therefore read first, while zone
// lines and folded_ still agree on the old numbering.
void SheetDocument::Splice(std::size_t at, std::size_t removed, std::size_t inserted)
{
    // Whether the lines after the run were folded away: their zone may change with it.
    const std::size_t tailZoneBefore = ZoneOf(totals_.ZoneLines(), at + removed);
    const bool tailFoldedBefore = tailZoneBefore != NoLine && Folded(tailZoneBefore);
    totals_.Splice(lines_, at, removed, inserted);
    for (std::size_t k = at; k < at + removed; ++k)
        if (measured_[k]) {
            // Must come before the geometry is erased, since the card's reach is the key to its
            // count. An entry at zero is removed so that the last key of the map is the widest
            // card still measured.
            const auto reach = reaches_.find(cards_[k].reach);
            if (--reach->second == 0) reaches_.erase(reach);
        }
    const auto first = static_cast<std::ptrdiff_t>(at);
    const auto gone = static_cast<std::ptrdiff_t>(removed);
    if (removed == inserted) {
        std::fill_n(measured_.begin() + first, inserted, false);
    } else {
        cards_.erase(cards_.begin() + first, cards_.begin() + first + gone);
        cards_.insert(cards_.begin() + first, inserted, CardGeometry{});
        measured_.erase(measured_.begin() + first, measured_.begin() + first + gone);
        measured_.insert(measured_.begin() + first, inserted, false);
        tops_.erase(tops_.begin() + first, tops_.begin() + first + gone);
        tops_.insert(tops_.begin() + first, inserted, 0);
        folded_.erase(folded_.begin() + first, folded_.begin() + first + gone);
        folded_.insert(folded_.begin() + first, inserted, false);
    }
    // A zone's line edited in place (renamed, its note changed) stays folded; any other run comes
    // unfolded.
    const bool edited = removed == 1 && inserted == 1 && RecordView(lines_[at]).IsZone();
    if (removed == inserted && !edited) std::fill_n(folded_.begin() + first, inserted, false);
    // The changed cards of an earlier change follow the cards they sit among.
    const auto follow = [&](std::size_t k) {
        if (k >= at + removed) return k - removed + inserted;
        return std::min(k, at);
    };
    // An empty range has no position: its 0 taken as a line would stretch the new range back to
    // the top of the sheet.
    if (changedFirst_ == changedEnd_) {
        changedFirst_ = at;
        changedEnd_ = at + inserted;
    } else {
        changedFirst_ = std::min(follow(changedFirst_), at);
        changedEnd_ = std::max(follow(changedEnd_), at + inserted);
    }
    placeFrom_ = std::min(placeFrom_ == Unreachable ? at : follow(placeFrom_), at);

    // Lines whose look depends on the run: the night line of the line after it, the totals of the
    // zones around it, and the cards after it when their zone's folding is not what it was.
    const std::size_t end = at + inserted;
    if (end < lines_.size()) Touch(end);
    const ZoneLines& zones = totals_.ZoneLines();
    // On a sheet just emptied, size() - 1 wraps to the largest value and min gives `at`; the test
    // on k then rejects it.
    for (const std::size_t k : {at == 0 ? NoLine : at - 1, std::min(at, lines_.size() - 1)})
        if (k < lines_.size() && ZoneOf(zones, k) != NoLine) Touch(ZoneOf(zones, k));
    const std::size_t tailZone = ZoneOf(zones, end);
    // Deleting a folded zone's line, for instance, puts its cards under the zone before; if that
    // one is unfolded they need their height back. The lines concerned run to the next zone line,
    // or to the end of the sheet.
    if ((tailZone != NoLine && Folded(tailZone)) != tailFoldedBefore) {
        const auto next = std::lower_bound(zones.begin(), zones.end(), end);
        const std::size_t tail = next == zones.end() ? lines_.size() : *next;
        for (std::size_t k = end; k < tail; ++k) Touch(k);
    }
    if (const int party = PartySize(lines_); party != party_) {
        party_ = party;
        for (const std::size_t zone : zones) Touch(zone);
    }
}

// Widening the range to reach k may take in lines that are still measured; LayOut steps over
// those. The reach is uncounted only for a measured card, so touching a line twice does not count
// it down twice.
void SheetDocument::Touch(std::size_t k)
{
    if (measured_[k]) {
        const auto reach = reaches_.find(cards_[k].reach);
        if (--reach->second == 0) reaches_.erase(reach);
        measured_[k] = false;
    }
    if (changedFirst_ == changedEnd_) {
        changedFirst_ = k;
        changedEnd_ = k + 1;
    } else {
        changedFirst_ = std::min(changedFirst_, k);
        changedEnd_ = std::max(changedEnd_, k + 1);
    }
    placeFrom_ = placeFrom_ == Unreachable ? k : std::min(placeFrom_, k);
}

void SheetDocument::SetFolded(std::size_t zoneLine, bool folded)
{
    if (zoneLine >= lines_.size() || !RecordView(lines_[zoneLine]).IsZone() || Folded(zoneLine) == folded) return;
    // The zone's own line is touched along with its cards, as its look changes too. The new flag
    // reaches the measuring through Looks().
    folded_[zoneLine] = folded;
    const std::size_t end = ZoneEnd(Zones(), lines_.size(), zoneLine);
    for (std::size_t k = zoneLine; k < end; ++k) Touch(k);
}

bool SheetDocument::Shown(std::size_t i) const
{
    if (i >= lines_.size()) return false;
    const RecordView line(lines_[i]);
    if (line.IsParty()) return false;
    if (line.IsZone()) return true;
    const std::size_t zone = ZoneOf(Zones(), i);
    // Cards above the first zone have no zone to fold them, so they show.
    return zone == NoLine || !Folded(zone);
}

CardArea SheetDocument::LayOut(platform::Canvas& canvas)
{
    // Runs of cards not measured, each measured in one pass.
    for (std::size_t k = changedFirst_; k < changedEnd_;) {
        if (measured_[k]) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < changedEnd_ && !measured_[end]) ++end;
        const std::vector<CardGeometry> run = MeasureLines(canvas, lines_, k, end - k, Looks());
        for (std::size_t n = 0; n < run.size(); ++n) {
            cards_[k + n] = run[n];
            measured_[k + n] = true;
            ++reaches_[run[n].reach];
        }
        k = end;
    }
    // Kept aside because the range is emptied here, while the placing below must not stop before
    // its end.
    const std::size_t changedEnd = changedEnd_;
    changedFirst_ = changedEnd_ = 0;
    if (placeFrom_ != Unreachable) {
        // Only the cards from the first one changed move, and only until one is where it was:
        // the cards after it are then where they were too.
        int y = placeFrom_ == 0 ? 0 : tops_[placeFrom_ - 1] + cards_[placeFrom_ - 1].height;
        for (std::size_t k = placeFrom_; k < lines_.size(); ++k) {
            // If card 2 is edited and keeps its height, card 3 is found at its old top and the
            // loop ends there; if it grows from 40 to 60, the cards below move down by 20.
            if (k >= changedEnd && tops_[k] == y) break;
            tops_[k] = y;
            y += cards_[k].height;
        }
        placeFrom_ = Unreachable;
    }
    area_.height = lines_.empty() ? 0 : tops_.back() + cards_.back().height;
    // The left edge of a default card's title box is added as an equal margin on the right of the
    // widest card.
    area_.horizontalRange = (reaches_.empty() ? 0 : reaches_.rbegin()->first) + CardTitleBox(CardGeometry{}, 0).left;
    return area_;
}

int SheetDocument::CardAt(int x, int y) const
{
    if (!LaidOut() || lines_.empty())
        return -1; // The last card whose top is above the point: only its title box can hold it.
    // Gives the first card whose top is below the point. Cards of no height share their top with
    // the next one, so the walk back may pass several before it finds a box.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    for (auto it = after; it != tops_.begin();) {
        --it;
        const std::size_t i = static_cast<std::size_t>(it - tops_.begin());
        const TitleBox box = Box(i);
        if (IsInsideRect(x, y, box.left, box.top, box.right, box.bottom)) return static_cast<int>(i);
        // A card that ends above the point: the cards above it end higher still.
        if (tops_[i] + std::max(cards_[i].height, cards_[i].titleHeight) <= y) break;
    }
    return -1;
}

platform::Lines SheetDocument::SavedLines() const
{
    if (!LaidOut()) return lines_;
    platform::Lines saved;
    saved.reserve(lines_.size());
    for (std::size_t k = 0; k < lines_.size(); ++k) saved.push_back(WithTitleBox(lines_[k], Box(k)));
    return saved;
}

std::string ZoneHeadingText(const SheetDocument& document, std::size_t zoneLine)
{
    const RecordView line(document.Line(zoneLine));
    std::string text
        = std::string(line.Name()) + ", zone : " + ZoneTotalsText(document.Totals().Zone(zoneLine), document.Party());
    if (document.Folded(zoneLine)) text += platform::Ansi(", repliée");
    return text;
}
