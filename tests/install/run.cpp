// Install and Install /s from start to end, in temporary folders, with scripted boxes and form.
#include "install/Installation.h"
#include "install/PathDialog.h"
#include "install/Script.h"
#include "install/UnitInstall.h"
#include "install/UnitOptions.h"
#include "platform/Cp1252.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include "tests/install/InstallTestSupport.h"
#include "tests/support/SmallFileSystem.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using install_tests::CrLf;
using install_tests::DesktopSandbox;
using install_tests::Exists;
using install_tests::ModeOf;
using install_tests::ScopedCurrentFolder;
using install_tests::WriteFile;
using platform::Ansi;
using platform::ModalResult;
using platform::Registry;
using platform::RegistryRoot;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

using Lines = std::vector<std::string>;

Lines Script(const std::string& folder, const Lines& programs, const Lines& examples)
{
    Lines lines = {Ansi("[Répertoire d'installation par défaut]"), folder, "[Nom du programme]", "Quelor 98",
        Ansi("[Extension des fichiers associés]"), "mst", "[Icone]", "Quelor", "[Fichier Executable principal]",
        "Quelor", "[Fichiers Programme]"};
    lines.insert(lines.end(), programs.begin(), programs.end());
    lines.push_back("[Fichiers Exemples]");
    lines.insert(lines.end(), examples.begin(), examples.end());
    return lines;
}

// Empty means that the key could not be opened. It says nothing about a key that is there without
// the asked name, for which the result is what readString gives. The empty name stands for the
// key's default value, written @= in the store.
std::optional<std::string> Value(RegistryRoot root, const std::string& key, const std::string& name)
{
    Registry reg;
    reg.setRootKey(root);
    if (!reg.openKey(key, false)) return std::nullopt;
    return reg.readString(name);
}

// The hidden entries of a folder: the temporary files of copies, nothing else starts with a dot.
std::vector<std::string> HiddenIn(const std::string& folder)
{
    // Looks at the folder itself, not below it, and throws when the folder does not exist. The
    // order of the names is unspecified, which does not matter to callers that compare with an
    // empty list or a count.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
    return names;
}

// Both keys end in values of the script: the program's name "Quelor 98" here, "Quelor" in the next
// one. Changing those values in Script() means changing these too.
const std::string UninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quelor 98";
const std::string AppPathKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quelor";

// Drives the installer on a small made-up program, in folders private to one test. install() and
// uninstall() go through the window with answers prepared beforehand; runInstallation() and the
// two kill helpers call the engine directly. GoogleTest makes a new fixture object for each test,
// so what one test writes to source, work, target or lastJob does not reach the next.
class InstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title belongs to the whole process and is the caption that the message boxes are
        // checked against. The old one is kept so that TearDown can put it back for tests of other
        // fixtures.
        previousTitle_ = platform::ApplicationTitle();
        platform::SetApplicationTitle("Installation");
        populate();
    }
    void TearDown() override { platform::SetApplicationTitle(previousTitle_); }

    // The installer's folder with the program's files, the current folder with the script.
    void populate()
    {
        // Works on whatever source and work hold at the moment: the test on folder names changes
        // both and calls this again. Folders that exist already are no error.
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(work);
        // The modes differ on purpose of the checks: 0755, 0644 and 0640 must each arrive
        // unchanged in the copy. A copy that used one default mode would miss at least one of
        // them.
        WriteFile(source + "/Quelor", "#!/bin/sh\necho Quelor\n", 0755);
        WriteFile(source + "/Monstres.Dat", "Gobelin\r\n", 0644);
        // With its 20000 bytes this is the one file here that passes the 10000-byte limit of
        // killInstallationMidCopy(). The others hold a few bytes, so the kill falls in this copy
        // and not in an earlier one.
        WriteFile(source + "/Quelor.Dat", std::string(20000, 'q'), 0644);
        WriteFile(source + "/Exemple.mst", "Exemple\r\n", 0640);
        WriteFile(source + "/Autre.mst", "autre", 0644);
        WriteFile(source + "/Install", "installer", 0755);
        // A decoy beside the script: the files come from the installer's own folder.
        WriteFile(work + "/Quelor", "decoy", 0644);
        writeScript("~/Jeux/Quelor 98", {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst", "Autre.mst"});
    }

    // The script goes to work, not to source, because the installer looks for Install.Dat in the
    // current folder. A second call replaces the script made by populate().
    void writeScript(const std::string& folder, const Lines& programs, const Lines& examples)
    {
        testing_support::WriteBytes(work + "/Install.Dat", CrLf(Script(folder, programs, examples)));
    }

    // Runs Install from work; the options form is answered by answer.
    // Boxes after the form (errors) are answered OK, as many as errorBoxes.
    void install(ScriptedDialogs& dialogs, const std::function<ModalResult(TFormOptions&)>& answer, int errorBoxes = 0)
    {
        // Install.Dat is opened by its bare name, so work must be the current folder until
        // FormActivate has returned.
        ScopedCurrentFolder here(work);
        // The first argument is the installer's own path, from whose folder the files are copied.
        // An empty argument list asks for an installation; {"/s", folder} asks for the removal of
        // one.
        TFormInstall form(source + "/Install", {});
        // Declared after its parent, so destroyed before it. In the opposite order the parent's
        // destructor would run first and delete a child that lives on the stack.
        TFormOptions options(&form);
        form.FormOptions = &options;
        // A fixed size gives the layout checks round numbers to compare with.
        form.resize(1000, 800);
        form.show();
        // FormActivate runs the whole installation before it returns, so the answers must be
        // queued first, in the order of use: the form, then the error boxes. The lambda refers to
        // the caller's answer, which has to stay alive until the form has been shown.
        dialogs->answerForm([&](platform::Form& f) { return answer(static_cast<TFormOptions&>(f)); });
        for (int i = 0; i < errorBoxes; ++i) dialogs->answerMessage(ModalResult::OK);
        form.FormActivate();
        // Read before the window is destroyed at the end of this function. The label still shows
        // the last step begun, so after a failure lastJob tells how far the run came, and "" means
        // that no step was shown.
        lastJob = platform::FromQ(form.LabelJob->text());
        formClosed = !form.isVisible();
    }

    // Answers the options form with a folder and a type.
    void install(ScriptedDialogs& dialogs, const std::string& folder, bool complete, int errorBoxes = 0)
    {
        install(
            dialogs,
            [&](TFormOptions& o) {
                o.EditRepertoire->setText(platform::ToQ(folder));
                // Index 0 is the complete installation, 1 the minimal one without the examples.
                o.setItemIndex(complete ? 0 : 1);
                // click() runs the button's handler before it returns, so the modal result read on
                // the next line is the one that the handler set.
                o.ButtonInstaller->click();
                return o.modalResult();
            },
            errorBoxes);
    }

    // The caller queues the answer to the final box before the call; this helper queues none. The
    // installer's path is always the one in target, even when the arguments name another folder,
    // so the folder to empty comes from the arguments. The window is not shown, and formClosed
    // keeps its earlier value.
    void uninstall(const std::vector<std::string>& arguments, const std::string& from)
    {
        ScopedCurrentFolder here(from);
        TFormInstall form(target + "/Install", arguments);
        TFormOptions options(&form);
        form.FormOptions = &options;
        form.FormActivate();
        lastJob = platform::FromQ(form.LabelJob->text());
    }

    // A complete installation of the script into target, as the window asks for it.
    install::InstallationRequest completeRequest()
    {
        // Holds full paths throughout, so the run does not depend on the current folder, and the
        // kill helper can build it before it forks. request.folder is target, whatever default
        // folder the script names.
        install::InstallationRequest request;
        request.values = install::ReadScript(work + "/Install.Dat");
        request.folder = target;
        request.complete = true;
        request.sourceFolder = source;
        request.installer = source + "/Install";
        return request;
    }

    // That installation without its window: "" when it went to its end, else its error's message.
    std::string runInstallation(const install::Progress& progress = [](const std::string&) {})
    {
        // Calls the engine without TFormInstall, so a caller can act at a chosen step through
        // progress. Only platform::Exception becomes a message; another type of exception goes
        // through and fails the test.
        platform::Registry registry;
        try {
            install::RunInstallation(completeRequest(), registry, progress);
        } catch (const platform::Exception& e) {
            return e.message();
        }
        return {};
    }

    // An installation into target killed (SIGKILL) in the middle of copying Quelor.Dat: files may
    // grow to 10000 bytes only, and the signal of the write that would pass that kills it.
    void killInstallationMidCopy()
    {
        // Made before the fork, so that a script that cannot be read fails in the parent, where
        // GoogleTest reports it.
        const install::InstallationRequest request = completeRequest();
        // The fork copies the buffered output too. Emptied here, it cannot be printed a second
        // time by the child.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set in the child alone: limits on file size belong to a process, so the parent and
            // the later tests write as before.
            testing_support::KilledBeyondFileSize(10000);
            platform::Registry registry;
            // Nothing may leave this block. The child is a copy of the test process, and an
            // exception or a return would carry it into the fixture's cleanup, where it would
            // delete the temporary folders that the parent still uses. _exit ends it without
            // destructors or exit handlers.
            try {
                install::RunInstallation(request, registry, [](const std::string&) {});
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ran to its end exits normally, and the check fails: the limit was not met,
        // so there is no half-made copy to test with. ASSERT leaves this helper only, and the
        // calling test goes on, so it checks the state of target itself.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the installation was not killed";
    }

    // The uninstallation of target in a child process, killed (SIGKILL) as it shows its step
    // number `step` (from 1), or, with a file size limit, at the first write beyond it.
    void killUninstallation(int step, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        // Read in the parent, from the record that an installation left in target; the child then
        // gets it ready-made.
        const install::InstallScript record = install::ReadScript(target + "/UnInstall.Dat", false);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::KilledBeyondFileSize(fileSizeLimit);
            int shown = 0;
            platform::Registry registry;
            try {
                install::RunUninstallation(target, record, registry, [&](const std::string&) {
                    // shown is raised first, so the first step counts as 1, and a step of 0 is
                    // never met: that value leaves the kill to the size limit. A complete
                    // installation has five files, so steps 1 to 5 are files, 6 is the registry
                    // and 7 the last step.
                    if (++shown == step) ::kill(::getpid(), SIGKILL);
                });
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the uninstallation was not killed";
    }

    // Reads the removal command back as a desktop would run it. The quotes keep the double space
    // of target: "…/Mes  Jeux/Quelor 98/Install" /s "…/Mes  Jeux/Quelor 98" splits into three
    // words, the program is checked and dropped, and {"/s", target} is left. Without the key the
    // result is empty.
    std::vector<std::string> registeredUninstallArguments()
    {
        const auto command = Value(RegistryRoot::LocalMachine, UninstallKey, "UninstallString");
        if (!command) return {};
        std::vector<std::string> args;
        // The value is decoded first, because the registry holds paths in its own text form while
        // QString::fromStdString expects UTF-8.
        for (const QString& arg : QProcess::splitCommand(QString::fromStdString(platform::DecodePathText(*command))))
            args.push_back(arg.toStdString());
        // at() throws on an empty command, before erase() would be called on an empty list.
        EXPECT_EQ(args.at(0), target + "/Install");
        args.erase(args.begin());
        return args;
    }

    // The order of these members counts. They are built from top to bottom, and source, work and
    // target call dir.path() in their initialisers, so dir has to come before them.
    DesktopSandbox sandbox;
    TempDir dir;
    std::string source = dir.path() + "/bin";
    std::string work = dir.path() + "/ailleurs";
    // The double space shows whether a folder was quoted: split at spaces and joined again, it
    // would come back with one. The parent "Mes  Jeux" does not exist at first either, so an
    // installation has to make two levels.
    std::string target = dir.path() + "/Mes  Jeux/Quelor 98"; // two spaces in a row
    std::string lastJob;
    bool formClosed = false;

private:
    std::string previousTitle_;
};

// Follows a whole installation through the window. The checks on the options form sit inside its
// answer, because it is open only then; the copied files are looked at once the run is over.
TEST_F(InstallRun, CompleteInstallationCopiesRegistersAndRecords)
{
    ScriptedDialogs dialogs;
    install(dialogs, [&](TFormOptions& o) {
        EXPECT_EQ(o.objectName(), "FormOptions");
        EXPECT_EQ(platform::FromQ(o.windowTitle()), "Options d'installation du programme Quelor 98");
        EXPECT_EQ(o.directory(), sandbox.home() + "/Jeux/Quelor 98") << "~/ is the home folder";
        EXPECT_EQ(o.ProgramName, "Quelor 98");
        auto* form = static_cast<TFormInstall*>(o.parentWidget());
        EXPECT_EQ(platform::FromQ(form->LabelTitre->text()), "Installation du programme Quelor 98");
        // The heights are shares of the 800 pixels set in install(): 80 is 10%, 480 is 60% and 640
        // is 80%. The options form below stands at 320, or 40%, counted from the top of the
        // window.
        EXPECT_EQ(form->LabelTitre->y(), 80);
        EXPECT_EQ(form->PanelJob->y(), 480);
        EXPECT_EQ(form->ButtonFini->y(), 640);
        EXPECT_EQ(form->ButtonFini->x(), (1000 - form->ButtonFini->width()) / 2);
        // The options form is a window of its own with screen coordinates, hence the window's
        // position added to the centring: (1000 - width) / 2 from its left edge.
        EXPECT_EQ(o.x(), form->geometry().x() + (1000 - o.width()) / 2);
        EXPECT_EQ(o.y(), form->geometry().y() + 320);
        // The folder is typed with a slash at its end, which must not stop the installation; the
        // files are then looked for under target without it.
        o.EditRepertoire->setText(platform::ToQ(target + "/"));
        o.ButtonInstaller->click();
        return o.modalResult();
    });
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));

    for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst"}) {
        EXPECT_EQ(ReadBytes(target + "/" + name), ReadBytes(source + "/" + name)) << name;
        // Exemple.mst is the telling one here: its 0640 is neither the mode of the program nor
        // that of the other data files.
        EXPECT_EQ(ModeOf(target + "/" + name), ModeOf(source + "/" + name)) << name;
    }
    // The script does not list Install. The installer adds itself, since the registered removal
    // command starts this copy.
    EXPECT_EQ(ReadBytes(target + "/Install"), "installer");
    EXPECT_EQ(ModeOf(target + "/Install"), 0755u);
}

