#pragma once
// Work that can last: it says how far it has gone and learns whether to go on. The cores call it
// without knowing what shows it; the dialog service gives the window's (a box with "Annuler" once
// the work has lasted half a second) or a test's.
#include "platform/Errors.h"

#include <cstddef>

namespace platform {

class Progress {
public:
    virtual ~Progress() = default;
    // done steps of total; false once the user asked to stop. Cheap enough for every step.
    virtual bool Step(std::size_t done, std::size_t total) = 0;
};

// Thrown by work whose progress answered to stop; the caller puts back what it had changed and
// says nothing more.
class ECancelled : public Exception {
public:
    ECancelled();
};

// A stretch of longer work: its share of what it has done is told to the whole as steps
// [from, from + span) of total. Without a whole, it never stops.
class ProgressPart : public Progress {
public:
    ProgressPart(Progress* whole, std::size_t from, std::size_t span, std::size_t total);
    bool Step(std::size_t done, std::size_t total) override;

private:
    Progress* whole_;
    std::size_t from_, span_, total_;
};

// Reports a step to progress, when there is one; throws ECancelled when it answers to stop.
inline void Advance(Progress* progress, std::size_t done, std::size_t total)
{
    if (progress && !progress->Step(done, total)) throw ECancelled();
}

} // namespace platform
