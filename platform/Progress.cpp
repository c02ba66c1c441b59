#include "platform/Progress.h"

#include "platform/Cp1252.h"

namespace platform {

ECancelled::ECancelled()
    : Exception(Ansi("Opération annulée"))
{
}

} // namespace platform