// The last window's "Terminé" did not take Enter: only a click or Space ended the program.
TEST_F(InstallRun, EnterPressesTermineOnceTheRunIsOver)
{
    ScopedCurrentFolder here(work);
    // Return and the keypad's Enter are different keys for Qt, and the focus may be on the button
    // or on the window, which makes four cases.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool onButton; // the button has the focus, or the window itself
    } presses[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::NoModifier, false},
        {Qt::Key_Enter, Qt::KeypadModifier, false},
    };
    for (const auto& press : presses) {
        // One number names the case: Key_Return is 16777220, so 167772201 is Return with the focus
        // on the button and 167772200 is Return on the window.
        SCOPED_TRACE(static_cast<int>(press.key) * 10 + press.onButton);
        ScriptedDialogs dialogs;
        TFormInstall form(source + "/Install", {});
        TFormOptions options(&form);
        form.FormOptions = &options;
        // Shown for real, because the test tells by the window's visibility whether the key press
        // has closed it.
        form.show();
        dialogs->answerForm([&](platform::Form& f) {
            auto& o = static_cast<TFormOptions&>(f);
            o.EditRepertoire->setText(platform::ToQ(target));
            o.ButtonInstaller->click();
            return o.modalResult();
        });
        form.FormActivate();
        // Both conditions must hold before the key is pressed. A window that was already closed
        // would pass the last check without the key having done anything.
        ASSERT_EQ(platform::FromQ(form.LabelJob->text()), Ansi("Installation terminée avec succès"));
        ASSERT_TRUE(form.isVisible());
        // The cast gives both branches the type QWidget*; a button pointer and a form pointer have
        // no common type that the conditional operator would find by itself.
        QTest::keyClick(press.onButton ? static_cast<QWidget*>(form.ButtonFini) : &form, press.key, press.modifiers);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(InstallRun, MissingExampleFileStopsTheRunBeforeTheRegistry)
{
    // Autre.mst is listed and missing: the open error, no registry, no record.
    std::filesystem::remove(source + "/Autre.mst");
    // Programs are copied first, then examples in the script's order, so Exemple.mst is already in
    // target when Autre.mst fails. The registry and the record come after the last copy, which is
    // why neither exists. A file that cannot be opened does not undo the earlier copies.
    ScriptedDialogs dialogs;
    install(dialogs, target, true, 1);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Error);
    EXPECT_EQ(dialogs->messages()[0].title, "Installation");
    EXPECT_EQ(dialogs->messages()[0].text, "Ne peut ouvrir le fichier " + source + "/Autre.mst.");
    EXPECT_EQ(lastJob, "Copie du fichier : Autre.mst");
    EXPECT_TRUE(Exists(target + "/Exemple.mst")) << "what was done stays";
    EXPECT_FALSE(Exists(target + "/UnInstall.Dat"));
    EXPECT_FALSE(Exists(sandbox.registryFile()));
    // After an error the window stays open with the step that failed; cancelling the options, by
    // contrast, closes it.
    EXPECT_FALSE(formClosed);
}

