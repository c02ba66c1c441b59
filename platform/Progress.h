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

// Reports a step to progress, when there is one; throws ECancelled when it answers to stop.
inline void Advance(Progress* progress, std::size_t done, std::size_t total)
{
    if (progress && !progress->Step(done, total)) throw ECancelled();
}

} // namespace platform
