#include "sheet/SheetDocument.h"

#include <utility>

const SheetChange& SheetDocument::Apply(SheetChange change)
{
    ApplyChange(lines_, change);
    history_.resize(done_);
    // The file's state was among the changes undone: no undoing reaches it any more.
    if (clean_ != Unreachable && clean_ > done_) clean_ = Unreachable;
    history_.push_back(std::move(change));
    ++done_;
    return history_.back();
}

const SheetChange* SheetDocument::Undo()
{
    if (!CanUndo()) return nullptr;
    const SheetChange& change = history_[done_ - 1];
    RevertChange(lines_, change);
    --done_;
    return &change;
}

const SheetChange* SheetDocument::Redo()
{
    if (!CanRedo()) return nullptr;
    const SheetChange& change = history_[done_];
    ApplyChange(lines_, change);
    ++done_;
    return &change;
}

void SheetDocument::Reset(platform::Lines lines, bool clean)
{
    lines_ = std::move(lines);
    history_.clear();
    done_ = 0;
    clean_ = clean ? 0 : Unreachable;
}