TEST_F(InstallRun, CompleteRunWritesTheRecordRegistryAndDesktop)
{
    ScriptedDialogs dialogs;
    install(dialogs, target, true);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    EXPECT_TRUE(Exists(target + "/Autre.mst"));

    EXPECT_EQ(ReadBytes(target + "/UnInstall.Dat"),
        CrLf(Script(target, {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst", "Autre.mst"})));

    EXPECT_EQ(
        Value(RegistryRoot::ClassesRoot, "mstfile\\Shell\\Open\\command", ""), "\"" + target + "/Quelor\" \"%1\"");
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, "mstfile\\DefaultIcon", ""), target + "/Quelor");
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, UninstallKey, "DisplayName"), "Quelor 98");
    // Both paths are quoted, the program's and the folder's, since each holds spaces.
    // registeredUninstallArguments() relies on it.
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, UninstallKey, "UninstallString"),
        "\"" + target + "/Install\" /s \"" + target + "\"");
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, AppPathKey, ""), target + "/Quelor");
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, AppPathKey, "Path"), target);
    // Checked as raw bytes as well, because Value() reads through the same Registry class that
    // wrote the store and would not notice a change of the file's format: section headings, @ for
    // the default value, CRLF line ends.
    const std::string store = ReadBytes(sandbox.registryFile());
    EXPECT_NE(store.find("[HKEY_CLASSES_ROOT\\.mst]\r\n@=\"mstfile\"\r\n"), std::string::npos) << store;
    EXPECT_NE(store.find("[HKEY_LOCAL_MACHINE\\" + UninstallKey + "]\r\n\"DisplayName\"=\"Quelor 98\"\r\n"),
        std::string::npos)
        << store;

    const std::string entry = sandbox.data() + "/applications/fr.quelor.Quelor.desktop";
    const std::string desktop = ReadBytes(entry);
    EXPECT_NE(desktop.find("Exec=\"" + target + "/Quelor\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-quelor-sheet;\n"), std::string::npos) << desktop;
    // A menu entry of its own, in French: no picture was shipped, the theme's one for games.
    for (const char* line : {"Name=Quelor 98\n", "GenericName=Feuilles de monstres\n",
             "Comment=Préparer les monstres d'une aventure : base de monstres, rencontres, trésors et feuilles à "
             "imprimer\n",
             "Icon=applications-games\n", "Categories=Game;RolePlaying;\n", "Terminal=false\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line << desktop;
    EXPECT_EQ(desktop.find("NoDisplay"), std::string::npos) << desktop;
    EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "");
    EXPECT_NE(ReadBytes(sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml").find("*.mst"), std::string::npos);
    // The association needs its three parts together: the type with its *.mst pattern, an entry
    // that declares the type, and this line, which makes the entry the default for it.
    EXPECT_NE(
        ReadBytes(sandbox.config() + "/mimeapps.list").find("application/x-quelor-sheet=fr.quelor.Quelor.desktop"),
        std::string::npos);
}

// The record lists the examples though none was copied. The uninstallation must therefore take a
// listed file that is not there as already gone, which
// MinimalInstallationUninstallsWithoutComplaint checks.
TEST_F(InstallRun, MinimalInstallationCopiesNoExampleButRecordsThemAll)
{
    ScriptedDialogs dialogs;
    install(dialogs, target, false);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    EXPECT_TRUE(Exists(target + "/Quelor"));
    EXPECT_FALSE(Exists(target + "/Exemple.mst"));
    EXPECT_EQ(ReadBytes(target + "/UnInstall.Dat"),
        CrLf(Script(target, {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst", "Autre.mst"})));
}

TEST_F(InstallRun, CancellingTheOptionsTouchesNothing)
{
    ScriptedDialogs dialogs;
    install(dialogs, [](TFormOptions& o) {
        // Another folder is typed before cancelling, so the test covers both the typed folder and
        // the script's default: neither may be used, and no step may have been shown.
        o.EditRepertoire->setText(QStringLiteral("/nowhere"));
        o.ButtonAbandonner->click();
        return o.modalResult();
    });
    EXPECT_TRUE(formClosed);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_FALSE(Exists(sandbox.home() + "/Jeux"));
    EXPECT_FALSE(Exists(sandbox.registryFile()));
    EXPECT_FALSE(Exists(sandbox.data()));
    EXPECT_EQ(lastJob, "");
}

TEST_F(InstallRun, ExistingFolderIsUsedAndSameNamesOverwritten)
{
    std::filesystem::create_directories(target);
    // The old file has mode 0600, the new one must end with 0755: content and mode both come from
    // the source, and nothing is kept from the file that is replaced. Feuille.mst is in no list
    // and must stay.
    WriteFile(target + "/Quelor", "old version", 0600);
    WriteFile(target + "/Feuille.mst", "a sheet of the user", 0644);
    ScriptedDialogs dialogs;
    install(dialogs, target, false);
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    EXPECT_EQ(ReadBytes(target + "/Quelor"), ReadBytes(source + "/Quelor"));
    EXPECT_EQ(ModeOf(target + "/Quelor"), 0755u);
    EXPECT_EQ(ReadBytes(target + "/Feuille.mst"), "a sheet of the user");
}

// The installer is copied last, after the registry and the record. When it is missing, the error
// comes with both already written, and they stay: lastJob still shows the step of the record, and
// target has no Install.
TEST_F(InstallRun, MissingInstallerStopsAfterTheRegistryAndTheRecord)
{
    std::filesystem::remove(source + "/Install");
    ScriptedDialogs dialogs;
    install(dialogs, target, false, 1);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, "Ne peut ouvrir le fichier " + source + "/Install.");
    EXPECT_EQ(lastJob, Ansi("Préparation des informations de désinstallation"));
    EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
    EXPECT_FALSE(Exists(target + "/Install"));
}

TEST_F(InstallRun, RegistryWithoutAPlaceIsReportedAndTheRunGoesOn)
{
    // Without either variable there is no folder in which to put the registry file. This case is
    // milder than an unusable registry file: one plain box for the whole run, though several keys
    // are written, and the installation ends with success.
    install_tests::ScopedEnv noData("XDG_DATA_HOME", nullptr);
    install_tests::ScopedEnv noHome("HOME", nullptr);
    ScriptedDialogs dialogs;
    install(dialogs, target, false, 1);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Plain);
    EXPECT_EQ(dialogs->messages()[0].title, "Installation");
    EXPECT_EQ(dialogs->messages()[0].text, "Erreur dans RootKey=HKEY_CLASSES_ROOT");
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
    EXPECT_FALSE(Exists(sandbox.data()));
}

// A registry that could not be written stopped the run after the copies: the program's files
// stayed with no record and no installer to take them away, and the box named only the registry.
// The registry is tried before anything is copied.
TEST_F(InstallRun, ARegistryThatCannotBeWrittenStopsTheRunBeforeAnyCopy)
{
    // Each case spoils the registry file in its own way and expects the same outcome: one error
    // box, no step shown, no target folder, and the file byte for byte as before.
    const std::string store = sandbox.registryFile();
    const std::string shown = "le registre " + store;
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::string reason;
        rlim_t limit;
    } cases[] = {
        {"grown beyond the size limit of files",
            [] {
                // An earlier installation left the key, in a registry grown large.
                Registry reg;
                reg.setRootKey(RegistryRoot::ClassesRoot);
                ASSERT_TRUE(reg.openKey("mstfile\\Shell\\Open\\command", true));
                // The store is over 40000 bytes after this. Under the limit of 30000 bytes it can
                // still be read, but it cannot be written again in full, so the trial made before
                // the copies fails.
                reg.writeString("Ancien", std::string(40000, 'x'));
            },
            shown + Ansi(" ne peut être écrit"), 30000},
        {"over 4 MB", [&] { WriteFile(store, "; " + std::string(4u << 20, 'x') + "\r\n"); },
            shown + " fait plus de 4 Mo", RLIM_INFINITY},
        {"to grow beyond 4 MB", [&] { WriteFile(store, "; " + std::string((4u << 20) - 300, 'x') + "\r\n"); },
            shown + " ferait plus de 4 Mo", RLIM_INFINITY},
        {"hard-linked",
            [&] {
                WriteFile(store, "[HKEY_LOCAL_MACHINE\\Autre]\r\n");
                // Putting a new file in the place of one with two names would leave the other name
                // on the old content, so such a store is refused rather than replaced.
                std::filesystem::create_hard_link(store, store + ".copie");
            },
            shown + Ansi(" a plusieurs liens physiques et ne peut être remplacé"), RLIM_INFINITY},
        {"write-protected", [&] { WriteFile(store, "[HKEY_LOCAL_MACHINE\\Autre]\r\n", 0444); },
            shown + Ansi(" est protégé en écriture"), RLIM_INFINITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty data folder. The read-only store of a round goes as
        // well, since deleting depends on the folder's permissions.
        std::filesystem::remove_all(sandbox.data());
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        c.spoil();
        const std::string before = ReadBytes(store);
        ScriptedDialogs dialogs;
        {
            // The limit holds for the whole process, so the block lifts it again before the checks
            // write their own output.
            testing_support::FileSizeLimit limit(c.limit);
            install(dialogs, target, true, 1);
        }
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Error);
        EXPECT_EQ(dialogs->messages()[0].text,
            Ansi("Le programme ne peut être inscrit dans le registre : ") + c.reason
                + Ansi(". Rien n'a été installé."));
        EXPECT_EQ(lastJob, "");
        EXPECT_FALSE(Exists(target));
        // Compared inside EXPECT_TRUE, so a failure prints the short text and not two stores of
        // several megabytes.
        EXPECT_TRUE(ReadBytes(store) == before) << "the registry file is whole";
        // The trial write may use a temporary file, but it must not leave one behind.
        EXPECT_EQ(HiddenIn(sandbox.data() + "/quelor"), std::vector<std::string>{});
    }
}

// ~/.local/share full: the same, found before any copy.
TEST_F(InstallRun, AFullDiskUnderTheRegistryStopsTheRunBeforeAnyCopy)
{
    std::filesystem::create_directories(sandbox.data());
    // The callback returns a text when the small disk could not be prepared, and an empty string
    // once its checks have run.
    testing_support::OnSmallFileSystem(sandbox.data(), 64, [&](const std::string& data) -> std::string {
        // The registry's folder is made before the disk is filled; on a full disk creating it
        // could fail, and the test would then meet another error than the one it is about.
        std::filesystem::create_directories(data + "/quelor");
        if (!testing_support::FillUp(data + "/plein")) return "the small file system could not be filled";
        // No answer is queued, as no box is expected: the engine throws, and runInstallation()
        // returns the message. It comes without the final full stop that the window's box shows in
        // the test above.
        ScriptedDialogs dialogs;
        EXPECT_EQ(runInstallation(),
            Ansi("Le programme ne peut être inscrit dans le registre : le disque du registre ") + sandbox.registryFile()
                + Ansi(" est plein. Rien n'a été installé"));
        EXPECT_FALSE(Exists(target));
        EXPECT_EQ(HiddenIn(data + "/quelor"), std::vector<std::string>{});
        return {};
    });
}

// One installation rewrote registre.ini 18 times and the desktop entry 7 times, and ran the
// desktop's cache updates 9 times: the desktop met half-made entries. The uninstallation did the
// same for each key it took away. Each file is now written once, and each update run once.
TEST_F(InstallRun, EachRunWritesTheRegistryAndEachDesktopFileOnce)
{
    const std::string log = dir.path() + "/lancés";
    install_tests::LoggedPrograms tools(
        dir.path() + "/outils", {"update-desktop-database", "update-mime-database"}, log);
    const std::string store = sandbox.registryFile();
    const std::string entry = sandbox.data() + "/applications/fr.quelor.Quelor.desktop";
    const std::string package = sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml";
    const std::string mimeapps = sandbox.config() + "/mimeapps.list";
    const std::string made = sandbox.data() + "/quelor/bureau.lst"; // what the installer made there
    const std::vector<std::string> folders = {sandbox.data() + "/quelor", sandbox.data() + "/applications",
        sandbox.data() + "/mime/packages", sandbox.config()};
    // The folders exist before the run for two reasons: they can be watched from the start, and
    // they do not belong to the installation, so the uninstallation must leave them even when they
    // end up empty.
    for (const std::string& folder : folders) std::filesystem::create_directories(folder);
    install_tests::FileReplacements written(folders);
    // Without this check a watch that failed to start would report no writes, and the failure
    // would look like one of the installer.
    ASSERT_TRUE(written.watching(folders.size()));
    // The expected log has one line per run of a program, its name and then its folder. The order
    // is part of the check: types first, then the entries that refer to them.
    const std::string updates = "update-mime-database " + sandbox.data() + "/mime\nupdate-desktop-database "
        + sandbox.data() + "/applications\n";

    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
        EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    }
    // Counts how often each path was replaced by a new file. The next take() starts again from
    // nothing, which is why the uninstallation below is compared with its own count alone.
    EXPECT_EQ(
        written.take(), (std::map<std::string, int>{{store, 1}, {entry, 1}, {package, 1}, {mimeapps, 1}, {made, 1}}));
    EXPECT_EQ(ReadBytes(log), updates);

    // Starts the log afresh, so that the check at the end sees what the uninstallation ran and not
    // the two lines above.
    std::filesystem::remove(log);
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    // Deleted files do not count as replaced. The entry, the type, mimeapps.list and bureau.lst
    // all go, and yet the registry store is the one path listed.
    EXPECT_EQ(written.take(), (std::map<std::string, int>{{store, 1}}));
    EXPECT_FALSE(Exists(entry));
    EXPECT_FALSE(Exists(package));
    EXPECT_FALSE(Exists(mimeapps)) << "made for our lines, it goes with them";
    EXPECT_FALSE(Exists(made));
    for (const std::string& folder : folders) EXPECT_TRUE(Exists(folder)) << "not ours: " << folder;
    // The entries' index was made for ours: it goes rather than being made again.
    EXPECT_EQ(ReadBytes(log), "update-mime-database " + sandbox.data() + "/mime\n");
}

// Copies that the disk could not hold stopped the run half-way, the first ones left behind.
TEST_F(InstallRun, CopiesThatTheDiskCannotHoldAreRefusedBeforeTheFirst)
{
    const std::string small = dir.path() + "/Petit";
    std::filesystem::create_directories(small);
    // target moves onto the small disk, while source stays on the ordinary one. Only the space at
    // the destination is short.
    target = small + "/Quelor 98";
    testing_support::OnSmallFileSystem(small, 128, [&](const std::string&) -> std::string {
        ScriptedDialogs dialogs;
        // The same disk takes the installation with the ordinary files. This proves that the
        // refusal below comes from the larger Quelor.Dat and not from a disk that holds nothing at
        // all.
        EXPECT_EQ(runInstallation(), "") << "what fits goes in";
        std::filesystem::remove_all(target);

        // Ten times the usual size, and more than this disk can take. target was emptied just
        // before, so its space is free again.
        WriteFile(source + "/Quelor.Dat", std::string(200000, 'q'));
        const std::string error = runInstallation();
        // rfind(text, 0) looks at position 0 alone, so a result of 0 means "starts with". The
        // amounts that follow in the message depend on the file system and are not compared; the
        // end of the sentence is looked for separately.
        EXPECT_EQ(error.rfind(Ansi("Il n'y a pas assez de place sur le disque pour installer le programme dans ")
                          + target + " : il faut ",
                      0),
            0u)
            << error;
        EXPECT_NE(error.find(Ansi(" Ko. Rien n'a été installé")), std::string::npos) << error;
        EXPECT_FALSE(Exists(target));
        return {};
    });
}

// Should the entries or the record still fail once the files are copied (the disk filled
// meanwhile), the run is undone: the copies go, the registry is put back as it was, and the box
// says what was done and what was not.
TEST_F(InstallRun, ARegistryOrRecordThatFailsAfterTheCopiesUndoesTheRun)
{
    {
        // A registry grown large: a size limit just above it leaves no room for the entries.
        Registry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Autre", true));
        reg.writeString("Notes", std::string(40000, 'n'));
    }
    // Read after the block above has ended and its Registry object is gone. This copy is used
    // twice: its size sets the limit, and its content is what the undoing must bring back.
    const std::string store = ReadBytes(sandbox.registryFile());
    const std::string parent = dir.path() + "/Mes  Jeux";
    const std::string registering = "Ecriture des informations dans le registre";
    // Set by a callback in the middle of the run and lifted after it, so it has to live outside
    // both.
    std::optional<testing_support::FileSizeLimit> limit;
    // Three outcomes of the undoing. A folder made by the run goes entirely. A folder that was
    // there stays, and the files that were replaced are named, as their old content cannot come
    // back. In the last case the folder made by the run stays too, because the directory planted
    // under the record's name is still in it.
    const struct {
        const char* what;
        bool folderThere;
        std::string step;
        std::function<void()> spoil;
        std::string error; // how it starts
        std::string undone;
    } cases[] = {
        {"the registry fills up", false, registering, [&] { limit.emplace(store.size() + 600); },
            Ansi("Impossible d'inscrire le programme dans le registre : le registre ") + sandbox.registryFile()
                + Ansi(" ne peut être écrit."),
            Ansi("\n\nL'installation est annulée : le dossier ") + target
                + Ansi(" et les fichiers copiés ont été retirés, le registre est tel qu'avant.")},
        {"the registry fills up, over an older Quelor", true, registering, [&] { limit.emplace(store.size() + 600); },
            Ansi("Impossible d'inscrire le programme dans le registre : le registre ") + sandbox.registryFile()
                + Ansi(" ne peut être écrit."),
            Ansi("\n\nL'installation est annulée : les fichiers copiés dans ") + target
                + Ansi(" ont été retirés, le registre est tel qu'avant.\n\nCes fichiers, qui s'y trouvaient déjà, "
                       "ont été remplacés par ceux du programme : Quelor.")},
        {"the record cannot be made", false, Ansi("Préparation des informations de désinstallation"),
            [&] { std::filesystem::create_directory(target + "/UnInstall.Dat"); },
            Ansi("Ne peut créer le fichier ") + target + "/UnInstall.Dat.",
            Ansi("\n\nL'installation est annulée : les fichiers copiés dans ") + target
                + Ansi(" ont été retirés, le registre est tel qu'avant.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the parent as well, since the run creates "Mes  Jeux" when it is missing and the
        // first case checks that it is gone again.
        std::filesystem::remove_all(parent);
        if (c.folderThere) {
            std::filesystem::create_directories(target);
            WriteFile(target + "/Quelor", "ancienne version");
            WriteFile(target + "/Feuille.mst", "du MJ");
        }
        ScriptedDialogs dialogs;
        const std::string error = runInstallation([&](const std::string& step) {
            // Steps are recognised by the exact text shown to the user. If a step were reworded,
            // spoil() would not run, the installation would succeed, and the checks on the message
            // would fail.
            if (step == c.step) c.spoil();
        });
        limit.reset();
        // The error as it came, then what was undone.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // An "ends with" test. The size is compared first because the subtraction is unsigned:
        // with a message shorter than the expected end it would wrap round, and substr() would
        // throw.
        EXPECT_TRUE(error.size() > c.undone.size() && error.substr(error.size() - c.undone.size()) == c.undone)
            << error;

        EXPECT_TRUE(ReadBytes(sandbox.registryFile()) == store) << "the registry as it was";
        EXPECT_FALSE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
        EXPECT_EQ(ReadBytes(sandbox.config() + "/mimeapps.list").find("quelor"), std::string::npos);
        if (c.folderThere) {
            // The older Quelor is not restored: the new one stays in its place, as the message
            // says. The user's sheet, which the script does not list, is untouched.
            EXPECT_EQ(ReadBytes(target + "/Quelor"), ReadBytes(source + "/Quelor"));
            EXPECT_EQ(ReadBytes(target + "/Feuille.mst"), "du MJ");
        }
        // Quelor is left out of this list, because in the second case it rightly remains.
        for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "Install"})
            EXPECT_FALSE(Exists(target + "/" + name)) << name;
        // True in two cases: the folder was there before, or the planted directory keeps target
        // from being removed.
        EXPECT_EQ(Exists(parent), c.folderThere || std::string(c.what) == "the record cannot be made");
        if (Exists(target)) {
            EXPECT_EQ(HiddenIn(target), std::vector<std::string>{});
        }
    }
}

// On a full disk under ~/.config, mimeapps.list did not get the association and nothing said so.
TEST_F(InstallRun, AnAssociationTheDesktopCouldNotTakeIsToldOnceAtTheEnd)
{
    std::filesystem::create_directories(sandbox.config());
    testing_support::OnSmallFileSystem(sandbox.config(), 64, [&](const std::string& config) -> std::string {
        if (!testing_support::FillUp(config + "/plein")) return "the small file system could not be filled";
        ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        std::string last;
        // An empty result means that the run came to its end. An association that fails is no
        // error of the installation: the files, the record and the menu entry stay, and one plain
        // box tells of it.
        EXPECT_EQ(runInstallation([&](const std::string& step) { last = step; }), "");
        EXPECT_EQ(last, Ansi("Installation terminée avec succès"));
        EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
        EXPECT_TRUE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
        EXPECT_FALSE(Exists(config + "/mimeapps.list"));
        EXPECT_EQ(HiddenIn(config), std::vector<std::string>{});
        // An ordinary test instead of ASSERT_EQ, which ends with a bare return and does not
        // compile in a lambda that returns a string. Leaving here keeps messages()[0] from being
        // read in an empty list.
        if (dialogs->messages().size() != 1u) {
            ADD_FAILURE() << dialogs->messages().size() << " boxes";
            return {};
        }
        EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Plain);
        EXPECT_EQ(dialogs->messages()[0].text,
            Ansi("Le programme est installé, mais le bureau n'a pu recevoir l'association des fichiers .mst : le "
                 "fichier ")
                + config
                + Ansi("/mimeapps.list n'a pu être écrit. Ils ne s'ouvriront peut-être pas d'un double clic."));
        return {};
    });
}

// A script beside the installer must not serve as a substitute: the one in source is sound, and
// still the run ends with the open error. The message gives the bare name because the file is
// opened by that name in the current folder.
TEST_F(InstallRun, MissingScriptIsTheOpenError)
{
    std::filesystem::remove(work + "/Install.Dat");
    testing_support::WriteBytes(
        source + "/Install.Dat", CrLf(Script("/x", {}, {}))); // not read: not the current folder
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    {
        ScopedCurrentFolder here(work);
        TFormInstall form(source + "/Install", {});
        TFormOptions options(&form);
        form.FormOptions = &options;
        form.FormActivate();
        // Qt can activate a window several times. The second call must do nothing: one answer is
        // queued, and one message is expected.
        form.FormActivate(); // the run is made once
    }
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, "Ne peut ouvrir le fichier Install.Dat.");
    EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Error);
}

