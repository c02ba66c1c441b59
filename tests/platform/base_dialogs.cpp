/*
 * Checks how errors, prompts and progress reach the user. The dialog helpers send their prompts to
 * whichever service SetDialogs has installed, so the tests put a scripted one in its place, queue
 * the answers before the prompts come, then read back what was asked. That service is shared by
 * the whole program, and a test that replaces it must put the former one back. The tests go from
 * the text of an error to the guard that shows it, then to the helpers, the scripted service
 * itself and the progress of work done in parts.
 */
#include "common/Errors.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::ScriptedDialogs;

namespace {

// A scripted service whose unexpected prompts the test looks at itself.
class InstalledService {
public:
    // SetDialogs returns the service it replaces, which is kept for the destructor. By the time
    // this body runs the member `service` is already built, so the address handed over is that of
    // a live object.
    InstalledService() { previous_ = platform::SetDialogs(&service); }
    // Runs before the members are destroyed, so the program does not keep the address of a dead
    // service.
    ~InstalledService() { platform::SetDialogs(previous_); }
    platform::ScriptedDialogService service;

private:
    // Borrowed, not owned: it is handed back and never deleted here.
    platform::DialogService* previous_;
};

} // namespace

// A dot is added when the last byte is greater than '.', taken as unsigned. In ASCII ')' is 0x29
// and '.' is 0x2E, so "(5)" stays as it is, while '5' at 0x35 gets its dot. Taken as signed, 0xE9
// would be negative and the accented ending would lose its dot. An empty message has no last byte
// and stays empty.
TEST(UncaughtErrorText, DotRule)
{
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"Fin !", "Fin !"}, // '!' is below '.'
        {"(5)", "(5)"},
        {"5", "5."}, // digits are above '.'
        {"a-", "a-"}, // '-' is just below '.'
        {"a/", "a/."}, // '/' is just above
        {"\xE9", "\xE9."}, // compared as an unsigned byte
        {"", ""},
        {Ansi("Débordement d'entier"), Ansi("Débordement d'entier.")},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::UncaughtErrorText(c.message), c.shown) << c.message;
}

TEST(Guarded, ShowsTheErrorOfTheCommandAndKeepsWhatWasDone)
{
    struct Case {
        std::string name;
        std::function<void()> thrower;
        std::string shown;
    };
    // The shown texts have been through the dot rule: "boom" gains a dot, the list index ends with
    // ')' and does not. Running out of memory has its own wording although std::bad_alloc is a
    // std::exception too, so it has to be told apart from the standard errors. The thrown int
    // covers what has no message at all.
    const Case cases[] = {
        {"program error", [] { throw EConvertError("x"); }, Ansi("'x' n'est pas une valeur entière correcte.")},
        {"list index", [] { throw EListError(7); }, "Index de liste hors limites (7)"},
        {"no memory", [] { throw std::bad_alloc(); }, Ansi("Mémoire insuffisante.")},
        {"standard error", [] { throw std::runtime_error("boom"); }, "boom."},
        {"anything else", [] { throw 42; }, Ansi("Erreur inconnue.")},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        int done = 0;
        // The counter is raised on both sides of the throw. A final value of 1 proves that the
        // command stopped there and that what it had already done was not undone.
        EXPECT_FALSE(platform::Guarded([&] {
            ++done;
            c.thrower();
            ++done;
        })) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        auto shown = dialogs->messages();
        // An ASSERT, because the checks that follow read the first message and there must be one.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].kind, MsgKind::Error) << c.name;
        // The guard titles its box with the program's name, not with the "Erreur" that TitleOfKind
        // gives for the same kind.
        EXPECT_EQ(shown[0].title, "Quelor 98") << c.name;
        EXPECT_EQ(shown[0].text, c.shown) << c.name;
        EXPECT_EQ(shown[0].buttons, unsigned(platform::mbOK)) << c.name;
    }
}

