#pragma once
// The dialog service of tests: answers in the order scripted, records what was shown, and
// notes every prompt that the script did not expect (answered with Cancel).
#include "platform/DialogService.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ScriptedDialogService : public DialogService {
public:
    using FormScript = std::function<ModalResult(Form&)>;

    struct Shown {
        std::string what; // "message", "open", "save", "input", "help", "form"
        MsgKind kind = MsgKind::Plain;
        std::string title;
        std::string text; // message text, input prompt, form object name
        unsigned buttons = 0;
        std::string helpContext; // message help context, or help context of "help"
        FileDialogRequest file; // for "open" and "save", as asked
        std::string value; // for "input" and "text", the value offered
        std::vector<std::string> items; // for "item", the list offered
    };

    // The next prompt must be of that kind; its answer.
    ScriptedDialogService& answerMessage(ModalResult answer);
    ScriptedDialogService& answerOpen(std::optional<std::string> fileName); // nullopt: cancelled
    ScriptedDialogService& answerSave(std::optional<std::string> fileName);
    ScriptedDialogService& answerInput(std::optional<std::string> value);
    // A text of several lines ("\n" between them); nullopt: cancelled.
    ScriptedDialogService& answerText(std::optional<std::string> value);
    // The place of the item chosen in the list; nullopt: cancelled.
    ScriptedDialogService& answerItem(std::optional<int> index);
    ScriptedDialogService& answerForm(FormScript script);

    ModalResult message(const MessageRequest& request) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool inputQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    bool textQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    bool itemQuery(const std::string& title, const std::string& prompt, const std::vector<std::string>& items,
        int& index) override;
    void help(const std::string& helpFile, const std::string& context) override;
    ModalResult showModal(Form& form) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<Shown> messages() const; // only the message boxes
    // Prompts nobody scripted, or scripted as another kind.
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    std::size_t pending() const { return steps_.size() + cancels_.size(); }
    void clear();

    // Called on each unexpected prompt (tests route it to their failure report).
    std::function<void(const std::string&)> onUnexpected;

private:
    struct Step {
        std::string what;
        ModalResult answer = ModalResult::None;
        std::optional<std::string> value;
        std::optional<int> index;
        FormScript script;
    };
    std::optional<Step> take(const std::string& what, const std::string& description);

    std::deque<Step> steps_;
    std::vector<Shown> shown_;
    std::vector<std::string> unexpected_;

    // ---- Folder browser: steps of the kind "folder" ----
public:
    // The browser a "folder" step drives: what the program set in it, and the user's moves.
    class Browser : public FolderBrowserControl {
    public:
        explicit Browser(FolderBrowserRequest& request)
            : request_(request)
        {
        }
        // As in the real browser, selecting reports the selection change.
        void setSelection(const std::string& path) override;
        void setStatusText(const std::string& text) override { statusText = text; }
        // The user clicks on a folder (empty: on an item that is not a file-system folder).
        void select(const std::string& path);

        std::string selection;
        std::string statusText;

    private:
        FolderBrowserRequest& request_;
    };
    // Runs once the browser is ready (its ready callback has run); returns the chosen folder,
    // or nullopt when the user cancels.
    using FolderScript = std::function<std::optional<std::string>(Browser&)>;

    ScriptedDialogService& answerFolder(FolderScript script);
    ScriptedDialogService& answerFolder(std::optional<std::string> path); // chooses it at once
    bool browseFolder(FolderBrowserRequest& request) override;

private:
    std::map<unsigned, FolderScript> folderScripts_; // by the number kept in the step's value
    unsigned nextFolderScript_ = 0;

    // ---- Printer set-up: steps of the kind "printer setup" ----
public:
    // Receives the request as the program made it, may change it, and returns true for OK.
    using PrinterSetupScript = std::function<bool(PrinterSetupRequest&)>;
    ScriptedDialogService& answerPrinterSetup(PrinterSetupScript script);
    bool printerSetup(PrinterSetupRequest& request) override;

private:
    std::map<unsigned, PrinterSetupScript> printerSetupScripts_;
    unsigned nextPrinterSetupScript_ = 0;

    // ---- An installed printer's own options: steps of the kind "printer properties" ----
public:
    // Receives the printer's device, may set options on it, and returns true for OK.
    using PrinterPropertiesScript = std::function<bool(QPrinter&)>;
    ScriptedDialogService& answerPrinterProperties(PrinterPropertiesScript script);
    bool printerProperties(const std::string& printer, QPrinter& device) override;

private:
    std::map<unsigned, PrinterPropertiesScript> printerPropertiesScripts_;
    unsigned nextPrinterPropertiesScript_ = 0;

    // ---- Progress: opened without a question, so not a step of the script ----
public:
    // The user presses "Annuler" in the next progress opened with that label, at its report of
    // step `atStep` (0: its first report).
    ScriptedDialogService& cancelProgress(const std::string& label, std::size_t atStep = 0);
    // The labels of the progresses opened, in order.
    const std::vector<std::string>& progresses() const { return progresses_; }
    std::unique_ptr<Progress> progress(const std::string& label) override;

private:
    std::deque<std::pair<std::string, std::size_t>> cancels_;
    std::vector<std::string> progresses_;
};

} // namespace platform