TEST_F(InstallRun, ShortScriptNamesTheFileAndTheMissingLine)
{
    Lines lines = Script("/x", {"Quelor"}, {});
    // The example list is empty, so the last line is the heading itself. What remains is eleven
    // fixed lines and one program, hence "ligne 12" in the message.
    lines.pop_back(); // no examples heading
    testing_support::WriteBytes(work + "/Install.Dat", CrLf(lines));
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    ScopedCurrentFolder here(work);
    TFormInstall form(source + "/Install", {});
    TFormOptions options(&form);
    form.FormOptions = &options;
    // No answer for a form is queued, so this also shows that the script is read in full and
    // judged before the user is asked for anything.
    form.FormActivate(); // no options form: the script is refused first
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text,
        Ansi("Le fichier Install.Dat s'arrête à la ligne 12 : il y manque la ligne \u00AB\u00A0[Fichiers "
             "Exemples]\u00A0\u00BB qui clôt la liste des fichiers programme. Rien n'a été installé."));
    EXPECT_FALSE(Exists(sandbox.registryFile()));
}

TEST_F(InstallRun, EscapingNameRefusesTheRunBeforeAnything)
{
    writeScript(target, {"Quelor", "../Mes Jeux/evade"}, {"Exemple.mst"});
    WriteFile(source + "/../Mes Jeux/evade", "x");
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    {
        ScopedCurrentFolder here(work);
        TFormInstall form(source + "/Install", {});
        TFormOptions options(&form);
        form.FormOptions = &options;
        form.FormActivate(); // no options form: the script is refused first
    }
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const std::string text = dialogs->messages()[0].text;
    EXPECT_NE(
        text.find(Ansi("Nom refusé dans le fichier Install.Dat, ligne 13 : \u00AB\u00A0../Mes Jeux/evade\u00A0\u00BB")),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(Ansi("Rien n'a été installé.")), std::string::npos) << text;
    EXPECT_FALSE(Exists(target));
    EXPECT_FALSE(Exists(sandbox.registryFile()));
}

