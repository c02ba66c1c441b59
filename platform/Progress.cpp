/*
 * Scales a part's steps into its stretch of the whole and passes back the whole's answer.
 */
#include "platform/Progress.h"

#include "platform/Cp1252.h"

#include <algorithm>

namespace platform {

ECancelled::ECancelled()
    : Exception(Ansi("Opération annulée"))
{
}

ProgressPart::ProgressPart(Progress* whole, std::size_t from, std::size_t span, std::size_t total)
    : whole_(whole)
    , from_(from)
    , span_(span)
    , total_(total)
{
}

bool ProgressPart::Step(std::size_t done, std::size_t total)
{
    if (!whole_) return true;
    // A done beyond total counts as finished, a zero total as not begun.
    const double share = total ? static_cast<double>(std::min(done, total)) / static_cast<double>(total) : 0.0;
    // With from_ 20 and span_ 30, step 5 of 10 is told as 35.
    return whole_->Step(from_ + static_cast<std::size_t>(share * static_cast<double>(span_)), total_);
}

} // namespace platform