// No answer is queued, since a command that returns normally must not prompt.
TEST(Guarded, ACommandThatEndsWellShowsNothing)
{
    ScriptedDialogs dialogs;
    bool ran = false;
    EXPECT_TRUE(platform::Guarded([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(DialogHelpers, BoxesCarryTheTitleOfTheirKind)
{
    EXPECT_EQ(platform::TitleOfKind(MsgKind::Warning), "Avertissement");
    EXPECT_EQ(platform::TitleOfKind(MsgKind::Error), "Erreur");
    EXPECT_EQ(platform::TitleOfKind(MsgKind::Information), "Information");
    EXPECT_EQ(platform::TitleOfKind(MsgKind::Confirmation), "Confirmation");
    EXPECT_EQ(platform::TitleOfKind(MsgKind::Plain), "Quelor 98");

    ScriptedDialogs dialogs;
    // Answers are used in the order they are queued: OK goes to ShowMessage, No to the question
    // after it.
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::No);
    platform::ShowMessage("Bonjour");
    EXPECT_EQ(platform::MessageDlg("Sauver ?", MsgKind::Confirmation, platform::mbYesNoCancel, "IDH_Quelor"),
        ModalResult::No);
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, MsgKind::Plain);
    EXPECT_EQ(shown[0].title, "Quelor 98");
    EXPECT_EQ(shown[0].text, "Bonjour");
    EXPECT_EQ(shown[0].buttons, unsigned(platform::mbOK));
    EXPECT_EQ(shown[1].title, "Confirmation");
    EXPECT_EQ(shown[1].buttons, unsigned(platform::mbYesNoCancel));
    EXPECT_EQ(shown[1].helpContext, "IDH_Quelor");
}

TEST(DialogHelpers, HelpOpensTheApplicationHelpFileAtTheContext)
{
    // The help file is a setting of the whole program, so the former one is kept to be put back at
    // the end.
    const std::string before = platform::ApplicationHelpFile();
    platform::SetApplicationHelpFile("/opt/quelor/Quelor.hlp");
    ScriptedDialogs dialogs;
    platform::ShowHelp("IDH_Preparer");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].what, "help");
    EXPECT_EQ(dialogs->shown()[0].text, "/opt/quelor/Quelor.hlp");
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_Preparer");
    platform::SetApplicationHelpFile(before);
}

TEST(DialogHelpers, WithoutAServiceEveryPromptIsDeclined)
{
    platform::DialogService* previous = platform::SetDialogs(nullptr);
    // The answer without a service depends on the buttons: Cancel where the box offers it, OK
    // where that is the sole button.
    EXPECT_EQ(platform::MessageDlg("?", MsgKind::Confirmation, platform::mbYesNoCancel), ModalResult::Cancel);
    EXPECT_EQ(platform::MessageDlg("!", MsgKind::Error, platform::mbOK), ModalResult::OK);
    platform::FileDialogRequest request;
    EXPECT_FALSE(platform::Dialogs().openFile(request));
    EXPECT_FALSE(platform::Dialogs().saveFile(request));
    // A declined input must leave the caller's text as it was.
    std::string value = "v";
    EXPECT_FALSE(platform::Dialogs().inputQuery("t", "p", value));
    EXPECT_EQ(value, "v");
    platform::ShowHelp("IDH_Generalites");
    // Puts the former service back and, by the null it returns, confirms that none was installed
    // during the test.
    EXPECT_EQ(platform::SetDialogs(previous), nullptr);
}

TEST(ScriptedDialogService, AnswersInOrderAndRecordsWhatWasAsked)
{
    ScriptedDialogs dialogs;
    // Each step is queued for one kind of prompt, in the order the prompts come below. An empty
    // optional stands for a cancelled dialog.
    dialogs->answerOpen("/tmp/a.mst")
        .answerSave(std::nullopt)
        .answerInput(std::string("Plaine"))
        .answerMessage(ModalResult::Yes);

    platform::FileDialogRequest open;
    open.title = "Ouvrir";
    open.fileName = "proposed.mst";
    EXPECT_TRUE(platform::Dialogs().openFile(open));
    // The chosen name comes back in the request itself, over the proposed one. The record
    // therefore has to hold a copy made before the answer, which is checked further down.
    EXPECT_EQ(open.fileName, "/tmp/a.mst");

    platform::FileDialogRequest save;
    save.title = "Enregistrer sous";
    save.fileName = "keep.mst";
    EXPECT_FALSE(platform::Dialogs().saveFile(save));
    EXPECT_EQ(save.fileName, "keep.mst") << "a cancelled dialog gives no name";

    std::string value = "old";
    EXPECT_TRUE(platform::Dialogs().inputQuery("Terrain", "Nom :", value));
    EXPECT_EQ(value, "Plaine");

    EXPECT_EQ(platform::MessageDlg("Sauver ?", MsgKind::Confirmation, platform::mbYesNoCancel), ModalResult::Yes);

    const auto& shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].what, "open");
    EXPECT_EQ(shown[0].title, "Ouvrir");
    EXPECT_EQ(shown[0].file.fileName, "proposed.mst") << "the request as asked";
    EXPECT_EQ(shown[1].what, "save");
    EXPECT_EQ(shown[2].what, "input");
    EXPECT_EQ(shown[2].title, "Terrain");
    EXPECT_EQ(shown[2].text, "Nom :");
    EXPECT_EQ(shown[3].what, "message");
    EXPECT_EQ(dialogs->messages().size(), 1u);
}