TEST_F(InstallRun, ReinstallingFromTheInstalledFolderKeepsItsFiles)
{
    std::filesystem::create_directories(target);
    // The examples are left out, as the minimal installation below does not read them.
    for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Install"})
        std::filesystem::copy_file(source + "/" + name, target + "/" + name);
    // Source and destination are now the same files. A copy that emptied its destination before
    // reading would destroy them, so the 20000 bytes of Quelor.Dat and the installer must come
    // through whole.
    source = target;
    ScriptedDialogs dialogs;
    install(dialogs, target, false);
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    EXPECT_EQ(ReadBytes(target + "/Quelor.Dat"), std::string(20000, 'q'));
    EXPECT_EQ(ReadBytes(target + "/Install"), "installer");
}

// The menu entry had no picture; the pictures shipped beside the program now go into the icon
// theme, and leave it with the uninstallation, with the entry and everything else written there.
TEST_F(InstallRun, ShippedPicturesGoIntoTheMenuAndLeaveWithTheUninstallation)
{
    // One picture of 128 by 128 is shipped, but the theme is expected to hold a 48 by 48 one too,
    // so the smaller size is made from it.
    install_tests::WritePicture(source + "/Quelor.png", 128, 128);
    // The picture is listed among the programs. It is therefore copied to target like any other
    // file, and the uninstallation finds it in the record.
    writeScript(target, {"Quelor", "Quelor.png", "Monstres.Dat"}, {"Exemple.mst"});
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
        EXPECT_TRUE(dialogs->messages().empty());
    }
    const std::string hicolor = sandbox.data() + "/icons/hicolor";
    for (const char* file : {"/48x48/apps/fr.quelor.Quelor.png", "/128x128/apps/fr.quelor.Quelor.png",
             "/48x48/mimetypes/application-x-quelor-sheet.png"})
        EXPECT_TRUE(Exists(hicolor + file)) << file;
    const std::string entry = sandbox.data() + "/applications/fr.quelor.Quelor.desktop";
    // The entry names the icon without folder or extension, and the desktop finds the fitting size
    // in the theme. Without a shipped picture the same line says applications-games.
    EXPECT_NE(ReadBytes(entry).find("Icon=fr.quelor.Quelor\n"), std::string::npos) << ReadBytes(entry);
    EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "");
    EXPECT_NE(ReadBytes(sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml")
                  .find("<icon name=\"application-x-quelor-sheet\"/>"),
        std::string::npos);

    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall(registeredUninstallArguments(), work);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    EXPECT_FALSE(Exists(target + "/Quelor.png"));
    // The folders made for the pictures, the entry and the type go with them, and the desktop's
    // caches built for them alone: the registry's store is all that is left.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sandbox.data()))
        left.push_back(e.path().string());
    // The iterator gives its entries in no fixed order; sorting makes the comparison, and the
    // message of a failure, the same on every run.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{sandbox.data() + "/quelor"})) << "the store goes once empty";
    EXPECT_FALSE(Exists(sandbox.config())) << "mimeapps.list and its folder were made for the association";
}

