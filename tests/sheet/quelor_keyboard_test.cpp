// The card area with the keyboard alone: the focus, the current card and its frame, the keys
// that move, edit, delete and open the menu; and what screen readers are told of the cards and
// the tool buttons.
#include "common/FieldStrings.h"
#include "database/UnitChoixMonstre.h"
#include "platform/LineFile.h"
#include "preparation/UnitMonstre.h"
#include "sheet/CardAccessibility.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::ScriptedDialogs;
using testing_support::SparseLine;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A sheet line with a name, a ready flag and an encounter time.
std::string SheetLine(const std::string& name, const std::string& ready = "", const std::string& time = "")
{
    return SparseLine({{field::Name, name}, {field::Ready, ready}, {field::EncounterTime, time}}, 37);
}

using Names = std::vector<std::string>;

class Keyboard : public testing_support::WindowTest {
protected:
    void TearDown() override { EXPECT_TRUE(dialogs->unexpected().empty()); }

    // The window shown and active; the focus where the system puts it, then taken off the cards.
    void Show()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        ASSERT_FALSE(Area()->hasFocus());
    }

    // The sheet opened from a file of these lines.
    void Open(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteBytes(dir.file("feuille.mst"), bytes);
        dialogs->answerOpen(dir.file("feuille.mst"));
        form->Ouvrir1Click();
        ASSERT_EQ(form->Sheet().size(), lines.size());
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Area(), key, modifiers); }

    // Tab from the window to the cards.
    void TabToCards()
    {
        QTest::keyClick(form.get(), Qt::Key_Tab);
        ASSERT_TRUE(Area()->hasFocus());
    }

    QWidget* Area() const { return form->PaintBox(); }
    QString Panel() const { return form->StatusText(0); }

    // Whether card i is wholly within the part of the area the view shows.
    bool InSight(int i) const { return Area()->visibleRegion().boundingRect().contains(form->CardRect(i)); }
};

} // namespace

TEST_F(Keyboard, TabReachesTheCardsAloneAndTheirFirstCardBecomesCurrent)
{
    Open({SheetLine("Orque", "O"), SheetLine("Gobelin")});
    EXPECT_EQ(form->CurrentCard(), -1); // no card is current before the cards have the focus
    Show();
    TabToCards();
    EXPECT_EQ(form->CurrentCard(), 0);
    EXPECT_EQ(Panel(), QString::fromUtf8("Monstre prêt"));

    // The only stop of Tab: neither the tool buttons nor the view around the cards.
    std::vector<std::string> stops;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) stops.push_back(w->objectName().toStdString());
    EXPECT_EQ(stops, std::vector<std::string>{"PaintBoxMonstres"});
    for (QToolButton* button : form->findChild<QToolBar*>("PanelTop")->findChildren<QToolButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    // Tab again, on the cards already: it comes back to them and says the current card again.
    form->PaintBoxMonstresMouseMove(2, 2); // the pointer off the cards empties the panel
    ASSERT_EQ(Panel(), QString());
    QTest::keyClick(Area(), Qt::Key_Tab);
    EXPECT_TRUE(Area()->hasFocus());
    EXPECT_EQ(Panel(), QString::fromUtf8("Monstre prêt"));
}

TEST_F(Keyboard, AnEmptySheetHasNoCurrentCardAndAnAddedCardBecomesCurrent)
{
    Show();
    TabToCards();
    EXPECT_EQ(form->CurrentCard(), -1);
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_EQ(form->CurrentCard(), -1);
    Key(Qt::Key_Return); // nothing to edit: no prompt
    Key(Qt::Key_Delete);

    Choose("Orque");
    EXPECT_EQ(form->CurrentCard(), 0);
    Choose("Gobelin");
    EXPECT_EQ(form->CurrentCard(), 1); // the card just added, to prepare next
    form->Annuler2Click();
    EXPECT_EQ(form->CurrentCard(), 0);
    form->Annuler2Click();
    EXPECT_EQ(form->CurrentCard(), -1);
}

