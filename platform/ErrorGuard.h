#pragma once
// Every command handler runs under this guard: an error that nothing caught ends the command,
// leaves done what was done, and is shown in the uncaught-error box.
#include <exception>
#include <functional>
#include <string>

namespace platform {

// The message as the box shows it: a "." is appended when the last byte is above '.'.
std::string UncaughtErrorText(const std::string& message);
// The box: application title, error icon, one "OK".
void ShowUncaughtError(const std::string& message);
// Shows the error in flight (call inside a catch block).
void ShowCurrentException();

// Runs the command; returns false when it ended on an error (already shown).
bool Guarded(const std::function<void()>& command);

} // namespace platform