// HOME=/tmp/x/Ωhome installed into "h?/Quelor 98": every path went through Windows-1252. The
// installer's folder and the current folder have such names too.
TEST_F(InstallRun, AnyFolderNameInstallsIsRecordedAndUninstalls)
{
    const struct {
        const char* what;
        std::string name; // of the home, the installer's folder and the current folder
        bool fitsWindows1252; // then the files read and write as the earlier versions did
    } cases[] = {
        {"Windows-1252", "Jérôme", true},
        {"Greek", "Ωhome", false},
        {"Polish", "Łódź", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string home = dir.path() + "/" + c.name;
        std::filesystem::create_directories(home);
        // HOME is changed for this round and restored at its end. "~/" in the script then leads to
        // a folder with the special name.
        install_tests::ScopedEnv homeEnv("HOME", home);
        source = dir.path() + "/" + c.name + " bin";
        work = dir.path() + "/" + c.name + " ailleurs";
        // source and work have just changed, so the files and the script are written again under
        // the new names.
        populate();
        target = home + "/Jeux/Quelor 98";
        const std::string text = c.fitsWindows1252 ? platform::Utf8ToCp1252(target) : "\xEF\xBB\xBF" + target;

        ScriptedDialogs dialogs;
        install(dialogs, [&](TFormOptions& o) {
            EXPECT_EQ(o.directory(), target) << "~/ is the home folder";
            EXPECT_EQ(o.EditRepertoire->text(), QString::fromStdString(target));
            o.ButtonInstaller->click();
            return o.modalResult();
        });
        EXPECT_TRUE(dialogs->messages().empty());
        EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
        for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "Install"})
            EXPECT_EQ(ReadBytes(target + "/" + name), ReadBytes(source + "/" + name)) << name;
        // A question mark is what a character turns into when a table does not hold it. No path
        // may contain one, or the file was made under a wrong name.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find('?'), std::string::npos) << entry.path();

        EXPECT_EQ(ReadBytes(target + "/UnInstall.Dat"),
            CrLf(Script(text, {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst", "Autre.mst"})));
        EXPECT_EQ(Value(RegistryRoot::LocalMachine, AppPathKey, "Path"), text);
        EXPECT_EQ(
            Value(RegistryRoot::ClassesRoot, "mstfile\\DefaultIcon", ""), platform::EncodePathText(target + "/Quelor"));
        const std::string entry = sandbox.data() + "/applications/fr.quelor.Quelor.desktop";
        // The desktop entry has the path in plain UTF-8 without the mark, in contrast to the
        // registry values above.
        EXPECT_NE(ReadBytes(entry).find("Exec=\"" + target + "/Quelor\" %f\n"), std::string::npos) << ReadBytes(entry);
        EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "");

        const std::vector<std::string> args = registeredUninstallArguments();
        // The stored command must decode to the very same folder, or the uninstallation would look
        // for its record elsewhere.
        ASSERT_EQ(args, (std::vector<std::string>{"/s", target}));
        dialogs->answerMessage(ModalResult::OK);
        uninstall(args, work);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        // That sentence appears when the registry entries were kept. Its absence shows that the
        // folder read back from the record was recognised as the one being removed.
        EXPECT_EQ(dialogs->messages()[0].text.find(Ansi("Les inscriptions")), std::string::npos)
            << dialogs->messages()[0].text;
        EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
        for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "UnInstall.Dat"})
            EXPECT_FALSE(Exists(target + "/" + name)) << name;
        EXPECT_TRUE(Exists(target + "/Install"));
        EXPECT_FALSE(Value(RegistryRoot::ClassesRoot, ".mst", "").has_value());
        EXPECT_FALSE(Value(RegistryRoot::LocalMachine, UninstallKey, "UninstallString").has_value());
        EXPECT_FALSE(Value(RegistryRoot::LocalMachine, AppPathKey, "Path").has_value());
        EXPECT_FALSE(Exists(entry));
    }
}

// Installed into "Quelor 100%", the program started neither from the menu nor by a double click.
TEST_F(InstallRun, AProgramInstalledUnderAPercentSignStartsFromTheMenuAndTheAssociation)
{
    // The test needs a real launcher, because what counts is how a desktop reads the entry and not
    // merely the bytes in it.
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gio is missing: install the Debian package libglib2.0-bin (tools/setup.sh does)";
    // In the Exec line of a desktop entry a percent sign starts a code such as %f, and a literal
    // one is written twice. The folder ends in one to put this to the test.
    target = dir.path() + "/Jeux/Quelor 100%";
    const std::string ran = dir.path() + "/ran";
    // The program is replaced by a script that writes down how it was called: its own path on the
    // first line, then one line for each argument.
    WriteFile(source + "/Quelor", install_tests::ArgumentsRecorder(ran), 0755);
    ScriptedDialogs dialogs;
    install(dialogs, target, true);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));

    const std::string entry = sandbox.data() + "/applications/fr.quelor.Quelor.desktop";
    const std::string program = target + "/Quelor";
    const std::string example = target + "/Exemple.mst";
    EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "");
    EXPECT_EQ(install_tests::RunGio({"launch", entry}), "") << ReadBytes(entry);
    EXPECT_EQ(ReadBytes(ran), program + "\n") << "from the menu";
    EXPECT_EQ(install_tests::RunGio({"launch", entry, example}), "");
    EXPECT_EQ(ReadBytes(ran), program + "\n" + example + "\n") << "from the menu, with a sheet";
    // Without this the last check could be satisfied by the file that the previous launch left,
    // which has the same content.
    std::filesystem::remove(ran);
    EXPECT_EQ(install_tests::RunGio({"open", example}), "");
    EXPECT_EQ(ReadBytes(ran), program + "\n" + example + "\n") << "by the association";
}

// ---- Uninstallation ----

TEST_F(InstallRun, RegisteredUninstallCommandRemovesWhatWasInstalled)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
    }
    // A sheet in the program's folder that no list names. The uninstallation deletes by the
    // record, not by folder or extension, so it must survive.
    WriteFile(target + "/Feuille.mst", "a sheet of the user", 0644);
    // The arguments come from the registry and not from the test, so installing and removing are
    // checked against each other.
    const std::vector<std::string> args = registeredUninstallArguments();
    ASSERT_EQ(args, (std::vector<std::string>{"/s", target})) << "the folder comes back whole";

    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall(args, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto box = dialogs->messages()[0];
    EXPECT_EQ(box.kind, platform::MsgKind::Plain);
    EXPECT_EQ(box.title, "Installation");
    EXPECT_EQ(box.buttons, unsigned(platform::mbOK));
    // The installer deletes neither itself nor the folder, and the box leaves both to the user.
    // That is why Install is expected to be there below.
    EXPECT_EQ(box.text,
        Ansi("Il vous reste à détruire le fichier Install dans le dossier ") + target
            + Ansi(" ainsi que le répertoire ") + target + Ansi(" pour terminer la désinstallation"));
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));

    for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "UnInstall.Dat"})
        EXPECT_FALSE(Exists(target + "/" + name)) << name;
    EXPECT_TRUE(Exists(target + "/Install"));
    EXPECT_TRUE(Exists(target + "/Feuille.mst"));

    Registry reg;
    reg.setRootKey(RegistryRoot::ClassesRoot);
    EXPECT_FALSE(reg.keyExists("mstfile"));
    EXPECT_FALSE(reg.keyExists(".mst"));
    reg.setRootKey(RegistryRoot::LocalMachine);
    EXPECT_FALSE(reg.keyExists(UninstallKey));
    EXPECT_FALSE(reg.keyExists(AppPathKey));
    EXPECT_FALSE(reg.keyExists("SOFTWARE")) << "the keys made for the entries go with them";
    EXPECT_FALSE(Exists(sandbox.registryFile())) << "and the store, left empty";
    EXPECT_FALSE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
    EXPECT_FALSE(Exists(sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml"));
    EXPECT_FALSE(Exists(sandbox.config() + "/mimeapps.list")) << "made for our lines, it goes with them";

    // Once more: no record, the open error, nothing changes.
    const std::string storeAfter = ReadBytes(sandbox.registryFile());
    dialogs->answerMessage(ModalResult::OK);
    // The record went with the first run, and without it nothing tells which files belong to the
    // program. The second run must stop at that, leaving the user's sheet alone. The messages of
    // both runs gather in the same list, hence the index 1.
    uninstall(args, work);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].kind, platform::MsgKind::Error);
    EXPECT_EQ(dialogs->messages()[1].text, "Ne peut ouvrir le fichier " + target + "/UnInstall.Dat.");
    EXPECT_TRUE(Exists(target + "/Install"));
    EXPECT_TRUE(Exists(target + "/Feuille.mst"));
    EXPECT_EQ(ReadBytes(sandbox.registryFile()), storeAfter);
}