TEST_F(Keyboard, TheMovingKeysGoFromCardToCardAndKeepTheCurrentOneInSight)
{
    // Enough cards for several pages; every third one ready.
    std::vector<std::string> lines;
    for (int k = 0; k < 60; ++k) lines.push_back(SheetLine("Monstre " + std::to_string(k), k % 3 == 0 ? "O" : "N"));
    Open(lines);
    Show();
    TabToCards();
    auto* scroll = form->findChild<QScrollArea*>("ScrollBoxMonstres");
    const int perPage = scroll->viewport()->height() / form->CardRect(0).height();
    ASSERT_GT(perPage, 2);
    ASSERT_LT(3 * perPage, 59);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int current;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1},
        {Qt::Key_Down, Qt::KeypadModifier, 2},
        {Qt::Key_Up, Qt::NoModifier, 1},
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Up, Qt::NoModifier, 0}, // at the top already
        {Qt::Key_PageDown, Qt::NoModifier, perPage},
        {Qt::Key_PageDown, Qt::NoModifier, 2 * perPage},
        {Qt::Key_PageUp, Qt::NoModifier, perPage},
        {Qt::Key_End, Qt::NoModifier, 59},
        {Qt::Key_Down, Qt::NoModifier, 59}, // at the end already
        {Qt::Key_PageDown, Qt::NoModifier, 59},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 59},
        {Qt::Key_Up, Qt::NoModifier, 58},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        const std::string what = QKeySequence(step.key | step.modifiers).toString().toStdString();
        EXPECT_EQ(form->CurrentCard(), step.current) << what;
        EXPECT_TRUE(InSight(form->CurrentCard())) << what;
        EXPECT_EQ(Panel(), QString::fromUtf8(step.current % 3 == 0 ? "Monstre prêt" : "Monstre non prêt")) << what;
    }
    Key(Qt::Key_End);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    // The pointer leaving (as when a menu opens) leaves what the keys said.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Area(), &leave);
    EXPECT_EQ(Panel(), QString::fromUtf8("Monstre non prêt"));
    EXPECT_FALSE(form->Modified()); // moving between cards changes nothing
}

TEST_F(Keyboard, EnterPreparesTheCurrentCardAsAClickOnItsTitle)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Open({SheetLine("Orque"), SheetLine("Gobelin")});
        Show();
        TabToCards();
        Key(Qt::Key_Down);
        std::string caption;
        dialogs->answerForm([&](Form& f) {
            caption = f.windowTitle().toStdString();
            auto& m = dynamic_cast<TFormMonstre&>(f);
            m.EditNombre->setText(QStringLiteral("4"));
            m.EditPV->setText(QStringLiteral("8  8  8  8"));
            return ModalResult::OK;
        });
        Key(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(caption, "Monstre : Gobelin") << key;
        EXPECT_EQ(GetField(form->Sheet()[1], field::Ready), "O") << key;
        EXPECT_EQ(GetField(form->Sheet()[1], field::Number), "4") << key;
        EXPECT_EQ(GetField(form->Sheet()[0], field::Ready), "") << key;
        EXPECT_EQ(form->CurrentCard(), 1) << key;
        EXPECT_EQ(Panel(), QString::fromUtf8("Monstre prêt")) << key; // what the card is now
        EXPECT_EQ(dialogs->pending(), 0u);
        dialogs->answerMessage(ModalResult::No); // the next sheet: the edit is not saved
    }
    form->Nouveau1Click();
}

