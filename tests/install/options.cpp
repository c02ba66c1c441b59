// The options form, TPathDialog over the scripted browser, and the real folder browser.
#include "install/PathDialog.h"
#include "install/UnitOptions.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FolderBrowser.h"
#include "platform/Text.h"

#include "tests/install/InstallTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeView>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::ModalResult;
using platform::ScriptedDialogService;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

// Drives the installer's options form and its folder choice at three levels: the form, TPathDialog
// over a scripted browser, and the real FolderBrowser. A chosen folder comes back through
// TPathDialog to the form, which puts the program's folder name behind it, while the status line
// follows each selection in the same way. Scripted answers are queued before the call that opens a
// dialog. Texts are compared in Windows-1252, hence Ansi around the accented ones.
const std::string Complete = Ansi("Installation de tous les fichiers nécessaires au programme, ainsi que les exemples");
const std::string Minimal = Ansi("Installation des fichiers nécessaires au programme, sans les exemples");

TEST(FormOptions, DesignAndTypeSwitching)
{
    TFormOptions o;
    EXPECT_EQ(platform::FromQ(o.windowTitle()), "Options d'installation du programme");
    EXPECT_TRUE(o.isComplete());
    EXPECT_EQ(o.statusText(), Complete);
    EXPECT_TRUE(o.ButtonInstaller->isDefault());
    EXPECT_EQ(o.PathDialog->Title, Ansi("Sélectionnez le répertoire d'installation"));
    EXPECT_TRUE(o.PathDialog->ShowStatus);

    o.RadioButtonMinimale->click();
    EXPECT_FALSE(o.isComplete());
    EXPECT_EQ(o.statusText(), Minimal);
    o.RadioButtonComplete->click();
    EXPECT_TRUE(o.isComplete());
    EXPECT_EQ(o.statusText(), Complete);
    // Set by code and not by a click, the choice must still update the status text. It stays on
    // minimal for the rest of the test.
    o.setItemIndex(1);
    EXPECT_EQ(o.statusText(), Minimal);

    o.ProgramName = "Quelor 98";
    o.setDirectory("/home/u/Quelor 98");
    ScriptedDialogs dialogs;
    // The title had no program name when read above; inside ShowModal it ends with ProgramName.
    // The text typed here is no folder path, yet the button answers OK and directory() returns it
    // unchanged.
    dialogs->answerForm([](platform::Form& f) {
        auto& form = static_cast<TFormOptions&>(f);
        EXPECT_EQ(platform::FromQ(form.windowTitle()), "Options d'installation du programme Quelor 98");
        form.EditRepertoire->setText(QStringLiteral("n'importe quoi"));
        form.ButtonInstaller->click();
        return form.modalResult();
    });
    EXPECT_EQ(o.ShowModal(), ModalResult::OK);
    EXPECT_EQ(o.directory(), "n'importe quoi");
    EXPECT_FALSE(o.isComplete());
}

// "Choisir..." through the scripted browser: what it was opened with, the status line that
// follows the selection, and what the edit receives.
TEST(FormOptions, ChoosingAFolderPutsTheProgramFolderInsideIt)
{
    struct Case {
        const char* chosen; // nullopt: cancelled
        bool cancel;
        const char* edit;
    };
    // The root must not give "//Quelor 98". The cancelled case keeps the final slash in the edit,
    // although the browser was opened on the path without it.
    const Case cases[] = {
        {"/home/u/Jeux", false, "/home/u/Jeux/Quelor 98"},
        {"/", false, "/Quelor 98"},
        {"", true, "/home/u/Quelor 98/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TFormOptions o;
        o.ProgramName = "Quelor 98";
        o.setDirectory("/home/u/Quelor 98/");
        ScriptedDialogs dialogs;
        dialogs->answerFolder([&](ScriptedDialogService::Browser& b) -> std::optional<std::string> {
            EXPECT_EQ(b.selection, "/home/u/Quelor 98") << "one trailing separator dropped";
            // The program's name is added to whatever is selected, even when the path already ends
            // with it.
            EXPECT_EQ(b.statusText, "/home/u/Quelor 98/Quelor 98");
            b.select("/home/u/Jeux");
            EXPECT_EQ(b.statusText, "/home/u/Jeux/Quelor 98");
            b.select("/");
            EXPECT_EQ(b.statusText, "/Quelor 98");
            b.select(""); // an item that is no folder
            EXPECT_EQ(b.statusText, "");
            if (c.cancel) return std::nullopt;
            // The edit is filled from this returned path, not from the last selection, which was
            // the empty one.
            return std::string(c.chosen);
        });
        o.ButtonChoisir->click();
        EXPECT_EQ(platform::FromQ(o.EditRepertoire->text()), c.edit);
        ASSERT_EQ(dialogs->shown().size(), 1u);
        EXPECT_EQ(dialogs->shown()[0].what, "folder");
        EXPECT_EQ(dialogs->shown()[0].title, Ansi("Sélectionnez le répertoire d'installation"));
    }
}

TEST(PathDialog, PropertiesAndEvents)
{
    QWidget owner;
    TPathDialog dialog(&owner);
    dialog.setDirectory("/opt/jeux/");
    EXPECT_EQ(dialog.Directory(), "/opt/jeux");
    dialog.setDirectory("/");
    EXPECT_EQ(dialog.Directory(), "/") << "the root is no trailing separator";
    dialog.setDirectory("");
    dialog.setStatusText("avant");

    int shown = 0;
    std::vector<std::string> selected;
    dialog.OnShow = [&](TPathDialog* sender) {
        EXPECT_EQ(sender, &dialog);
        EXPECT_TRUE(sender->isOpen());
        ++shown;
    };
    dialog.OnSelect = [&](TPathDialog*, const std::string& path) {
        selected.push_back(path);
        if (path == "/bad") throw platform::Exception(Ansi("Dossier refusé"));
    };

    ScriptedDialogs dialogs;
    // Selecting "/bad" makes OnSelect throw: the error takes the queued message answer and the
    // browser goes on. While it is open, setDirectory moves the selection and fires OnSelect, so
    // "/srv" is recorded once; returning it adds no event.
    dialogs->answerFolder([&](ScriptedDialogService::Browser& b) -> std::optional<std::string> {
        EXPECT_EQ(b.selection, "") << "an empty directory selects nothing";
        EXPECT_EQ(b.statusText, "") << "no status line: the text is kept, not shown";
        b.select("/bad"); // the error is shown and the browser stays
        dialog.setDirectory("/srv");
        EXPECT_EQ(b.selection, "/srv");
        return std::string("/srv");
    });
    dialogs->answerMessage(ModalResult::OK);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(dialog.Directory(), "/srv");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(selected, (std::vector<std::string>{"/bad", "/srv"}));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Plain);
    EXPECT_EQ(dialogs->messages()[0].text, Ansi("Dossier refusé"));

    // Closed, the setters only store.
    dialog.setStatusText(Ansi("après"));
    EXPECT_EQ(dialog.StatusText(), Ansi("après"));
}

