// The modal form base: how a showing ends and what result it leaves.
#include "platform/Form.h"

#include "platform/FormParts.h"
#include "platform/QtDialogService.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A form that records how often it was activated and can answer by itself, so that a modal showing
// ends without a user.
class TFormEssai : public Form {
public:
    using Form::Form;
    int activations = 0;
    ModalResult answerOnActivate = ModalResult::None;
    // Runs before the answer is given, so it sees the form while it is still on screen.
    std::function<void()> onActivate;
    void FormActivate() override
    {
        ++activations;
        if (onActivate) onActivate();
        // With None the form stays open, as a form waiting for its user does.
        if (answerOnActivate != ModalResult::None) setModalResult(answerOnActivate);
    }
};

} // namespace

TEST(Form, ModalResultEndsTheShowingAndIsRecorded)
{
    const std::vector<ModalResult> results
        = {ModalResult::OK, ModalResult::Cancel, ModalResult::Yes, ModalResult::No, ModalResult::Abort};
    // A fresh form for each result, so that nothing recorded by the previous one can make a check
    // pass.
    for (ModalResult r : results) {
        SCOPED_TRACE(static_cast<int>(r));
        TFormEssai form;
        form.show();
        form.setModalResult(r);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.modalResult(), r);
        // QDialog's own result code must hold the same number as the ModalResult; that lets code
        // reading either one agree.
        EXPECT_EQ(form.result(), static_cast<int>(r));
    }
}

TEST(Form, NoResultKeepsTheFormOpen)
{
    TFormEssai form;
    form.show();
    // None means "no answer yet": setting it must not hide the form, unlike the five results of
    // the previous test.
    form.setModalResult(ModalResult::None);
    EXPECT_TRUE(form.isVisible());
    form.hide();
}

TEST(Form, RejectAndAcceptGiveCancelAndOK)
{
    // Escape and the close box go through reject().
    TFormEssai rejected;
    rejected.show();
    rejected.reject();
    EXPECT_FALSE(rejected.isVisible());
    EXPECT_EQ(rejected.modalResult(), ModalResult::Cancel);

    TFormEssai closed;
    closed.show();
    // QDialog answers a close event by calling reject(), so closing must leave the same Cancel as
    // the direct call above.
    closed.close();
    EXPECT_EQ(closed.modalResult(), ModalResult::Cancel);

    TFormEssai accepted;
    accepted.show();
    accepted.accept();
    EXPECT_EQ(accepted.modalResult(), ModalResult::OK);
}

// A plain show() must not call FormActivate; activation belongs to a modal showing through the
// dialog service, as the next two tests check.
TEST(Form, ShowingDirectlyDoesNotActivate)
{
    TFormEssai form;
    form.show();
    EXPECT_EQ(form.activations, 0);
    form.hide();
}

TEST(Form, ShowModalGoesThroughTheDialogService)
{
    testing_support::ScriptedDialogs dialogs;
    TFormEssai form;
    form.setObjectName("FormEssai");
    // The script stands in for the user: its return value becomes the result of ShowModal(), and
    // the form is still activated once.
    dialogs->answerForm([](Form&) { return ModalResult::Yes; });
    EXPECT_EQ(form.ShowModal(), ModalResult::Yes);
    EXPECT_EQ(form.activations, 1);
}

TEST(Form, RealServiceActivatesOnShowAndReturnsTheResult)
{
    // A form that answers in its FormActivate ends its modal loop (rather than leaving the loop
    // running over a hidden form); each showing activates once and starts without a result.
    QtDialogService service;
    TFormEssai form;
    form.answerOnActivate = ModalResult::Yes;
    EXPECT_EQ(service.showModal(form), ModalResult::Yes);
    EXPECT_EQ(form.activations, 1);
    EXPECT_FALSE(form.isVisible());

    // The same form answers differently the second time, so a Yes left over from the first showing
    // would be seen. The count goes from 1 to 2, one activation for each showing.
    form.answerOnActivate = ModalResult::Cancel;
    EXPECT_EQ(service.showModal(form), ModalResult::Cancel);
    EXPECT_EQ(form.activations, 2);
}