TEST_F(Keyboard, DeleteAsksAsSupprimerDoesAndTheNextCardBecomesCurrent)
{
    Open({SheetLine("Orque"), SheetLine("Gobelin"), SheetLine("Troll", "O")});
    Show();
    TabToCards();
    Key(Qt::Key_Down);

    dialogs->answerMessage(ModalResult::No);
    Key(Qt::Key_Delete);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto question = dialogs->messages()[0];
    EXPECT_EQ(question.text, "Supprimer le monstre Gobelin ?");
    EXPECT_EQ(question.kind, MsgKind::Confirmation);
    EXPECT_EQ(question.buttons, platform::mbYesNoCancel);
    EXPECT_EQ(SheetNames(), (Names{"Orque", "Gobelin", "Troll"}));
    EXPECT_EQ(form->CurrentCard(), 1);

    const struct {
        Names left;
        int current;
    } deletes[] = {
        {{"Orque", "Troll"}, 1}, // the card that took its place
        {{"Orque"}, 0}, // the last card went: the one before
        {{}, -1},
    };
    for (const auto& step : deletes) {
        dialogs->answerMessage(ModalResult::Yes);
        Key(Qt::Key_Delete);
        EXPECT_EQ(SheetNames(), step.left);
        EXPECT_EQ(form->CurrentCard(), step.current);
    }
    EXPECT_EQ(dialogs->pending(), 0u);
    Key(Qt::Key_Delete); // nothing left to ask about
    EXPECT_EQ(dialogs->messages().size(), 4u);
}

TEST_F(Keyboard, TheMenuKeysOpenTheCardMenuOnTheCurrentCard)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    // The items as a right click on that card would set them.
    const struct {
        Qt::Key moveTo;
        int current;
        bool edit, up, down;
    } places[] = {
        {Qt::Key_Home, 0, true, false, true},
        {Qt::Key_Down, 1, true, true, true},
        {Qt::Key_End, 2, true, true, false},
    };
    Open({SheetLine("Orque"), SheetLine("Gobelin"), SheetLine("Troll")});
    Show();
    TabToCards();
    QMenu* menu = form->Popup();
    for (const auto& key : keys) {
        for (const auto& place : places) {
            Key(place.moveTo);
            Key(key.key, key.modifiers);
            const std::string what = std::to_string(key.key) + " on card " + std::to_string(place.current);
            ASSERT_TRUE(menu->isVisible()) << what;
            EXPECT_EQ(form->MenuCard(), place.current) << what;
            EXPECT_EQ(Action("Editer1")->isEnabled(), place.edit) << what;
            EXPECT_EQ(Action("Supprimer1")->isEnabled(), place.edit) << what;
            EXPECT_EQ(Action("Dupliquer1")->isEnabled(), place.edit) << what;
            EXPECT_EQ(Action("Monter1")->isEnabled(), place.up) << what;
            EXPECT_EQ(Action("Descendre1")->isEnabled(), place.down) << what;
            // It opens on the card, not wherever the pointer is.
            const QRect card(
                Area()->mapToGlobal(form->CardRect(place.current).topLeft()), form->CardRect(place.current).size());
            EXPECT_TRUE(card.contains(menu->geometry().topLeft())) << what;
            QTest::keyClick(menu, Qt::Key_Escape);
            EXPECT_FALSE(menu->isVisible()) << what;
        }
    }

    // Its first item is the one Enter chooses: it prepares the current card.
    Key(Qt::Key_Down, Qt::NoModifier);
    Key(Qt::Key_Menu);
    EXPECT_EQ(menu->activeAction(), Action("Editer1"));
    std::string caption;
    dialogs->answerForm([&](Form& f) {
        caption = f.windowTitle().toStdString();
        return ModalResult::Cancel;
    });
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(caption, "Monstre : Troll");
    EXPECT_EQ(dialogs->pending(), 0u);
}

