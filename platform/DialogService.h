#pragma once
// Every modal thing the programs show goes through one service: the real one shows Qt dialogs,
// tests install a scripted one. Texts are Windows-1252 bytes.
#include "platform/Progress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace platform {

class Form; // a modal form (Form.h)

enum class MsgKind { Plain, Warning, Error, Information, Confirmation };

enum MsgButton : unsigned {
    mbOK = 1,
    mbCancel = 2,
    mbYes = 4,
    mbNo = 8,
    mbHelp = 16,
    // Not a button: "&Non" is the default, for a question whose "&Oui" throws something away.
    mbDefaultNo = 32,
    mbYesNoCancel = mbYes | mbNo | mbCancel,
    mbOKCancel = mbOK | mbCancel,
};

// Values as the component library numbers them.
enum class ModalResult : int { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    MsgKind kind = MsgKind::Plain;
    std::string title;
    std::string text;
    unsigned buttons = mbOK;
    std::string helpContext; // shown by the "&Aide" button
};

struct FileFilter {
    std::string description; // "Fichier Monstres (*.mst)"
    std::string pattern; // "*.mst"
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string defaultExt; // without the dot
    std::string fileName; // proposed on entry, chosen on return
    std::string initialDir; // when given and a folder, the dialog starts there (the proposed name's folder otherwise)
    bool createPrompt = false; // ask before a name that does not exist is taken
    bool overwritePrompt = false; // ask before an existing file is replaced
};

// The folder browser while it is open, as its callbacks see it.
class FolderBrowserControl {
public:
    virtual ~FolderBrowserControl() = default;
    // Selects that folder (the browser then reports the selection change).
    virtual void setSelection(const std::string& path) = 0;
    virtual void setStatusText(const std::string& text) = 0;
};

struct FolderBrowserRequest {
    std::string title; // the instruction above the folder tree
    bool showStatus = false; // a status line under the tree
    // Once the browser's window exists.
    std::function<void(FolderBrowserControl&)> onReady;
    // Each time the selection changes, with the selected folder (empty when it has no path).
    std::function<void(FolderBrowserControl&, const std::string& path)> onSelectionChanged;
    std::string path; // the chosen folder on return
};

// The printer set-up dialog: which printer, which paper, which way up.
struct PrinterSetupRequest {
    std::vector<std::string> printers; // the printer names, in the list's order
    int printer = 0; // the current one on entry, the chosen one on return
    std::vector<std::string> papers; // the paper sizes offered, as shown
    int paper = 0; // in and out, like printer
    bool landscape = false; // in and out
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Closing the box without a choice gives Cancel (or OK when it is the only button).
    virtual ModalResult message(const MessageRequest& request) = 0;
    // True when the user confirmed; request.fileName then holds the chosen path.
    virtual bool openFile(FileDialogRequest& request) = 0;
    virtual bool saveFile(FileDialogRequest& request) = 0;
    // The standard one-line input box; value in and out.
    virtual bool inputQuery(const std::string& title, const std::string& prompt, std::string& value) = 0;
    // An input box for a text of several lines (a note): value in and out, its lines separated by
    // "\n". A service without one declines.
    virtual bool textQuery(const std::string& title, const std::string& prompt, std::string& value)
    {
        (void)title, (void)prompt, (void)value;
        return false;
    }
    // An input box that offers a list: index (into items) in and out. A service without one
    // declines, as does any with an empty list.
    virtual bool itemQuery(
        const std::string& title, const std::string& prompt, const std::vector<std::string>& items, int& index)
    {
        (void)title, (void)prompt, (void)items, (void)index;
        return false;
    }
    // Opens the help file at a context string, in a help window.
    virtual void help(const std::string& helpFile, const std::string& context) = 0;
    // Shows a form modally: runs its FormActivate, then waits for its modal result.
    virtual ModalResult showModal(Form& form) = 0;
    // The modal folder browser; true when the user chose a folder (request.path).
    // A service without one declines.
    virtual bool browseFolder(FolderBrowserRequest& request)
    {
        (void)request;
        return false;
    }
    // The printer set-up dialog; true on OK, the request then holding the choice.
    // A service without one declines.
    virtual bool printerSetup(PrinterSetupRequest& request)
    {
        (void)request;
        return false;
    }
    // An installed printer's own options (two-sided, colour, tray, paper) on its device, which
    // keeps them for the job; true on OK. A service without one declines.
    virtual bool printerProperties(const std::string& printer, QPrinter& device)
    {
        (void)printer, (void)device;
        return false;
    }
    // The progress of work that can last, saying what it does ("Tirage des rencontres"); it is
    // shown from the moment the work has lasted half a second to the end of the object's life.
    // A service without a window gives one that never stops the work.
    virtual std::unique_ptr<Progress> progress(const std::string& label);
};

DialogService& Dialogs();
// Installs a service and returns the previous one (not owned).
DialogService* SetDialogs(DialogService* service);

// "Quelor 98": the title of plain boxes and of the uncaught-error box.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);
// Full path of the help file that the help buttons open.
const std::string& ApplicationHelpFile();
void SetApplicationHelpFile(const std::string& path);

// The title a box of that kind carries: "Avertissement", "Erreur", "Information", "Confirmation";
// the application title for a plain box.
std::string TitleOfKind(MsgKind kind);

// A plain box: application title, no icon, one "OK".
void ShowMessage(const std::string& text);
// A box titled by its kind.
ModalResult MessageDlg(const std::string& text, MsgKind kind, unsigned buttons, const std::string& helpContext = {});
// Opens the application help file at a context.
void ShowHelp(const std::string& context);

} // namespace platform