// Killed between the deletion of the record and the registry's, an uninstallation left the keys,
// the menu entry and the association for good: the rerun found no record. Killed at any step, or
// in the middle of rewriting the desktop's files, it is finished by a rerun.
TEST_F(InstallRun, AnUninstallationKilledAnywhereIsFinishedByARerun)
{
    // The user's own associations make mimeapps.list larger than the size limit below.
    std::string mimeapps = "[Default Applications]\n";
    // About 37900 bytes in all: a thousand lines of 36 to 38 characters. The limit of 20000 lets
    // the small registry store be written and strikes during the rewriting of this file.
    for (int i = 0; i < 1000; ++i) mimeapps += "application/x-autre-" + std::to_string(i) + "=autre.desktop\n";
    std::filesystem::create_directories(sandbox.config());
    WriteFile(sandbox.config() + "/mimeapps.list", mimeapps);
    // A step greater than 0 kills as that step is shown, before its work; 0 leaves it to the size
    // limit. Step 6 comes after the five files, and at step 7 nothing is left to do.
    const struct {
        const char* what;
        int step;
        rlim_t limit;
    } cases[] = {
        {"before the first file", 1, RLIM_INFINITY},
        {"among the files", 3, RLIM_INFINITY},
        {"before the registry", 6, RLIM_INFINITY},
        {"rewriting mimeapps.list", 0, 20000},
        {"at the last step", 7, RLIM_INFINITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ScriptedDialogs dialogs;
            install(dialogs, target, true);
            ASSERT_EQ(lastJob, Ansi("Installation terminée avec succès"));
        }
        killUninstallation(c.step, c.limit);
        // Killed by the limit: the registry has already lost its keys, while mimeapps.list is
        // still the old file with the program's line in it. The rerun must finish the desktop's
        // part although the registry's part is done.
        if (c.step == 0) {
            // The store is written whole before the desktop is touched.
            Registry reg;
            reg.setRootKey(RegistryRoot::ClassesRoot);
            EXPECT_FALSE(reg.keyExists(".mst"));
            EXPECT_NE(ReadBytes(sandbox.config() + "/mimeapps.list").find("x-quelor-sheet"), std::string::npos)
                << "killed in the middle of the desktop's files";
        }
        // At step 7 the record is already gone, and a rerun would give the open error. The state
        // is then checked as the kill left it. In the other cases the record must still be there,
        // since it is what makes a rerun possible.
        if (c.step != 7) {
            ASSERT_TRUE(Exists(target + "/UnInstall.Dat")) << "the record goes last";
            ScriptedDialogs dialogs;
            dialogs->answerMessage(ModalResult::OK);
            uninstall({"/s", target}, work);
            ASSERT_EQ(dialogs->messages().size(), 1u);
            EXPECT_EQ(dialogs->messages()[0].text.rfind(Ansi("Il vous reste à détruire"), 0), 0u)
                << dialogs->messages()[0].text;
            EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
        }
        for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "UnInstall.Dat"})
            EXPECT_FALSE(Exists(target + "/" + name)) << name;
        EXPECT_EQ(HiddenIn(target), std::vector<std::string>{});
        Registry reg;
        reg.setRootKey(RegistryRoot::ClassesRoot);
        EXPECT_FALSE(reg.keyExists("mstfile"));
        EXPECT_FALSE(reg.keyExists(".mst"));
        reg.setRootKey(RegistryRoot::LocalMachine);
        EXPECT_FALSE(reg.keyExists(UninstallKey));
        EXPECT_FALSE(reg.keyExists(AppPathKey));
        EXPECT_FALSE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
        EXPECT_FALSE(Exists(sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml"));
        // The user's thousand lines are back exactly, which also makes this the right starting
        // point for the next round.
        EXPECT_TRUE(ReadBytes(sandbox.config() + "/mimeapps.list") == mimeapps) << "only our lines go";
    }
}

TEST_F(InstallRun, MinimalInstallationUninstallsWithoutComplaint)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    // The current folder is the one being emptied, and the examples in the record were not copied.
    // Neither may lead to a failure or to a second box.
    uninstall({"/s", target}, target); // started from inside the folder
    EXPECT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    EXPECT_FALSE(Exists(target + "/Quelor"));
    EXPECT_FALSE(Exists(target + "/UnInstall.Dat"));
}

// A file that cannot be deleted (here a folder has taken its name) is named, not passed over.
TEST_F(InstallRun, AFileThatCannotBeDeletedIsNamedAtTheEnd)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
    }
    std::filesystem::remove(target + "/Monstres.Dat");
    // A folder with something in it resists both the deletion of a file and that of an empty
    // folder, whatever rights the test runs with.
    std::filesystem::create_directories(target + "/Monstres.Dat/dedans");
    // A file that is already gone has reached the wanted state, so it must not be named in the
    // message.
    std::filesystem::remove(target + "/Quelor.Dat"); // already gone: no failure
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const std::string text = dialogs->messages()[0].text;
    EXPECT_NE(text.find(Ansi("Ces fichiers n'ont pu être effacés : Monstres.Dat")), std::string::npos) << text;
    EXPECT_EQ(text.find("Quelor.Dat"), std::string::npos) << text;
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée, des fichiers restent"));
    EXPECT_FALSE(Exists(target + "/Quelor"));
    // The record goes even though a file remains: the rest of the uninstallation is complete, and
    // the box has named what the user has to delete.
    EXPECT_FALSE(Exists(target + "/UnInstall.Dat"));
}

TEST_F(InstallRun, UninstallFromInsideTheFolderLeavesItForItsParent)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    ScopedCurrentFolder here(target);
    // Built here and not through uninstall(), which would restore the current folder before it
    // could be looked at. The run itself must move from target to its parent, so that the process
    // does not stay in a folder that the user is asked to delete.
    TFormInstall form(target + "/Install", {"/s", target});
    form.FormActivate();
    EXPECT_EQ(std::filesystem::current_path().string(), dir.path() + "/Mes  Jeux");
}

TEST_F(InstallRun, UninstallRecordWithAnEscapingNameDeletesNothing)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    // This file is what "../victime" means when seen from target. It really exists, so a deletion
    // that followed the name would be noticed.
    WriteFile(dir.path() + "/Mes  Jeux/victime", "keep me");
    Lines record = Script(target, {"Quelor", "../victime"}, {});
    testing_support::WriteBytes(target + "/UnInstall.Dat", CrLf(record));
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_NE(
        dialogs->messages()[0].text.find(Ansi("Nom refusé dans le fichier UnInstall.Dat, ligne 13")), std::string::npos)
        << dialogs->messages()[0].text;
    EXPECT_NE(dialogs->messages()[0].text.find(Ansi("Rien n'a été effacé.")), std::string::npos);
    EXPECT_TRUE(Exists(dir.path() + "/Mes  Jeux/victime"));
    // Quelor comes before the bad name in the record and is still there: the names are checked as
    // a whole before the first file is deleted.
    EXPECT_TRUE(Exists(target + "/Quelor"));
    EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
}

// Install, rename the folder, install again, uninstall the renamed one: the new installation
// lost its files, the user's sheet among them, and its registry entries.
TEST_F(InstallRun, UninstallingARenamedInstallationLeavesTheNewOneWhole)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
    }
    const std::string renamed = target + " ancien";
    std::filesystem::rename(target, renamed);
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
    }
    // The sheet bears a name that the record lists, so it would be lost if the files were deleted
    // in the recorded folder instead of the one asked for.
    WriteFile(target + "/Exemple.mst", "la feuille du MJ");
    const std::string store = ReadBytes(sandbox.registryFile());
    const std::string mimeapps = ReadBytes(sandbox.config() + "/mimeapps.list");

    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", renamed}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // The files are deleted in the folder of the command line. The registry entries are kept,
    // because the record was written for another folder and they now serve the installation there;
    // the box gives that reason.
    EXPECT_EQ(dialogs->messages()[0].text,
        Ansi("Il vous reste à détruire le fichier Install dans le dossier ") + renamed
            + Ansi(" ainsi que le répertoire ") + renamed + Ansi(" pour terminer la désinstallation\n\n")
            + Ansi("Les inscriptions du registre n'ont pas été retirées : le fichier UnInstall.Dat a été "
                   "écrit pour le dossier ")
            + target);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    for (const char* name : {"Quelor", "Monstres.Dat", "Quelor.Dat", "Exemple.mst", "Autre.mst", "UnInstall.Dat"}) {
        EXPECT_FALSE(Exists(renamed + "/" + name)) << name;
        EXPECT_TRUE(Exists(target + "/" + name)) << name;
    }
    EXPECT_EQ(ReadBytes(target + "/Exemple.mst"), "la feuille du MJ");
    EXPECT_EQ(ReadBytes(target + "/Quelor.Dat"), std::string(20000, 'q'));
    EXPECT_TRUE(Exists(renamed + "/Install"));
    EXPECT_EQ(ReadBytes(sandbox.registryFile()), store);
    EXPECT_EQ(ReadBytes(sandbox.config() + "/mimeapps.list"), mimeapps);
    EXPECT_TRUE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));

    // The new installation then goes as usual, its registry entries with it.
    dialogs->answerMessage(ModalResult::OK);
    // The registry still holds the command of the new installation, so its own removal works as
    // usual and this time takes the entries with it.
    uninstall(registeredUninstallArguments(), work);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].text.find(Ansi("Les inscriptions")), std::string::npos);
    EXPECT_FALSE(Exists(target + "/Quelor"));
    EXPECT_FALSE(Value(RegistryRoot::ClassesRoot, ".mst", "").has_value());
    EXPECT_FALSE(Value(RegistryRoot::LocalMachine, UninstallKey, "UninstallString").has_value());
}