TEST_F(Keyboard, OnAnEmptySheetTheMenuKeyOpensTheMenuWithTheCardItemsOff)
{
    Show();
    TabToCards();
    Key(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = form->Popup();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(form->MenuCard(), -1);
    for (const char* item : {"Editer1", "Supprimer1", "Dupliquer1", "Monter1", "Descendre1"})
        EXPECT_FALSE(Action(item)->isEnabled()) << item;
    menu->close();
}

TEST_F(Keyboard, CtrlUpAndDownMoveTheCurrentCardWhichGoesWithIt)
{
    Open({SheetLine("Orque"), SheetLine("Gobelin"), SheetLine("Troll")});
    Show();
    TabToCards();
    const struct {
        std::function<void()> act;
        Names sheet;
        int current;
    } steps[] = {
        {[&] { Key(Qt::Key_Down, Qt::ControlModifier); }, {"Gobelin", "Orque", "Troll"}, 1},
        {[&] { Key(Qt::Key_Down, Qt::ControlModifier); }, {"Gobelin", "Troll", "Orque"}, 2},
        {[&] { Key(Qt::Key_Down, Qt::ControlModifier); }, {"Gobelin", "Troll", "Orque"}, 2}, // last already
        {[&] { Key(Qt::Key_Up, Qt::ControlModifier); }, {"Gobelin", "Orque", "Troll"}, 1},
        {[&] { Key(Qt::Key_Z, Qt::ControlModifier); }, {"Gobelin", "Troll", "Orque"}, 2}, // undone: still Orque
        // The pointer moved over Gobelin after the keys: the keys move the card under it, and the
        // current card stays on Orque.
        {[&] {
             const QRect title = form->CardRect(0);
             form->PaintBoxMonstresMouseMove(12, title.top() + 2);
             Key(Qt::Key_Down, Qt::ControlModifier);
         },
            {"Troll", "Gobelin", "Orque"}, 2},
        // A key again: the current card is what the keys move.
        {[&] {
             Key(Qt::Key_Home);
             Key(Qt::Key_Down, Qt::ControlModifier);
         },
            {"Gobelin", "Troll", "Orque"}, 1},
    };
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        steps[k].act();
        EXPECT_EQ(SheetNames(), steps[k].sheet) << "step " << k;
        EXPECT_EQ(form->CurrentCard(), steps[k].current) << "step " << k;
        EXPECT_TRUE(InSight(form->CurrentCard())) << "step " << k;
    }
}

TEST_F(Keyboard, TheCurrentCardStaysOnItsCardThroughTheChangesOfTheSheet)
{
    Open({SheetLine("Orque"), SheetLine("Gobelin"), SheetLine("Troll")});
    Show();
    TabToCards();
    Key(Qt::Key_Down); // Gobelin
    const struct {
        const char* what;
        std::function<void()> act;
        Names sheet;
        int current;
    } steps[] = {
        {"Troll moved up over it", [&] { form->MoveCard(2, true); }, {"Orque", "Troll", "Gobelin"}, 2},
        {"undone", [&] { form->Annuler2Click(); }, {"Orque", "Gobelin", "Troll"}, 1},
        {"a card before it duplicated", [&] { form->DuplicateCard(0); }, {"Orque", "Orque", "Gobelin", "Troll"}, 2},
        {"a card before it deleted",
            [&] {
                dialogs->answerMessage(ModalResult::Yes);
                form->DeleteCard(0);
            },
            {"Orque", "Gobelin", "Troll"}, 1},
        {"itself deleted",
            [&] {
                dialogs->answerMessage(ModalResult::Yes);
                form->DeleteCard(1);
            },
            {"Orque", "Troll"}, 1},
        {"the delete undone: still on Troll", [&] { form->Annuler2Click(); }, {"Orque", "Gobelin", "Troll"}, 2},
        {"a card after it edited",
            [&] {
                dialogs->answerForm([](Form& f) {
                    auto& m = dynamic_cast<TFormMonstre&>(f);
                    m.EditNombre->setText(QStringLiteral("2"));
                    m.EditPV->setText(QStringLiteral("8  8"));
                    return ModalResult::OK;
                });
                form->EditSheetMonster(0);
            },
            {"Orque", "Gobelin", "Troll"}, 2},
        {"a monster added", [&] { Choose("Orque"); }, {"Orque", "Gobelin", "Troll", "Orque"}, 3},
        {"a new sheet",
            [&] {
                dialogs->answerMessage(ModalResult::No);
                form->Nouveau1Click();
            },
            {}, -1},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(SheetNames(), step.sheet) << step.what;
        EXPECT_EQ(form->CurrentCard(), step.current) << step.what;
    }
}