TEST(ScriptedDialogService, FlagsPromptsNobodyScripted)
{
    InstalledService installed;
    auto& service = installed.service;
    std::vector<std::string> reported;
    // The callback takes the reports of unscripted prompts, and its list must match the service's
    // own at the end.
    service.onUnexpected = [&](const std::string& what) { reported.push_back(what); };

    // Nothing scripted: a message is declined.
    EXPECT_EQ(platform::MessageDlg("Vraiment ?", MsgKind::Confirmation, platform::mbYesNoCancel), ModalResult::Cancel);
    ASSERT_EQ(service.unexpected().size(), 1u);
    EXPECT_NE(service.unexpected()[0].find("Vraiment ?"), std::string::npos);

    // A prompt of another kind than the next step is declined, and the step waits for its own.
    service.answerMessage(ModalResult::Yes);
    platform::FileDialogRequest request;
    EXPECT_FALSE(platform::Dialogs().openFile(request));
    EXPECT_EQ(service.unexpected().size(), 2u);
    // The waiting Yes was not used up by the file dialog, so the next message still receives it.
    EXPECT_EQ(service.pending(), 1u);
    EXPECT_EQ(
        platform::MessageDlg("Et maintenant ?", MsgKind::Confirmation, platform::mbYesNoCancel), ModalResult::Yes);
    EXPECT_EQ(service.pending(), 0u);

    // Help needs no step.
    platform::ShowHelp("IDH_Quelor");
    EXPECT_EQ(service.unexpected().size(), 2u);
    EXPECT_EQ(reported, service.unexpected());
    // Declined prompts and help are recorded as well: two messages, one file dialog and one help
    // request.
    EXPECT_EQ(service.shown().size(), 4u);

    // Queues a step that is never asked for, so that clear has something to drop besides the two
    // records.
    service.answerMessage(ModalResult::OK);
    service.clear();
    EXPECT_EQ(service.pending(), 0u);
    EXPECT_TRUE(service.shown().empty());
    EXPECT_TRUE(service.unexpected().empty());
}

// Work in stretches tells one progress: each stretch's share lands in its own part of the whole,
// and the whole's answer to stop comes back through the stretch.
TEST(ProgressPart, TellsItsShareOfTheWhole)
{
    testing_support::RecordedProgress whole;
    // This part starts at 100, is 50 long and belongs to a whole of 300. Step 4 of 10 is told as
    // 100 + 50 * 4 / 10 = 120 of 300.
    platform::ProgressPart second(&whole, 100, 50, 300);
    EXPECT_TRUE(second.Step(0, 10));
    EXPECT_TRUE(second.Step(4, 10));
    EXPECT_TRUE(second.Step(10, 10));
    EXPECT_TRUE(second.Step(12, 10)); // past its end: still within its part
    // A stretch with no work has a total of zero; it is told as its start, with no division by
    // that zero.
    EXPECT_TRUE(second.Step(0, 0));
    EXPECT_EQ(whole.steps,
        (testing_support::RecordedProgress::Steps{{100, 300}, {120, 300}, {150, 300}, {150, 300}, {100, 300}}));
    // Step 1 of 10 comes to 105, below the stop, and goes on. Step 5 comes to 125 and the whole
    // refuses. Advance turns the same refusal into ECancelled, so its callers need not test a
    // result.
    whole.stopAt = 120;
    EXPECT_TRUE(second.Step(1, 10));
    EXPECT_FALSE(second.Step(5, 10));
    EXPECT_THROW(platform::Advance(&second, 6, 10), platform::ECancelled);

    // With no whole to tell, the steps go on as if nobody asked to stop.
    platform::ProgressPart alone(nullptr, 0, 10, 10);
    EXPECT_TRUE(alone.Step(5, 10));
}