// A record whose folder line was empty deleted its names in the current folder and unregistered.
TEST_F(InstallRun, RecordWithoutItsFolderDeletesOnlyWhereItWasFound)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    testing_support::WriteBytes(
        target + "/UnInstall.Dat", CrLf(Script("", {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst"})));
    WriteFile(work + "/Monstres.Dat", "du MJ");
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const std::string text = dialogs->messages()[0].text;
    EXPECT_NE(text.find(Ansi("pour terminer la désinstallation\n\nLes inscriptions du registre n'ont pas été "
                             "retirées : le fichier UnInstall.Dat ne nomme aucun dossier")),
        std::string::npos)
        << text;
    // The files in target go, since the command line named that folder; those in work stay. The
    // registry entries stay too, as the record does not say whose they are.
    EXPECT_EQ(ReadBytes(work + "/Quelor"), "decoy");
    EXPECT_EQ(ReadBytes(work + "/Monstres.Dat"), "du MJ");
    EXPECT_FALSE(Exists(target + "/Quelor"));
    EXPECT_FALSE(Exists(target + "/UnInstall.Dat"));
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
}

// The same program installed a second time elsewhere owns the registry entries from then on.
TEST_F(InstallRun, UninstallKeepsTheRegistryEntriesThatAnotherInstallationTookOver)
{
    const std::string other = dir.path() + "/Autres/Quelor 98";
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, true);
        // Both installations use the same keys, so the second one overwrites the paths of the
        // first.
        install(dialogs, other, true);
    }
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    // Here the record does name the folder being removed, so the record alone would allow the
    // entries to go. What keeps them is that they point to the other installation.
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    EXPECT_FALSE(Exists(target + "/Quelor"));
    EXPECT_TRUE(Exists(other + "/Quelor"));
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, "mstfile\\Shell\\Open\\command", ""), "\"" + other + "/Quelor\" \"%1\"");
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, UninstallKey, "UninstallString"),
        "\"" + other + "/Install\" /s \"" + other + "\"");
    EXPECT_EQ(Value(RegistryRoot::LocalMachine, AppPathKey, "Path"), other);
    EXPECT_TRUE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
}

// The record was written through a link planted in the folder, over a file outside it.
TEST_F(InstallRun, TheRecordReplacesALinkInItsPlaceAndWritesNothingThroughIt)
{
    const std::string outside = dir.path() + "/dehors.txt";
    const std::string record = target + "/UnInstall.Dat";
    for (bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        // remove_all deletes a symbolic link itself and not its target, so the file outside
        // survives from one round to the next and is then written afresh.
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        WriteFile(outside, "à garder");
        if (symbolic)
            std::filesystem::create_symlink(outside, record);
        else
            std::filesystem::create_hard_link(outside, record);
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
        EXPECT_TRUE(dialogs->messages().empty());
        EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
        // Writing into the existing record would change this file through either kind of link. A
        // new file put in the record's place cuts the link: the outside file keeps its content,
        // and the record has a single name.
        EXPECT_EQ(ReadBytes(outside), "à garder");
        EXPECT_FALSE(std::filesystem::is_symlink(record));
        EXPECT_EQ(std::filesystem::hard_link_count(record), 1u);
        EXPECT_EQ(ReadBytes(record),
            CrLf(Script(target, {"Quelor", "Monstres.Dat", "Quelor.Dat"}, {"Exemple.mst", "Autre.mst"})));
    }
}

// Killed installations left their hidden copies for ever: 1 GB after fifteen kills.
TEST_F(InstallRun, KilledInstallationLeavesNoTemporaryFileAfterTheNextInstallOrTheUninstall)
{
    killInstallationMidCopy();
    // SIGKILL gives the process no chance to clean up, so the hidden file must be there. Without
    // it the checks below would prove nothing.
    ASSERT_EQ(HiddenIn(target).size(), 1u) << "the killed copy left its temporary file";
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
        EXPECT_EQ(lastJob, Ansi("Installation terminée avec succès"));
    }
    EXPECT_EQ(HiddenIn(target), std::vector<std::string>{});

    // The second kill happens over a finished installation. Its record is still valid, so the
    // uninstallation can run and has to clear the hidden file itself.
    killInstallationMidCopy();
    ASSERT_EQ(HiddenIn(target).size(), 1u);
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    EXPECT_EQ(HiddenIn(target), std::vector<std::string>{});
    EXPECT_FALSE(Exists(target + "/Quelor.Dat"));
}

// A pipe in place of the registry file hung the installer for ever; a folder there ended with
// "Installation terminée avec succès" though nothing was registered.
TEST_F(InstallRun, RegistryFileThatIsNotAFileIsReportedAndLeftAsItIs)
{
    const std::string store = sandbox.registryFile();
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        std::filesystem::remove_all(target);
        // Handles whatever is in the way: nothing in the first round, the pipe of that round in
        // the second.
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        if (pipe) {
            // Opening a pipe to read waits until someone opens it to write. The kind of file has
            // to be found out before it is opened, or the test would not end.
            ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(store);
        }
        ScriptedDialogs dialogs;
        install(dialogs, target, false, 1);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages()[0].kind, platform::MsgKind::Error);
        EXPECT_EQ(dialogs->messages()[0].text,
            Ansi("Le programme ne peut être inscrit dans le registre : le registre ") + store
                + Ansi(" n'est pas un fichier ordinaire. Rien n'a été installé."));
        EXPECT_EQ(lastJob, "");
        EXPECT_FALSE(Exists(target));
        EXPECT_EQ(std::filesystem::is_fifo(store), pipe);
        EXPECT_EQ(std::filesystem::is_directory(store), !pipe);
    }

    // Installed while the file was sound, uninstalled once it is no more.
    std::filesystem::remove_all(store);
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    // Kept to bring the registry back later, as the uninstallation needs the entries in it to
    // finish its work.
    const std::string sound = ReadBytes(store);
    std::filesystem::remove(store);
    ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text,
        Ansi("Impossible de retirer les inscriptions du registre : le registre ") + store
            + Ansi(" n'est pas un fichier ordinaire."));
    // The run stopped at the registry step, which comes before the record is deleted. That order
    // is what allows the rerun below.
    EXPECT_EQ(lastJob, Ansi("Désinscription dans le registre..."));
    EXPECT_TRUE(std::filesystem::is_fifo(store));

    // The record stays for the rerun, which finishes once the registry is back.
    EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
    std::filesystem::remove(store);
    // The same entries return, and the same command now completes: files that went in the first
    // attempt are no obstacle to the second.
    testing_support::WriteBytes(store, sound);
    dialogs->answerMessage(ModalResult::OK);
    uninstall({"/s", target}, work);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(lastJob, Ansi("Désinstallation terminée avec succès"));
    EXPECT_FALSE(Exists(target + "/UnInstall.Dat"));
    EXPECT_FALSE(Value(RegistryRoot::ClassesRoot, ".mst", "").has_value());
    EXPECT_FALSE(Exists(sandbox.data() + "/applications/fr.quelor.Quelor.desktop"));
}

// A store with lines that do not read: the run says so, goes on, and keeps those lines.
TEST_F(InstallRun, ADamagedRegistryStoreIsNamedAndItsLinesKept)
{
    const std::string store = sandbox.registryFile();
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    // A heading that reads, then a line that is neither heading nor value. The damage is confined
    // to lines, which the store can carry along, so the run goes on with a warning instead of
    // being refused.
    const std::string damaged = std::string("[HKEY_CURRENT_USER\\Autre]\n\x01\x02 pas une valeur\n");
    testing_support::WriteBytes(store, damaged);
    ScriptedDialogs dialogs;
    install(dialogs, target, false, 1);
    ASSERT_GE(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text.rfind("Attention : le registre " + store + Ansi(" est endommagé"), 0), 0u)
        << dialogs->messages()[0].text;
    EXPECT_TRUE(Exists(target + "/UnInstall.Dat"));
    // The installation has written its own entries to this file. The unreadable line must have
    // been copied across, not dropped.
    EXPECT_NE(ReadBytes(store).find("\x01\x02 pas une valeur"), std::string::npos);
}

TEST_F(InstallRun, DamagedRecordIsNamedAndNothingIsDeleted)
{
    {
        ScriptedDialogs dialogs;
        install(dialogs, target, false);
    }
    const std::string record = target + "/UnInstall.Dat";
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", " est vide : il y manque le répertoire d'installation (ligne 2)"},
        {"cut short", CrLf({"[R]", target, "[N]", "Quelor 98", "[E]", "mst", "[I]", "Quelor", "[X]"}),
            " s'arrête à la ligne 9 : il y manque le fichier exécutable principal (ligne 10)"},
        {"binary",
            std::string("\x7F"
                        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01",
                20),
            " s'arrête à la ligne 1 : il y manque le répertoire d'installation (ligne 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::WriteBytes(record, c.bytes);
        ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        uninstall({"/s", target}, work);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(
            dialogs->messages()[0].text, "Le fichier " + record + Ansi(c.message) + Ansi(". Rien n'a été effacé."));
        // Each round must leave the files alone, and the next round relies on it: the installation
        // is made once, and only the record is written again.
        EXPECT_TRUE(Exists(target + "/Quelor"));
        EXPECT_TRUE(Exists(record));
    }
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".mst", ""), "mstfile");
}

TEST_F(InstallRun, UninstallFolderFromTheCommandLine)
{
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
    // "/s" alone looks at the root; an unquoted folder with two spaces comes back with one.
    uninstall({"/s"}, work);
    // The words after "/s" are joined with one space between them, so a folder with single spaces
    // is understood without quotes. target has two in a row and is not reached this way, which is
    // why the registered command quotes it.
    uninstall({"/s", dir.path() + "/Mes", "Jeux/Quelor", "98"}, work);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[0].text, "Ne peut ouvrir le fichier /UnInstall.Dat.");
    EXPECT_EQ(
        dialogs->messages()[1].text, "Ne peut ouvrir le fichier " + dir.path() + "/Mes Jeux/Quelor 98/UnInstall.Dat.");
}

} // namespace