// Each showing centred the form again over its window: a form the user had moved came back to the
// middle, and by the frame that the window manager adds, a little lower each time.
TEST(Form, AFormShownClosedAndShownAgainIsWhereItWasLeft)
{
    QtDialogService service;
    QWidget owner;
    // The owner is given a known place and is larger than the form, so there is a middle for the
    // first showing to centre on.
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    TFormEssai form(&owner);
    form.resize(300, 200);
    QRect seen;
    // The form answers as soon as it is activated, so each showModal() below returns by itself.
    // The geometry has been noted by then, because onActivate runs first.
    form.answerOnActivate = ModalResult::OK;
    form.onActivate = [&] { seen = form.geometry(); };
    service.showModal(form);
    const QRect first = seen;
    // Nothing moved the form in between, so any difference comes from the showing itself.
    service.showModal(form);
    EXPECT_EQ(seen, first);

    // Moved by the user, through the window system.
    const QPoint there = first.topLeft() + QPoint(37, 53);
    form.show();
    // The window is moved through its QWindow, which exists once the form was shown.
    // QWidget::move() would mark the widget as explicitly placed, and a move by the window system
    // does not.
    form.windowHandle()->setPosition(there);
    // Lets the move reach the widget; until then geometry() may still give the old place. The
    // assertion that follows makes sure the form really moved before anything is concluded from
    // it.
    QCoreApplication::processEvents();
    ASSERT_EQ(form.geometry().topLeft(), there);
    form.hide();
    service.showModal(form);
    EXPECT_EQ(seen, QRect(there, first.size()));
    // Shown once more in the same place, since a drift by the height of a frame could build up
    // from one showing to the next.
    service.showModal(form);
    EXPECT_EQ(seen, QRect(there, first.size()));
}

// ---------------------------------------------------------------------------------------------
namespace {

// A form as the programs build theirs: boxes of every kind, a disabled and an enabled button
// with accelerators, OK the default.
class TFormClavier : public Form {
public:
    TFormClavier()
    {
        auto* layout = new QVBoxLayout(this);
        Line = new QLineEdit(this);
        Text = new QTextEdit(this);
        Plain = new QPlainTextEdit(this);
        Spin = new QSpinBox(this);
        // The default range of a QSpinBox stops at 99 and would refuse "134", the text expected
        // once 4 is typed after 13.
        Spin->setRange(0, 1000000);
        Combo = new QComboBox(this);
        Combo->setEditable(true);
        List = new QComboBox(this);
        // From "13", the letter T moves to "Troll", the first item beginning with it. An Alt+T
        // that leaked through would therefore show as a changed selection.
        List->addItems({"13", "Troll", "Tigre"});
        Tresor = new QPushButton(QString::fromUtf8("&Trésor"), this);
        // Disabled, its Alt+T presses nothing; the risk is that the key then falls through to the
        // box with the focus.
        Tresor->setEnabled(false);
        Nombre = new QPushButton("&Nombre", this);
        Ok = new QPushButton("&OK", this);
        Ok->setDefault(true);
        for (QWidget* w : std::initializer_list<QWidget*>{Line, Text, Plain, Spin, Combo, List, Tresor, Nombre, Ok})
            layout->addWidget(w);
        // This handler counts and leaves the form open, whereas the one for OK ends it, so a test
        // can tell which button a key reached.
        connect(Nombre, &QPushButton::clicked, this, [this] { ++nombreClicks; });
        connect(Ok, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::OK); });
    }

    // The widgets are children of the form, which deletes them; these pointers are good as long as
    // the form lives.
    QLineEdit* Line;
    QTextEdit* Text;
    QPlainTextEdit* Plain;
    QSpinBox* Spin;
    QComboBox* Combo;
    QComboBox* List; // not editable: a letter picks the item it begins
    QPushButton *Tresor, *Nombre, *Ok;
    int nombreClicks = 0;
};

// On screen and active, as the user has it: accelerators and the focus work only there.
void ShowActive(QWidget& form)
{
    // Without an active window hasFocus() stays false, and the tests that assert it would stop
    // there.
    form.show();
    QApplication::setActiveWindow(&form);
}

// One kind of box and how to drive it. The functions take the form as an argument, so one table
// serves every form the tests build.
struct Box {
    const char* kind;
    std::function<QWidget*(TFormClavier&)> widget;
    std::function<void(TFormClavier&)> fill; // puts "13" in, the cursor at its end
    std::function<std::string(TFormClavier&)> text;
    // The boxes that take typing keep these defaults: "13" followed by 4 gives "134". The list
    // cannot be typed into and gives its own key and text instead.
    Qt::Key plainKey = Qt::Key_4; // without Alt it still does what it does
    const char* afterPlainKey = "134";
};

