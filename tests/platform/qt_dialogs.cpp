// The real dialog service's pieces that can be looked at without a modal loop: file types, the
// default extension, the file dialogs and the message boxes as built.
#include "platform/QtDialogService.h"

#include "platform/Application.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each entry pairs a label with its pattern. The first is the type a dialog starts on, and the
// second has the Windows pattern "*.*", which the tests expect to reach Qt as "*".
const std::vector<FileFilter> SheetTypes = {{"Fichier Monstres (*.mst)", "*.mst"}, {"Tous fichiers (*.*)", "*.*"}};

// The buttons' captions from left to right, as laid out on screen.
QStringList CaptionsLeftToRight(QMessageBox& box)
{
    // Button positions exist once the box has been laid out, so it is shown before x() is read and
    // hidden again before returning.
    box.show();
    QList<QAbstractButton*> buttons = box.buttons();
    // The order of buttons() need not be the order on screen, so the sort goes by horizontal
    // position.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QAbstractButton* b : buttons) captions << b->text();
    box.hide();
    return captions;
}

// Reads the result back from the "modalResult" property on the button. A null button, as when a
// box has no escape button, reads as None.
ModalResult ResultOf(QAbstractButton* button)
{
    return button ? static_cast<ModalResult>(button->property("modalResult").toInt()) : ModalResult::None;
}

} // namespace

// The label keeps its own parentheses and the real patterns follow in a second pair, because Qt
// takes the last pair as the patterns to match.
TEST(FileTypes, NameFiltersShowTheDescriptionAndMatchAsWindowsDoes)
{
    // In Qt's matching "*.*" asks for a dot in the name, while Windows lists everything under it,
    // so it is turned into "*". The "(*.*)" inside the label stays as text.
    EXPECT_EQ(NameFilters(SheetTypes), QStringLiteral("Fichier Monstres (*.mst) (*.mst);;Tous fichiers (*.*) (*)"));
    // Windows separates patterns with ";" and Qt with a space, so "*.txt;*.dat" becomes "*.txt
    // *.dat". An empty pattern, as in the next check, becomes "*".
    EXPECT_EQ(NameFilters({{"Textes", "*.txt;*.dat"}}), QStringLiteral("Textes (*.txt *.dat)"));
    EXPECT_EQ(NameFilters({{"Rien", ""}}), QStringLiteral("Rien (*)"));
    // The description comes in as Windows-1252, where 0xE9 is "é". The literal is cut after \xE9
    // because the "e" that follows is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(NameFilters({{"Donn\xE9"
                            "es",
                  "*.dat"}}),
        QStringLiteral(u"Données (*.dat)"));
    EXPECT_EQ(NameFilters({}), QString());
}

TEST(FileTypes, DefaultExtensionOnlyWhenTheNameHasNone)
{
    // Name, default extension, expected name. What counts is a dot in the last part of the path:
    // ".cache" has one and stays as it is, while "/home/mj.v2/donjon" has none there and gains
    // ".mst". An empty extension adds nothing, and a name that is empty or ends in "/" has no file
    // part to extend.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"donjon", "mst", "donjon.mst"},
        {"/home/mj/donjon", "mst", "/home/mj/donjon.mst"},
        {"donjon.mst", "mst", "donjon.mst"},
        {"donjon.txt", "mst", "donjon.txt"},
        {"/home/mj.v2/donjon", "mst", "/home/mj.v2/donjon.mst"}, // a dot in a folder does not count
        {"/home/mj/.cache", "mst", "/home/mj/.cache"},
        {"donjon", "", "donjon"},
        {"", "mst", ""},
        {"/home/mj/", "mst", "/home/mj/"},
    };
    for (const auto& [name, ext, expected] : cases) {
        SCOPED_TRACE(name + " + " + ext);
        EXPECT_EQ(WithDefaultExtension(name, ext), expected);
    }
}

