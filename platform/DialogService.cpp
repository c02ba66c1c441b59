/*
 * Sends each modal box through one replaceable service. The free functions fill a request and pass
 * it to whatever Dialogs() returns at that moment: the installed service, or a built-in one that
 * writes to stderr and declines. The service pointer, the application title and the help file path
 * are shared by the whole program and read at each call, so a change affects only later boxes.
 */
#include "platform/DialogService.h"

#include "platform/Cp1252.h"

#include <cstdio>

namespace platform {

namespace {

// Used while no service is installed (before the application sets one up, or in a program
// without windows): says what was asked on stderr and declines.
class FallbackDialogService : public DialogService {
public:
    ModalResult message(const MessageRequest& request) override
    {
        say("message", request.title + ": " + request.text);
        // The whole mask is compared, so mbOKCancel (1 | 2 = 3) gives Cancel although it contains
        // mbOK.
        return request.buttons == mbOK ? ModalResult::OK : ModalResult::Cancel;
    }
    bool openFile(FileDialogRequest& request) override
    {
        say("open", request.title);
        return false;
    }
    bool saveFile(FileDialogRequest& request) override
    {
        say("save", request.title);
        return false;
    }
    bool inputQuery(const std::string& title, const std::string& prompt, std::string&) override
    {
        say("input", title + ": " + prompt);
        return false;
    }
    void help(const std::string& helpFile, const std::string& context) override
    {
        say("help", helpFile + " #" + context);
    }
    ModalResult showModal(Form&) override
    {
        say("form", "");
        return ModalResult::Cancel;
    }

private:
    static void say(const char* what, const std::string& text)
    {
        std::fprintf(stderr, "[%s] %s\n", what, Cp1252ToUtf8(text).c_str());
    }
};

class SilentProgress : public Progress {
public:
    bool Step(std::size_t, std::size_t) override { return true; }
};

// Not owned: an installed service must outlive its installation. Null selects the fallback.
DialogService* g_service = nullptr;

// Built on the first call, so it is ready even for code that runs during static initialisation
// elsewhere.
std::string& TitleStore()
{
    static std::string title = "Quelor 98";
    return title;
}

std::string& HelpFileStore()
{
    static std::string file;
    return file;
}

} // namespace

std::unique_ptr<Progress> DialogService::progress(const std::string&) { return std::make_unique<SilentProgress>(); }

DialogService& Dialogs()
{
    static FallbackDialogService fallback;
    // Chosen anew on each call; a reference kept across SetDialogs() would still name the earlier
    // service.
    return g_service ? *g_service : fallback;
}

DialogService* SetDialogs(DialogService* service)
{
    // Handing the returned pointer back to SetDialogs() restores the earlier state, the fallback
    // included when it is null.
    DialogService* previous = g_service;
    g_service = service;
    return previous;
}

const std::string& ApplicationTitle() { return TitleStore(); }
void SetApplicationTitle(const std::string& title) { TitleStore() = title; }
const std::string& ApplicationHelpFile() { return HelpFileStore(); }
void SetApplicationHelpFile(const std::string& path) { HelpFileStore() = path; }

std::string TitleOfKind(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return "Avertissement";
    case MsgKind::Error:
        return "Erreur";
    case MsgKind::Information:
        return "Information";
    case MsgKind::Confirmation:
        return "Confirmation";
    case MsgKind::Plain:
        // Leaves the switch for the application title, read now rather than fixed at start-up.
        break;
    }
    return ApplicationTitle();
}

void ShowMessage(const std::string& text)
{
    MessageRequest request;
    request.kind = MsgKind::Plain;
    request.title = ApplicationTitle();
    request.text = text;
    request.buttons = mbOK;
    Dialogs().message(request);
}

ModalResult MessageDlg(const std::string& text, MsgKind kind, unsigned buttons, const std::string& helpContext)
{
    MessageRequest request;
    request.kind = kind;
    request.title = TitleOfKind(kind);
    request.text = text;
    request.buttons = buttons;
    request.helpContext = helpContext;
    return Dialogs().message(request);
}

void ShowHelp(const std::string& context) { Dialogs().help(ApplicationHelpFile(), context); }

} // namespace platform
