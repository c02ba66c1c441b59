/*
 * Turns an exception that escapes a command into a message box. Guarded catches it,
 * ShowCurrentException rethrows it to learn its type and pick a text, and ShowUncaughtError sends
 * that text to the dialog service. If showing the box throws in turn, the text goes to stderr
 * instead.
 */
#include "platform/ErrorGuard.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Errors.h"

#include <cstdio>
#include <new>

namespace platform {

// The comparison is unsigned so that accented Windows-1252 bytes, negative where char is signed,
// still count as above '.' (46). A final 't' (116) or '?' (63) gains a dot; a final '.' or ')'
// (41) stays as it is.
std::string UncaughtErrorText(const std::string& message)
{
    // An empty message has no last character, so it gets no "." either.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + '.';
    return message;
}

void ShowUncaughtError(const std::string& message)
{
    MessageRequest request;
    request.kind = MsgKind::Error;
    request.title = ApplicationTitle();
    request.text = UncaughtErrorText(message);
    request.buttons = mbOK;
    Dialogs().message(request);
}

void ShowCurrentException()
{
    std::string message;
    // A bare throw with no exception in flight would call std::terminate, so that case is handled
    // first.
    if (!std::current_exception()) {
        message = Ansi("Erreur inconnue");
    } else {
        try {
            // Exception and bad_alloc both derive from std::exception, so their handlers must stay
            // before the general one or they would never be reached.
            throw;
        } catch (const Exception& e) {
            message = e.message();
        } catch (const std::bad_alloc&) {
            message = Ansi("Mémoire insuffisante");
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = Ansi("Erreur inconnue");
        }
    }
    // Showing the error must not raise another one out of the guard.
    try {
        ShowUncaughtError(message);
    } catch (...) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(UncaughtErrorText(message)).c_str());
    }
}

bool Guarded(const std::function<void()>& command)
{
    try {
        // An empty function would throw bad_function_call when called; it is skipped instead and
        // counts as success.
        if (command) command();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace platform