TEST(FileDialogs, BuiltWithTitleTypesAndProposedName)
{
    testing_support::TempDir dir;
    FileDialogRequest request;
    request.title = "Sauvegarde d'un fichier Monstres";
    request.filters = SheetTypes;
    request.defaultExt = "mst";
    request.fileName = dir.file("donjon.mst");
    // Opening and saving share the request; the accept mode and the caption of the accept button
    // are what differ between the two rounds.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, save);
        EXPECT_EQ(dialog->windowTitle(), ToQ(request.title));
        EXPECT_EQ(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile holds for opening too. With ExistingFile Qt would turn down a name that does not
        // exist, and the question offering to create it could not be asked.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite)); // asked in French instead
        EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("Annuler"));
        EXPECT_EQ(
            dialog->labelText(QFileDialog::Accept), save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
        // No initialDir is set in this request, so the folder shown has to come from the path in
        // fileName.
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(dir.path()));
        // The types read as given; "Tous fichiers" shows files without an extension too.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The combo and the file model are inner widgets of Qt's own dialog, found by object name
        // or type. The assertion stops the test before a null pointer is used.
        ASSERT_TRUE(types);
        ASSERT_EQ(types->count(), 2);
        // NameFilters gives "Fichier Monstres (*.mst) (*.mst)" for this type; the combo must show
        // it without the added second pair.
        EXPECT_EQ(types->itemText(0), QStringLiteral("Fichier Monstres (*.mst)"));
        EXPECT_EQ(types->itemText(1), QStringLiteral("Tous fichiers (*.*)"));
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        // The list starts filtered by the first type, before anything is selected.
        EXPECT_EQ(model->nameFilters(), QStringList{QStringLiteral("*.mst")});
        // nameFilters() returns the full strings with their patterns, so the second one is taken
        // from there rather than rebuilt. Selecting it must change what the file model lets
        // through, not just the combo.
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        EXPECT_EQ(model->nameFilters(), QStringList{QStringLiteral("*")});
    }
}

namespace {

// The row of a path in the dialog's list, through the dialog's own model; invalid when none.
QModelIndex RowOf(const QFileDialog& dialog, const std::string& path)
{
    auto* files = dialog.findChild<QFileSystemModel*>();
    // The view reads its cells through the proxy, so a row is worth checking only when mapped
    // through it. Without a model or a proxy the index is invalid, which the callers assert
    // against.
    if (!files || !dialog.proxyModel()) return {};
    return dialog.proxyModel()->mapFromSource(files->index(QString::fromStdString(path)));
}

} // namespace

// With LANG=C the system locale is English; what the dialog writes follows the program's locale.
TEST(FileDialogs, SizesAndDatesFollowTheProgramsFrenchLocale)
{
    // A default-constructed QLocale takes the current default, so this keeps the one to put back
    // at the end; the default is shared by the whole process.
    const QLocale previous;
    // Set before the dialog is built, so that whatever it formats from then on is in French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    testing_support::TempDir dir;
    // Twelve bytes stay below any larger unit, so the size column must read "12 octets" with no
    // rounding or decimals.
    testing_support::WriteBytes(dir.file("donjon.mst"), std::string(12, 'x'));
    FileDialogRequest request;
    request.filters = SheetTypes;
    request.fileName = dir.file("donjon.mst");
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, false);
    const QModelIndex file = RowOf(*dialog, dir.file("donjon.mst"));
    ASSERT_TRUE(file.isValid());
    // The columns are those of QFileSystemModel: 0 is the name, 1 the size, 2 the type and 3 the
    // date of last change.
    EXPECT_EQ(file.siblingAtColumn(1).data().toString(), QStringLiteral("12 octets"));
    // The time is read back from the file, since it depends on when the test runs; the expected
    // text is then made with an explicit French locale, apart from the default one.
    const QDateTime modified = QFileInfo(QString::fromStdString(dir.file("donjon.mst"))).lastModified();
    EXPECT_EQ(file.siblingAtColumn(3).data().toString(),
        QLocale(QLocale::French, QLocale::France).toString(modified, QLocale::ShortFormat));
    QLocale::setDefault(previous);
}