// The table is built at the first call and then shared, so the reference stays valid for the whole
// run.
const std::vector<Box>& Boxes()
{
    static const std::vector<Box> boxes = {
        {"line", [](TFormClavier& f) { return f.Line; }, [](TFormClavier& f) { f.Line->setText("13"); },
            [](TFormClavier& f) { return f.Line->text().toStdString(); }},
        {"text", [](TFormClavier& f) { return f.Text; },
            [](TFormClavier& f) {
                f.Text->setPlainText("13");
                // setPlainText() leaves the cursor at the start, where a typed 4 would give "413";
                // it is moved to the end so that "134" comes out.
                f.Text->moveCursor(QTextCursor::End);
            },
            [](TFormClavier& f) { return f.Text->toPlainText().toStdString(); }},
        {"plain", [](TFormClavier& f) { return f.Plain; },
            [](TFormClavier& f) {
                f.Plain->setPlainText("13");
                f.Plain->moveCursor(QTextCursor::End);
            },
            [](TFormClavier& f) { return f.Plain->toPlainText().toStdString(); }},
        {"spin", [](TFormClavier& f) { return f.Spin; },
            [](TFormClavier& f) {
                f.Spin->setValue(13);
                // The spin box types into an inner line edit. end(false) puts its cursor last and
                // selects nothing, as a selection would be replaced by the typed key.
                f.Spin->findChild<QLineEdit*>()->end(false);
            },
            [](TFormClavier& f) { return f.Spin->text().toStdString(); }},
        {"combo", [](TFormClavier& f) { return f.Combo; }, [](TFormClavier& f) { f.Combo->setEditText("13"); },
            [](TFormClavier& f) { return f.Combo->currentText().toStdString(); }},
        {"list", [](TFormClavier& f) { return f.List; }, [](TFormClavier& f) { f.List->setCurrentIndex(0); },
            [](TFormClavier& f) { return f.List->currentText().toStdString(); }, Qt::Key_T, "Troll"},
    };
    return boxes;
}

} // namespace

TEST(FormKeys, AnAltLetterNeverTypesIntoATextBox)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* what;
    };
    const Key keys[] = {{Qt::Key_T, Qt::AltModifier, "Alt+T, the accelerator of a disabled button"},
        {Qt::Key_Z, Qt::AltModifier, "Alt+Z, nobody's accelerator"},
        {Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier, "Alt+Shift+T"}, {Qt::Key_5, Qt::AltModifier, "Alt+5"}};
    // One form serves all boxes and keys, so the count of clicks checked at the end covers the
    // whole run.
    TFormClavier form;
    ShowActive(form);
    for (const Box& box : Boxes()) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(box.kind) + ", " + key.what);
            // Filled again before each key, so that one failure does not spoil the checks after
            // it.
            box.fill(form);
            QWidget* widget = box.widget(form);
            widget->setFocus();
            ASSERT_TRUE(widget->hasFocus());
            QTest::keyClick(widget, key.key, key.modifiers);
            EXPECT_EQ(box.text(form), "13");
        }
        // The box must still take an ordinary key. Without this check, a box that ignored the
        // keyboard altogether would pass everything above.
        QTest::keyClick(box.widget(form), box.plainKey);
        EXPECT_EQ(box.text(form), box.afterPlainKey) << box.kind;
    }
    EXPECT_EQ(form.nombreClicks, 0);
}

