/*
 * Stands in for the dialogs of the program, so that a test answers them from a script prepared
 * beforehand. The answer calls append steps to one queue, and a prompt first records what it was
 * asked to show, then takes the front step if that is of its own kind. A prompt that finds no such
 * step behaves as if the user had cancelled. Folder and printer scripts wait in maps under a
 * number, which their step carries as text. Help and progress stay outside the queue: help is just
 * recorded, and a progress is matched to its cancellation by label.
 */
#include "tests/support/ScriptedDialogService.h"

#include "platform/Cp1252.h"
#include "platform/Form.h"

#include <algorithm>

namespace platform {

// Returns the service, so calls can be chained; the order they are written in is the order the
// prompts must come in.
ScriptedDialogService& ScriptedDialogService::answerMessage(ModalResult answer)
{
    Step step;
    step.what = "message";
    step.answer = answer;
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerOpen(std::optional<std::string> fileName)
{
    Step step;
    step.what = "open";
    step.value = std::move(fileName);
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerSave(std::optional<std::string> fileName)
{
    Step step;
    step.what = "save";
    step.value = std::move(fileName);
    steps_.push_back(std::move(step));
    return *this;
}

// An empty string is an answer like another and confirms the dialog; nullopt is the cancelled one.
ScriptedDialogService& ScriptedDialogService::answerInput(std::optional<std::string> value)
{
    Step step;
    step.what = "input";
    step.value = std::move(value);
    steps_.push_back(std::move(step));
    return *this;
}

// A kind apart from "input": a step queued here does not answer inputQuery, nor the reverse.
ScriptedDialogService& ScriptedDialogService::answerText(std::optional<std::string> value)
{
    Step step;
    step.what = "text";
    step.value = std::move(value);
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerItem(std::optional<int> index)
{
    Step step;
    step.what = "item";
    step.index = index;
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerForm(FormScript script)
{
    Step step;
    step.what = "form";
    step.script = std::move(script);
    steps_.push_back(std::move(step));
    return *this;
}

// The next step when it is of that kind. Otherwise the prompt is noted as unexpected and the
// script is left as it was, so that the prompt it waits for can still come.
std::optional<ScriptedDialogService::Step> ScriptedDialogService::take(
    const std::string& what, const std::string& description)
{
    // Only the front step is compared, never a later one. With "input" then "message" queued, a
    // message that comes first is noted as "message (...), script waits for input", and both steps
    // remain.
    if (!steps_.empty() && steps_.front().what == what) {
        Step step = std::move(steps_.front());
        // The step leaves the queue before its answer is used, so a script run from it can raise
        // prompts of its own, which take the steps that follow.
        steps_.pop_front();
        return step;
    }
    // The description comes in Cp1252 and is converted for the note; the kinds are plain ASCII and
    // need no conversion.
    std::string note = what + " (" + Cp1252ToUtf8(description) + ")";
    if (!steps_.empty())
        note += ", script waits for " + steps_.front().what;
    else
        note += ", script is empty";
    unexpected_.push_back(note);
    if (onUnexpected) onUnexpected(note);
    return std::nullopt;
}

ModalResult ScriptedDialogService::message(const MessageRequest& request)
{
    Shown s;
    s.what = "message";
    s.kind = request.kind;
    s.title = request.title;
    s.text = request.text;
    s.buttons = request.buttons;
    s.helpContext = request.helpContext;
    // Recorded before the step is taken, so a prompt that the script did not expect is still found
    // among those shown.
    shown_.push_back(s);
    auto step = take("message", request.title + ": " + request.text);
    return step ? step->answer : ModalResult::Cancel;
}

bool ScriptedDialogService::openFile(FileDialogRequest& request)
{
    Shown s;
    s.what = "open";
    s.title = request.title;
    s.text = request.fileName;
    // Kept before the answer overwrites request.fileName, so the record holds the name the program
    // offered, not the one chosen.
    s.file = request;
    shown_.push_back(s);
    auto step = take("open", request.title);
    // A step holding nullopt is used up and cancels; a missing step cancels too, but is noted by
    // take(). In both cases the request keeps its file name.
    if (!step || !step->value) return false;
    request.fileName = *step->value;
    return true;
}

bool ScriptedDialogService::saveFile(FileDialogRequest& request)
{
    Shown s;
    s.what = "save";
    s.title = request.title;
    s.text = request.fileName;
    s.file = request;
    shown_.push_back(s);
    auto step = take("save", request.title);
    if (!step || !step->value) return false;
    request.fileName = *step->value;
    return true;
}

bool ScriptedDialogService::inputQuery(const std::string& title, const std::string& prompt, std::string& value)
{
    Shown s;
    s.what = "input";
    s.title = title;
    s.text = prompt;
    // The value offered, read before the answer replaces it: a prompt opened on "4" and answered
    // with "" records "4".
    s.value = value;
    shown_.push_back(s);
    auto step = take("input", title + ": " + prompt);
    if (!step || !step->value) return false;
    value = *step->value;
    return true;
}

bool ScriptedDialogService::textQuery(const std::string& title, const std::string& prompt, std::string& value)
{
    Shown s;
    s.what = "text";
    s.title = title;
    s.text = prompt;
    s.value = value;
    shown_.push_back(s);
    auto step = take("text", title + ": " + prompt);
    if (!step || !step->value) return false;
    value = *step->value;
    return true;
}

bool ScriptedDialogService::itemQuery(
    const std::string& title, const std::string& prompt, const std::vector<std::string>& items, int& index)
{
    Shown s;
    s.what = "item";
    s.title = title;
    s.text = prompt;
    s.items = items;
    shown_.push_back(s);
    auto step = take("item", title + ": " + prompt);
    // An index outside the list counts as a cancel, though its step is spent. With two items, 1
    // picks the second, while 2 or -1 returns false and leaves index as it was.
    if (!step || !step->index || *step->index < 0 || *step->index >= static_cast<int>(items.size())) return false;
    index = *step->index;
    return true;
}

void ScriptedDialogService::help(const std::string& helpFile, const std::string& context)
{
    Shown s;
    s.what = "help";
    s.text = helpFile;
    s.helpContext = context;
    shown_.push_back(s);
}

ModalResult ScriptedDialogService::showModal(Form& form)
{
    Shown s;
    s.what = "form";
    s.text = form.objectName().toStdString();
    shown_.push_back(s);
    auto step = take("form", s.text);
    if (!step) return ModalResult::Cancel;
    // Activated before the script runs, so the script finds the form in the state its activation
    // gives it. Without a step the form is not activated.
    form.FormActivate();
    return step->script ? step->script(form) : ModalResult::Cancel;
}

// Picks the messages out of everything shown, in order, those answered by no step included.
std::vector<ScriptedDialogService::Shown> ScriptedDialogService::messages() const
{
    std::vector<Shown> result;
    for (const auto& s : shown_)
        if (s.what == "message") result.push_back(s);
    return result;
}

// The counters that number the folder and printer scripts are not reset, so a script queued
// afterwards still gets a fresh number.
void ScriptedDialogService::clear()
{
    steps_.clear();
    shown_.clear();
    unexpected_.clear();
    cancels_.clear();
    progresses_.clear();
}

} // namespace platform

// ---- Folder browser: steps of the kind "folder" ----

#include <string>

namespace platform {

// Goes through select, so a selection made by the program notifies it just as one made by the
// script does.
void ScriptedDialogService::Browser::setSelection(const std::string& path) { select(path); }

void ScriptedDialogService::Browser::select(const std::string& path)
{
    // Set before the callback, which can then read the new selection from the browser. The
    // callback runs even if the path has not changed.
    selection = path;
    if (request_.onSelectionChanged) request_.onSelectionChanged(*this, path);
}

// The script is stored under a number and the step carries that number in its value, which
// browseFolder reads back to find it.
ScriptedDialogService& ScriptedDialogService::answerFolder(FolderScript script)
{
    const unsigned number = nextFolderScript_++;
    folderScripts_[number] = std::move(script);
    Step step;
    step.what = "folder";
    step.value = std::to_string(number);
    steps_.push_back(std::move(step));
    return *this;
}

// The script made here ignores the browser and its selection; nullopt closes the dialog without a
// choice.
ScriptedDialogService& ScriptedDialogService::answerFolder(std::optional<std::string> path)
{
    return answerFolder([path](Browser&) { return path; });
}

bool ScriptedDialogService::browseFolder(FolderBrowserRequest& request)
{
    Shown s;
    s.what = "folder";
    s.title = request.title;
    shown_.push_back(s);
    // The index is kept because onReady or the script may raise other prompts, after which the
    // last entry is no longer this one.
    const std::size_t shownAt = shown_.size() - 1;
    auto step = take("folder", request.title);
    if (!step || !step->value) return false;
    auto found = folderScripts_.find(static_cast<unsigned>(std::stoul(*step->value)));
    if (found == folderScripts_.end()) return false;
    // Moved out and erased before it runs: a script serves one dialog, and may itself queue
    // another.
    FolderScript script = std::move(found->second);
    folderScripts_.erase(found);

    Browser browser(request);
    // Comes before the script, which therefore starts from whatever selection the program made on
    // opening.
    if (request.onReady) request.onReady(browser);
    std::optional<std::string> chosen = script ? script(browser) : std::nullopt;
    if (!chosen) return false;
    // What the script returns is the path chosen, whatever browser.selection holds. The text of
    // the record stays empty when the dialog is cancelled.
    shown_[shownAt].text = *chosen;
    request.path = *chosen;
    return true;
}

} // namespace platform

// ---- Printer set-up: steps of the kind "printer setup" ----

namespace platform {

ScriptedDialogService& ScriptedDialogService::answerPrinterSetup(PrinterSetupScript script)
{
    const unsigned number = nextPrinterSetupScript_++;
    printerSetupScripts_[number] = std::move(script);
    Step step;
    step.what = "printer setup";
    step.value = std::to_string(number);
    steps_.push_back(std::move(step));
    return *this;
}

// Shown with the printer the dialog opened on as its text.
bool ScriptedDialogService::printerSetup(PrinterSetupRequest& request)
{
    Shown s;
    s.what = "printer setup";
    // A printer index outside the list, such as -1, leaves the text empty instead of reading past
    // the names.
    if (request.printer >= 0 && request.printer < static_cast<int>(request.printers.size()))
        s.text = request.printers[static_cast<std::size_t>(request.printer)];
    shown_.push_back(s);
    auto step = take("printer setup", s.text);
    if (!step || !step->value) return false;
    auto found = printerSetupScripts_.find(static_cast<unsigned>(std::stoul(*step->value)));
    if (found == printerSetupScripts_.end()) return false;
    PrinterSetupScript script = std::move(found->second);
    printerSetupScripts_.erase(found);
    // The script writes its choices straight into the request and its result is the dialog's; an
    // empty script cancels.
    return script && script(request);
}

// Numbered apart from the set-up scripts. Equal numbers do not clash, since the kind of the step
// decides which map is searched.
ScriptedDialogService& ScriptedDialogService::answerPrinterProperties(PrinterPropertiesScript script)
{
    const unsigned number = nextPrinterPropertiesScript_++;
    printerPropertiesScripts_[number] = std::move(script);
    Step step;
    step.what = "printer properties";
    step.value = std::to_string(number);
    steps_.push_back(std::move(step));
    return *this;
}

// Shown with the printer's name as its text.
bool ScriptedDialogService::printerProperties(const std::string& printer, QPrinter& device)
{
    Shown s;
    s.what = "printer properties";
    s.text = printer;
    shown_.push_back(s);
    auto step = take("printer properties", s.text);
    if (!step || !step->value) return false;
    auto found = printerPropertiesScripts_.find(static_cast<unsigned>(std::stoul(*step->value)));
    if (found == printerPropertiesScripts_.end()) return false;
    PrinterPropertiesScript script = std::move(found->second);
    printerPropertiesScripts_.erase(found);
    return script && script(device);
}

} // namespace platform

// ---- Progress ----

namespace platform {

namespace {

// Once cancelled it stays so. With cancelAt 3, Step(2) returns true, Step(3) false, and a later
// Step(1) still false.
class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(std::optional<std::size_t> cancelAt)
        : cancelAt_(cancelAt)
    {
    }
    bool Step(std::size_t done, std::size_t) override
    {
        // At or beyond, not equal, because the work may report in strides and jump over the exact
        // step.
        if (cancelAt_ && done >= *cancelAt_) cancelled_ = true;
        return !cancelled_;
    }

private:
    std::optional<std::size_t> cancelAt_;
    bool cancelled_ = false;
};

} // namespace

ScriptedDialogService& ScriptedDialogService::cancelProgress(const std::string& label, std::size_t atStep)
{
    cancels_.emplace_back(label, atStep);
    return *this;
}

std::unique_ptr<Progress> ScriptedDialogService::progress(const std::string& label)
{
    progresses_.push_back(label);
    std::optional<std::size_t> cancelAt;
    // The first entry with this label is used and then erased, so it stops one progress. With the
    // same label queued at 2 and at 5, the first such progress stops at 2, the second at 5 and a
    // third runs to its end.
    const auto cancel = std::find_if(cancels_.begin(), cancels_.end(), [&](const auto& c) { return c.first == label; });
    if (cancel != cancels_.end()) {
        cancelAt = cancel->second;
        cancels_.erase(cancel);
    }
    return std::make_unique<ScriptedProgress>(cancelAt);
}

} // namespace platform