TEST(PathDialog, WithoutAWindowAsOwnerNothingIsShown)
{
    // A plain QObject is no widget, so there is no window to open the browser over, and Execute
    // returns false.
    QObject owner;
    TPathDialog dialog(&owner);
    ScriptedDialogs dialogs;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(PathDialog, CancelledOrFolderlessChoiceKeepsTheDirectory)
{
    QWidget owner;
    TPathDialog dialog(&owner);
    dialog.setDirectory("/opt");
    ScriptedDialogs dialogs;
    // nullopt is a cancelled browser, the empty string an accepted item that is no folder. Both
    // give false.
    dialogs->answerFolder(std::nullopt).answerFolder(std::string());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Directory(), "/opt");
}

// ---- The real browser ----

TEST(FolderBrowser, FollowsTheSelectionAndShowsTheStatus)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/Jeux/Anciens");
    platform::FolderBrowserRequest request;
    request.title = Ansi("Sélectionnez le répertoire d'installation");
    request.showStatus = true;
    int ready = 0;
    std::vector<std::string> paths;
    // The callbacks capture these locals by reference, so the locals are declared before the
    // browser and outlive it.
    request.onReady = [&](platform::FolderBrowserControl& control) {
        ++ready;
        control.setSelection(dir.path() + "/Jeux");
    };
    request.onSelectionChanged = [&](platform::FolderBrowserControl& control, const std::string& path) {
        paths.push_back(path);
        control.setStatusText(path + "/Quelor 98");
    };

    platform::FolderBrowser browser(nullptr, request);
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Rechercher un dossier"));
    // Nothing is selected until show() calls onReady, so OK starts disabled and is enabled by the
    // selection made there.
    EXPECT_FALSE(browser.okButton()->isEnabled());
    browser.show();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(browser.selectedPath(), dir.path() + "/Jeux");
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), dir.path() + "/Jeux");
    EXPECT_EQ(platform::FromQ(browser.statusText()), dir.path() + "/Jeux/Quelor 98");
    EXPECT_TRUE(browser.okButton()->isEnabled());
    EXPECT_FALSE(browser.statusLine()->isHidden());

    // A folder still to be made selects where it would be made.
    browser.setSelection(dir.path() + "/Jeux/Anciens/Quelor 98/x");
    EXPECT_EQ(browser.selectedPath(), dir.path() + "/Jeux/Anciens");
    browser.setSelection("/");
    EXPECT_EQ(browser.selectedPath(), "/");
    EXPECT_EQ(paths.back(), "/");
    browser.hide();
    EXPECT_EQ(ready, 1);
}

TEST(FolderBrowser, StatusLineOnlyWhenAsked)
{
    platform::FolderBrowserRequest request;
    platform::FolderBrowser browser(nullptr, request);
    browser.show();
    // Without showStatus the browser drops the text, whereas TPathDialog keeps what it is given.
    browser.setStatusText("x");
    EXPECT_TRUE(browser.statusLine()->isHidden());
    EXPECT_TRUE(browser.statusText().isEmpty());
}

} // namespace