TEST_F(Keyboard, TheCurrentCardIsFramedWhileTheCardsHaveTheFocus)
{
    Open({SheetLine("Orque"), SheetLine("Gobelin")});
    Show();
    TabToCards();
    Key(Qt::Key_Down);
    // The frame goes round the card, in its left margin where nothing else is drawn.
    auto framed = [&](int i) {
        const QImage picture = Area()->grab(form->CardRect(i)).toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < 10; ++x)
                if (picture.pixelColor(x, y) != QColor(Qt::white)) return true;
        return false;
    };
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(0));
    Area()->clearFocus();
    EXPECT_FALSE(framed(1));
    EXPECT_EQ(form->CurrentCard(), 1); // kept for the focus's return
}

// Once the chooser or the database editor had closed, End and Enter went nowhere until Tab: the
// window under the dialog did not get the keyboard back.
TEST_F(Keyboard, AfterTheChooserOrTheDatabaseEditorTheKeysWorkOnTheCardsAgain)
{
    Open({SheetLine("Orque"), SheetLine("Gobelin"), SheetLine("Troll")});
    Show();
    TabToCards();
    // As a dialog is shown: active, with the keyboard; closed, it leaves the activation to the
    // window system, which here (no window manager) gives it to no window.
    auto shownThenClosed = [](Form& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(f.isActiveWindow());
        f.hide();
        QApplication::setActiveWindow(nullptr);
        return ModalResult::Cancel;
    };
    const std::pair<const char*, void (TFormQuelor::*)()> commands[] = {
        {"choix", &TFormQuelor::SpeedButtonChoisirClick},
        {"base de monstres", &TFormQuelor::ConfigMonstresClick},
    };
    for (const auto& [label, command] : commands) {
        SCOPED_TRACE(label);
        Key(Qt::Key_Home);
        dialogs->answerForm(shownThenClosed);
        ((*form).*command)();
        QCoreApplication::processEvents(); // the event loop after the command
        EXPECT_TRUE(form->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), Area());
        // The keys as the window system gives them: to the window's focus.
        QTest::keyClick(form->windowHandle(), Qt::Key_End);
        EXPECT_EQ(form->CurrentCard(), 2);
    }
}

namespace {

// Every event told to screen readers, kept for the scope (in place of a reader, which the
// offscreen platform has not).
class ReaderEvents {
public:
    ReaderEvents()
    {
        previous_ = SetReaderEventSink([this](QAccessibleEvent& e) {
            events_.push_back({e.object(), e.type(), e.child()});
        });
    }
    ~ReaderEvents() { SetReaderEventSink(previous_); }
    bool saw(QObject* object, QAccessible::Event type, int child) const
    {
        for (const Event& e : events_)
            if (e.object == object && e.type == type && e.child == child) return true;
        return false;
    }
    void clear() { events_.clear(); }

private:
    struct Event {
        QObject* object;
        QAccessible::Event type;
        int child;
    };
    std::vector<Event> events_;
    ReaderEventSink previous_;
};

// The interfaces of the tree under root, depth first.
void Walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found, std::set<QAccessibleInterface*>& seen)
{
    if (!root || !seen.insert(root).second) return;
    found.push_back(root);
    // The cards are the list's own children, asked for by index below.
    if (root->role() == QAccessible::List) return;
    for (int i = 0; i < root->childCount(); ++i) Walk(root->child(i), found, seen);
}

QAccessibleInterface* FindFor(const std::vector<QAccessibleInterface*>& tree, QObject* object)
{
    for (QAccessibleInterface* iface : tree)
        if (iface->object() == object) return iface;
    return nullptr;
}

} // namespace