// The type of a folder was "Folder": the text had left the context that Qt's French file knows.
TEST(FileDialogs, TheTypeColumnIsFrench)
{
    // The translators go in before the dialog is built, so that the type text is looked up with
    // them in place.
    InstallQtTranslations(*qApp);
    testing_support::TempDir dir;
    // A folder is used because its type is a fixed word from Qt's translations, whereas a file's
    // type depends on its extension.
    std::filesystem::create_directory(dir.file("crypte"));
    FileDialogRequest request;
    request.filters = SheetTypes;
    request.initialDir = dir.path();
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, false);
    const QModelIndex folder = RowOf(*dialog, dir.file("crypte"));
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), QStringLiteral("Dossier"));
    // The other tests of this program see Qt's own texts.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        // The translators are found as direct children of the application. Each is taken out of
        // the lookup before it is deleted; findChildren returned a separate list, so deleting does
        // not disturb the loop.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// accept() is called on a dialog that was never run, and the questions it asks are answered by a
// script. This shows that the answer is known before the dialog takes its result.
TEST(FileDialogs, CreateAndOverwriteQuestionsComeBeforeTheDialogCloses)
{
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.file("donjon.mst"), "");
    testing_support::WriteBytes(dir.file("feuille"), ""); // listed under "Tous fichiers"
    struct Case {
        bool save;
        const char* typed;
        std::optional<ModalResult> answer; // nullopt: no question expected
        std::string question;
        bool accepted;
    };
    // The questions quote the full path after the extension was added. For "nouveau" in the
    // temporary folder, the text names "nouveau.mst" in that folder.
    const std::string existing = dir.file("donjon.mst");
    const std::string fresh = dir.file("nouveau.mst");
    // One open case traced: "donjon" becomes "donjon.mst", which exists, so opening asks nothing
    // and accepts. Saving under the same name asks whether to replace it, and No leaves the dialog
    // unaccepted.
    const std::vector<Case> cases = {
        // The default extension is added before the file is looked for.
        {false, "nouveau", ModalResult::No, "Le fichier " + fresh + Ansi(" n'existe pas.\nVoulez-vous le créer ?"),
            false},
        {false, "nouveau", ModalResult::Yes, "Le fichier " + fresh + Ansi(" n'existe pas.\nVoulez-vous le créer ?"),
            true},
        {false, "donjon", std::nullopt, "", true},
        {true, "donjon", ModalResult::No, existing + Ansi(" existe déjà.\nVoulez-vous le remplacer ?"), false},
        {true, "donjon.mst", ModalResult::Yes, existing + Ansi(" existe déjà.\nVoulez-vous le remplacer ?"), true},
        {true, "nouveau", std::nullopt, "", true},
        // A file without an extension that exists is used under its own name.
        {false, "feuille", std::nullopt, "", true},
        {true, "feuille", ModalResult::Yes, dir.file("feuille") + Ansi(" existe déjà.\nVoulez-vous le remplacer ?"),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.typed);
        // A new script for each case, so that messages() holds the questions of that case and no
        // others.
        testing_support::ScriptedDialogs dialogs;
        // An answer is queued just where a question is expected.
        if (c.answer) dialogs->answerMessage(*c.answer);
        FileDialogRequest request;
        request.title = c.save ? "Sauvegarde d'un fichier Monstres" : "Ouverture d'un fichier Monstres";
        request.filters = SheetTypes;
        request.defaultExt = "mst";
        // The name goes in through the request, in place of keys typed in the dialog.
        request.fileName = dir.file(c.typed);
        // Opening asks about a missing file and saving about an existing one; here a request never
        // has both prompts on.
        request.createPrompt = !c.save;
        request.overwritePrompt = c.save;
        std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, c.save);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the cast still reaches the dialog's own override.
        static_cast<QDialog&>(*dialog).accept(); // what the "Ouvrir" button does
        // result() stays at Rejected until the dialog accepts, so after a No it differs from
        // Accepted without reject() being called.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        const auto shown = dialogs->messages();
        // An assertion rather than an expectation, because shown[0] is read just below.
        ASSERT_EQ(shown.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(shown[0].text, c.question);
            EXPECT_EQ(shown[0].title, request.title);
            EXPECT_EQ(shown[0].buttons, unsigned(mbYes | mbNo));
        }
    }
}