TEST(FormKeys, TheAcceleratorOfAnEnabledButtonPressesItAndTypesNothing)
{
    for (const Box& box : Boxes()) {
        // A new form for each box, because the button is still held down by its animation when the
        // checks are done.
        TFormClavier form;
        ShowActive(form);
        box.fill(form);
        box.widget(form)->setFocus();
        QTest::keyClick(box.widget(form), Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(form.Nombre->isDown()) << box.kind; // the click follows the button's animation
        EXPECT_EQ(box.text(form), "13") << box.kind;
    }
}

TEST(FormKeys, EnterConfirmsWhicheverButtonWasClickedBefore)
{
    struct Case {
        const char* what;
        Qt::Key key;
        bool focusBackToTheBox;
        bool buttonAddedLater;
    };
    for (const Case& c : {Case{"Return on the clicked button", Qt::Key_Return, false, false},
             Case{"Enter on the clicked button", Qt::Key_Enter, false, false},
             Case{"Return in the box", Qt::Key_Return, true, false},
             Case{"Return on a button made once the form was shown", Qt::Key_Return, false, true}}) {
        SCOPED_TRACE(c.what);
        TFormClavier form;
        ShowActive(form);
        QPushButton* button = form.Nombre;
        int laterClicks = 0;
        if (c.buttonAddedLater) {
            // A QPushButton inside a dialog has autoDefault on unless told otherwise. The form
            // must turn it off for buttons added after it was shown too, not just for those it
            // found then.
            button = new QPushButton("&Plus", &form);
            QObject::connect(button, &QPushButton::clicked, [&laterClicks] { ++laterClicks; });
            form.layout()->addWidget(button);
            button->show();
        }
        // The mouse click gives the button the focus, the state in which Return would normally
        // press that button again.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->hasFocus());
        QWidget* target = button;
        if (c.focusBackToTheBox) {
            form.Line->setFocus();
            target = form.Line;
        }
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
            // With autoDefault on, a focused button takes over as the default and Return would
            // press it instead of OK.
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
            EXPECT_EQ(b->isDefault(), b == form.Ok) << b->text().toStdString();
        }
        QTest::keyClick(target, c.key);
        // The mouse click accounts for the single click. Had the key pressed the button again the
        // sum would be 2, whichever of the two buttons was used.
        EXPECT_EQ(form.nombreClicks + laterClicks, 1);
        EXPECT_EQ(form.modalResult(), ModalResult::OK);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(FormKeys, EscapePressesTheEscapeButtonOrCancels)
{
    // The editors name their "Abandon" button: Escape runs its handler (which may do more than
    // end the form) and leaves its result; a form that names none ends with Cancel.
    struct Case {
        const char* what;
        bool namesButton;
        bool buttonEnabled;
        Qt::KeyboardModifiers modifiers;
        int clicks;
        ModalResult result;
        bool open;
    };
    // A disabled escape button blocks Escape: the form stays open and does not fall back to
    // Cancel, which is kept for forms that name no button. Shift+Escape is not taken for Escape
    // and does nothing.
    for (const Case& c : {Case{"no escape button", false, true, Qt::NoModifier, 0, ModalResult::Cancel, false},
             Case{"escape button", true, true, Qt::NoModifier, 1, ModalResult::Abort, false},
             Case{"disabled escape button", true, false, Qt::NoModifier, 0, ModalResult::None, true},
             Case{"Shift+Escape", true, true, Qt::ShiftModifier, 0, ModalResult::None, true}}) {
        SCOPED_TRACE(c.what);
        TFormClavier form;
        auto* abandon = new QPushButton("Abandon", &form);
        abandon->setEnabled(c.buttonEnabled);
        int clicks = 0;
        QObject::connect(abandon, &QPushButton::clicked, &form, [&] {
            ++clicks;
            // Abort differs from the Cancel of the fallback, so the result tells whether the
            // handler ran or the form ended by itself.
            form.setModalResult(ModalResult::Abort);
        });
        if (c.namesButton) form.setEscapeButton(abandon);
        ShowActive(form);
        form.Line->setFocus();
        QTest::keyClick(form.Line, Qt::Key_Escape, c.modifiers);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(form.modalResult(), c.result);
        EXPECT_EQ(form.isVisible(), c.open);
    }
}

TEST(FormKeys, EscapeFallsBackToCancelOnceTheEscapeButtonIsGone)
{
    TFormClavier form;
    auto* abandon = new QPushButton("Abandon", &form);
    form.setEscapeButton(abandon);
    // The form must notice that its button was deleted; pressing Escape would otherwise go through
    // a pointer to freed memory.
    delete abandon;
    ShowActive(form);
    QTest::keyClick(form.Line, Qt::Key_Escape);
    EXPECT_EQ(form.modalResult(), ModalResult::Cancel);
}

TEST(FormKeys, F1PressesTheHelpButtonOrShowsTheFormsHelpPage)
{
    struct Case {
        const char* what;
        bool helpButton;
        bool enabled;
        const char* context;
        int clicks;
        const char* shown; // the help context shown, "" for none
    };
    // An enabled help button wins over the context: with both, the click is counted and no page is
    // shown. Disabled, it gives way to the context. With neither, F1 does nothing.
    for (const Case& c :
        {Case{"help button", true, true, "", 1, ""}, Case{"help button and a context", true, true, "IDH_Autre", 1, ""},
            Case{"disabled help button, context", true, false, "IDH_Autre", 0, "IDH_Autre"},
            Case{"context only", false, true, "IDH_Autre", 0, "IDH_Autre"}, Case{"neither", false, true, "", 0, ""}}) {
        SCOPED_TRACE(c.what);
        testing_support::ScriptedDialogs dialogs;
        TFormClavier form;
        int clicks = 0;
        if (c.helpButton) {
            // Made as the forms make theirs: it becomes the form's help button.
            QPushButton* aide = MakeFormButton(&form, "BitBtnAide", QStringLiteral("&Aide"), ButtonIcon::Help);
            aide->setEnabled(c.enabled);
            QObject::connect(aide, &QPushButton::clicked, &form, [&] { ++clicks; });
        }
        // An empty context stands for a form that has no help page.
        form.setHelpContext(c.context);
        ShowActive(form);
        QTest::keyClick(form.Line, Qt::Key_F1);
        EXPECT_EQ(clicks, c.clicks);
        std::string shown;
        // shown() can hold other entries, so the help ones are picked out; the text stays empty
        // when there is none, which matches the "" of the cases.
        for (const auto& s : dialogs->shown())
            if (s.what == "help") shown = s.helpContext;
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(form.isVisible()); // help never ends the form
        form.close();
    }
}