TEST_F(Keyboard, ScreenReadersFindTheCardsByNameAndStatusAndTheToolButtonsByTheirHint)
{
    ReaderEvents reader;
    Open({SheetLine("Orque", "O"), SheetLine("Gobelin", "N"), SheetLine("Troll", "", "J2 14:00"), SheetLine("")});
    Show();

    std::vector<QAccessibleInterface*> tree;
    std::set<QAccessibleInterface*> seen;
    Walk(QAccessible::queryAccessibleInterface(form.get()), tree, seen);

    QAccessibleInterface* list = FindFor(tree, Area());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QString::fromUtf8("Monstres de la feuille"));
    ASSERT_EQ(list->childCount(), 4);
    const char* names[] = {"Orque, prêt", "Gobelin, non prêt", "J2 14:00 - Troll, non prêt", "(sans nom), non prêt"};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* card = list->child(i);
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(card->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(card->text(QAccessible::Name), QString::fromUtf8(names[i])) << i;
        EXPECT_EQ(card->parent(), list) << i;
        EXPECT_EQ(list->indexOfChild(card), i) << i;
        EXPECT_EQ(list->child(i), card) << i; // asked again: the same item
        const QRect rect = card->rect();
        EXPECT_EQ(rect.size(), form->CardRect(i).size()) << i;
        EXPECT_EQ(list->childAt(rect.center().x(), rect.center().y()), card) << i;
        EXPECT_FALSE(card->state().focused) << i;
    }
    EXPECT_EQ(list->child(4), nullptr);

    // The current card is the focused child, and each move is told.
    TabToCards();
    EXPECT_EQ(list->focusChild(), list->child(0));
    EXPECT_TRUE(list->child(0)->state().focused);
    Key(Qt::Key_Down);
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().focused);
    EXPECT_TRUE(reader.saw(Area(), QAccessible::Focus, 1));
    EXPECT_TRUE(reader.saw(Area(), QAccessible::Selection, 1));

    // An edit changes the name the reader reads; a card deleted leaves the list.
    dialogs->answerForm([](Form& f) {
        auto& m = dynamic_cast<TFormMonstre&>(f);
        m.EditNombre->setText(QStringLiteral("3"));
        m.EditPV->setText(QStringLiteral("8  8  8"));
        return ModalResult::OK;
    });
    EXPECT_EQ(list->child(1)->text(QAccessible::Description), QString());
    reader.clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QString::fromUtf8("Gobelin, prêt"));
    EXPECT_EQ(list->child(1)->text(QAccessible::Description), QString::fromUtf8("Nombre : 3 ; PV : 8  8  8"));
    // A reader keeps what it read: it is told of both, for that card only.
    EXPECT_TRUE(reader.saw(Area(), QAccessible::NameChanged, 1));
    EXPECT_TRUE(reader.saw(Area(), QAccessible::DescriptionChanged, 1));
    for (int other : {0, 2, 3}) {
        EXPECT_FALSE(reader.saw(Area(), QAccessible::NameChanged, other)) << other;
        EXPECT_FALSE(reader.saw(Area(), QAccessible::DescriptionChanged, other)) << other;
    }
    const QAccessible::Id last = QAccessible::uniqueId(list->child(3));
    Key(Qt::Key_End);
    dialogs->answerMessage(ModalResult::Yes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(list->childCount(), 3);
    EXPECT_EQ(QAccessible::accessibleInterface(last), nullptr);
    EXPECT_EQ(list->focusChild(), list->child(2));

    // Every tool button, named by its hint.
    const auto buttons = form->findChild<QToolBar*>("PanelTop")->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        if (!button->objectName().startsWith(QStringLiteral("SpeedButton"))) continue; // the bar's own
        QAccessibleInterface* iface = FindFor(tree, button);
        ASSERT_NE(iface, nullptr) << button->objectName().toStdString();
        EXPECT_EQ(iface->role(), QAccessible::Button) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), button->toolTip()) << button->objectName().toStdString();
    }
    QToolButton* choose = form->findChild<QToolButton*>("SpeedButtonChoisir");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(FindFor(tree, choose)->text(QAccessible::Name), QString::fromUtf8("Choisir un monstre dans la liste"));
    dialogs->answerMessage(ModalResult::No);
    form->Nouveau1Click();
}