// "Choisissez un terrain" gave a box whose title bar showed "Que...r 98".
TEST(MessageBoxes, AShortMessageLeavesRoomForTheTitle)
{
    MessageRequest request;
    request.kind = MsgKind::Plain;
    request.title = "Quelor 98";
    request.text = "Court";
    request.buttons = mbOK;
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    // The box is not shown here, so adjustSize() has to settle its size before the width is
    // measured.
    box->adjustSize();
    // The message is shorter than the title, so a box sized by its text alone would be too narrow.
    // The 120 pixels come on top of the title's width as an allowance for the rest of the title
    // bar.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("Quelor 98")) + 120);
}

TEST(MessageBoxes, KindsButtonsEscapeAndDefault)
{
    // escape is the result of the button that Escape presses. An empty defaultCaption means that
    // no button is the default.
    struct Case {
        MsgKind kind;
        unsigned buttons;
        QMessageBox::Icon icon;
        QStringList captions;
        ModalResult escape;
        QString defaultCaption;
    };
    // In these rows the captions run Oui, Non, OK, Annuler, Aide whatever the platform's habit.
    // Escape goes to Cancel if there is one, else to No, else to OK. The default is Oui, then OK,
    // unless mbDefaultNo moves it to Non. With mbNo | mbCancel there is neither Oui nor OK, so no
    // default is set.
    const std::vector<Case> cases = {
        {MsgKind::Plain, mbOK, QMessageBox::NoIcon, {"OK"}, ModalResult::OK, "OK"},
        {MsgKind::Warning, mbYesNoCancel, QMessageBox::Warning, {"&Oui", "&Non", "Annuler"}, ModalResult::Cancel,
            "&Oui"},
        {MsgKind::Error, mbOK, QMessageBox::Critical, {"OK"}, ModalResult::OK, "OK"},
        {MsgKind::Information, mbOKCancel, QMessageBox::Information, {"OK", "Annuler"}, ModalResult::Cancel, "OK"},
        {MsgKind::Confirmation, mbYes | mbNo, QMessageBox::Question, {"&Oui", "&Non"}, ModalResult::No, "&Oui"},
        {MsgKind::Confirmation, mbYes | mbNo | mbHelp, QMessageBox::Question, {"&Oui", "&Non", "&Aide"},
            ModalResult::No, "&Oui"},
        // A question whose "Oui" throws something away waits for a "Non" on Enter.
        {MsgKind::Confirmation, mbYes | mbNo | mbDefaultNo, QMessageBox::Question, {"&Oui", "&Non"}, ModalResult::No,
            "&Non"},
        {MsgKind::Warning, mbYes | mbNo | mbOK | mbCancel | mbHelp, QMessageBox::Warning,
            {"&Oui", "&Non", "OK", "Annuler", "&Aide"}, ModalResult::Cancel, "&Oui"},
        {MsgKind::Plain, mbNo | mbCancel, QMessageBox::NoIcon, {"&Non", "Annuler"}, ModalResult::Cancel, ""},
        // A box without any answer still gets a way out.
        {MsgKind::Plain, 0, QMessageBox::NoIcon, {"OK"}, ModalResult::OK, "OK"},
        {MsgKind::Plain, mbHelp, QMessageBox::NoIcon, {"OK", "&Aide"}, ModalResult::OK, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.join(QLatin1Char(' ')).toStdString());
        // The text is passed as Windows-1252 bytes and must come out as the accented text compared
        // below.
        MessageRequest request{c.kind, "Avertissement",
            "Le fichier a \xE9t\xE9 modifi\xE9, d\xE9sirez-vous le sauver ?", c.buttons, "IDH_Preparer"};
        std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Avertissement"));
        EXPECT_EQ(box->text(), QStringLiteral(u"Le fichier a été modifié, désirez-vous le sauver ?"));
        EXPECT_EQ(CaptionsLeftToRight(*box), c.captions);
        EXPECT_EQ(ResultOf(box->escapeButton()), c.escape);
        // A null default button is turned into an empty string, which matches the row that expects
        // none.
        EXPECT_EQ(box->defaultButton() ? box->defaultButton()->text() : QString(), c.defaultCaption);
    }
}

TEST(MessageBoxes, EachAnswerButtonCarriesItsResult)
{
    std::unique_ptr<QMessageBox> box
        = BuildMessageBox({MsgKind::Warning, "t", "x", mbYes | mbNo | mbOK | mbCancel, {}});
    std::map<QString, ModalResult> results;
    // Keyed by caption, so the comparison below fails on a wrong result and equally on a button
    // missing or added.
    for (QAbstractButton* b : box->buttons()) results[b->text()] = ResultOf(b);
    const std::map<QString, ModalResult> expected = {{"&Oui", ModalResult::Yes}, {"&Non", ModalResult::No},
        {"OK", ModalResult::OK}, {"Annuler", ModalResult::Cancel}};
    EXPECT_EQ(results, expected);
}

// A message can quote a file name that holds "<b>". QMessageBox guesses the format by default and
// would drop such tags as markup, so plain text has to be set.
TEST(MessageBoxes, TextIsNeverReadAsMarkup)
{
    std::unique_ptr<QMessageBox> box
        = BuildMessageBox({MsgKind::Error, "Erreur", "Ne peut ouvrir le fichier <b>x</b>", mbOK, {}});
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST(MessageBoxes, HelpButtonOpensTheHelpAndKeepsTheBoxOpen)
{
    // The help file is a setting of the whole application; it is kept here and put back at the end
    // for the tests that follow.
    const std::string previous = ApplicationHelpFile();
    SetApplicationHelpFile(std::string(QUELOR_SOURCE_DIR) + "/tests/platform/fixtures/qt_help.html");
    std::unique_ptr<QMessageBox> box
        = BuildMessageBox({MsgKind::Confirmation, "t", "x", mbOK | mbHelp, "IDH_Preparer"});
    // show() rather than exec(): no modal loop runs, so the test can press the button itself.
    box->show();
    QAbstractButton* help = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("&Aide")) help = b;
    ASSERT_TRUE(help);
    help->click();
    // QMessageBox normally closes on a button click and records the button as the answer. Help
    // must do neither, or the caller would take it for a reply.
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->clickedButton(), nullptr);
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpViewer")) viewer = w;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    box->hide();
    viewer->close();
    SetApplicationHelpFile(previous);
}

// Work that can last shows its progress in a box with "Annuler", once it has lasted half a second;
// the box's cancel stops the work at its next step.
TEST(ProgressBoxes, ShownAfterHalfASecondAndCancelledByAnnuler)
{
    // The real service is used here, not the scripted one, so that its box can be examined.
    QtDialogService service;
    const std::unique_ptr<Progress> progress = service.progress(Ansi("Tirage des rencontres"));
    QProgressDialog* box = nullptr;
    // The Progress returned gives no access to its window, so the box is looked for among the
    // top-level windows by type and object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QProgressDialog*>(w); found && w->objectName() == "ProgressBox") box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimumDuration(), ProgressDelayMs);
    // The check above compares the box with the constant; this one pins the constant itself, so
    // that changing it cannot go unnoticed.
    EXPECT_EQ(ProgressDelayMs, 500);
    EXPECT_EQ(box->labelText(), "Tirage des rencontres");
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Annuler");
    EXPECT_FALSE(box->isVisible()); // not before the delay

    // True tells the work to go on. After the click on the button, the next step returns false.
    EXPECT_TRUE(progress->Step(0, 10));
    // click() works on a hidden button too, so the test need not wait for the delay to pass.
    buttons[0]->click();
    EXPECT_FALSE(progress->Step(1, 10));
    // Advance turns the refusal of a step into an exception, so that work deep in its calls can be
    // left without passing a flag back up.
    EXPECT_THROW(Advance(progress.get(), 2, 10), ECancelled);
}
