// Zones, notes and the party from the main window: the menus and keys, where choosing and drawing
// add, one history step for each action, the trip's log, the totals panel and the screen readers.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/RecordView.h"
#include "encounters/UnitTable.h"
#include "printing/UnitPreview.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"
#include "sheet/Zones.h"
#include "tests/support/FedRandom.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using platform::ToQ;
using testing_support::LowestRoll;
using testing_support::ScopedRandom;

namespace {

class Zones : public testing_support::WindowTest {
protected:
    void NewZone(const std::string& name)
    {
        dialogs->answerInput(name);
        form->NouvelleZone1Click();
    }

    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return form->PaintBoxMonstresKeyDown(key, modifiers);
    }

    // The line's menu, as a right click on its title opens it.
    void RightClick(int i)
    {
        const TitleBox box = form->Document().Box(static_cast<std::size_t>(i));
        form->PaintBoxMonstresMouseDown(Qt::RightButton, box.right - 2, (box.top + box.bottom) / 2);
    }

    std::string Kinds() const
    {
        std::string kinds;
        for (const std::string& line : form->Sheet()) {
            const RecordView view(line);
            kinds += view.IsZone() ? 'Z' : view.IsParty() ? 'P' : 'c';
        }
        return kinds;
    }

    void TimedDraw(int first, int last)
    {
        dialogs->answerForm([=](Form& f) {
            auto& t = dynamic_cast<TFormTable&>(f);
            t.TreeView->setCurrentItem(t.TreeView->topLevelItem(0)->child(0)); // Plaine, Herbes
            t.RadioGroupChoix->SetItemIndex(1);
            t.EditDebut->setText(QString::number(first));
            t.EditFin->setText(QString::number(last));
            return ModalResult::OK;
        });
        ScopedRandom lowest(LowestRoll); // every die shows 1: an Orque in each period that has one
        form->Quelor1Click();
    }
};

} // namespace

TEST_F(Zones, ANewZoneGoesAboveTheCurrentItemAndChoosingAddsToTheCurrentZone)
{
    NewZone("Crypte"); // no current item: at the end
    const auto& shown = dialogs->shown().back();
    EXPECT_EQ(shown.title, "Nouvelle zone");
    EXPECT_EQ(shown.text, "Nom de la zone :");
    Choose("Orque"); // into the current zone, Crypte
    NewZone("Salle"); // above the current card, Orque
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Salle", "Orque"}));
    form->Annuler2Click();
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque"}));
    form->SetCurrentCard(-1, TFormQuelor::CardChoice::Keys);
    NewZone("Salle"); // no current item: at the end
    Choose("Gobelin"); // into Salle
    ASSERT_TRUE(Key(Qt::Key_Home)); // Crypte's header
    EXPECT_EQ(form->CurrentCard(), 0);
    Choose("Troll"); // after Crypte's last card, above Salle
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Monstre non prêt")); // not the header's "Zone"
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Troll", "Salle", "Gobelin"}));
    EXPECT_EQ(form->CurrentCard(), 2);
    EXPECT_TRUE(form->StatusText(2).startsWith(QStringLiteral("Crypte : "))) << form->StatusText(2).toStdString();
    EXPECT_TRUE(form->StatusText(2).contains(QStringLiteral("|  Feuille : "))) << form->StatusText(2).toStdString();

    // With a header current, a new zone follows that zone: rooms made in a row keep their order.
    ASSERT_TRUE(Key(Qt::Key_Home));
    NewZone("Puits");
    NewZone("Tombeau");
    EXPECT_EQ(
        SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Troll", "Puits", "Tombeau", "Salle", "Gobelin"}));
    form->Annuler2Click();
    form->Annuler2Click();

    // An empty name is refused with a message, and nothing is added.
    dialogs->answerInput("  ");
    dialogs->answerMessage(ModalResult::OK);
    form->NouvelleZone1Click();
    EXPECT_EQ(dialogs->messages().back().text, Ansi("Une zone doit avoir un nom."));
    EXPECT_EQ(form->Sheet().size(), 5u);
    EXPECT_EQ(Action("NouvelleZone1")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
}

TEST_F(Zones, TheZoneMenuAndKeysEachMakeOneStepThatUndoes)
{
    NewZone("Crypte");
    Choose("Orque");
    Choose("Gobelin");
    NewZone("Salle");
    form->SetCurrentCard(-1, TFormQuelor::CardChoice::Keys);
    NewZone("Puits");
    Choose("Troll");
    // Crypte: Orque; Salle: Gobelin; Puits: Troll.
    ASSERT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Salle", "Gobelin", "Puits", "Troll"}));
    const platform::Lines before = form->Sheet();
    const std::size_t steps = form->Document().HistorySize();

    // Enter on a header renames it.
    form->SetCurrentCard(2, TFormQuelor::CardChoice::Keys);
    dialogs->answerInput("Grande salle");
    ASSERT_TRUE(Key(Qt::Key_Return));
    EXPECT_EQ(dialogs->shown().back().value, "Salle"); // the old name offered
    // The menu of a header is the zone's.
    RightClick(2);
    EXPECT_EQ(form->MenuCard(), 2);
    EXPECT_TRUE(Action("MonterZone1")->isEnabled());
    dialogs->answerText("Froide\nHumide");
    form->NoteZone1Click();
    EXPECT_EQ(RecordView(form->Sheet()[2]).Note(), "Froide\x1eHumide");
    form->MonterZone1Click(); // above Crypte, with its card
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Grande salle", "Gobelin", "Crypte", "Orque", "Puits", "Troll"}));
    EXPECT_EQ(form->CurrentCard(), 0); // the header it moved
    RightClick(0);
    EXPECT_FALSE(Action("MonterZone1")->isEnabled()); // the first zone does not go up
    form->DescendreZone1Click();
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Grande salle", "Gobelin", "Puits", "Troll"}));
    // Delete on a header: only the zone's line goes, its card joins the zone above.
    form->SetCurrentCard(2, TFormQuelor::CardChoice::Keys);
    ASSERT_TRUE(Key(Qt::Key_Delete));
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Gobelin", "Puits", "Troll"}));
    EXPECT_TRUE(dialogs->messages().empty()); // nothing asked: the cards stay

    EXPECT_EQ(form->Document().HistorySize(), steps + 5);
    for (int k = 0; k < 5; ++k) form->Annuler2Click();
    EXPECT_EQ(form->Sheet(), before);
    EXPECT_TRUE(form->Modified());
}

TEST_F(Zones, AFoldedZoneHidesItsCardsFromTheKeysWithoutAHistoryStep)
{
    NewZone("Crypte");
    Choose("Orque");
    Choose("Gobelin");
    form->SetCurrentCard(-1, TFormQuelor::CardChoice::Keys);
    NewZone("Salle");
    const std::size_t steps = form->Document().HistorySize();
    const bool modified = form->Modified();
    form->SetCurrentCard(1, TFormQuelor::CardChoice::Keys); // Orque
    RightClick(0);
    form->ReplierZone1Click();
    EXPECT_EQ(form->CurrentCard(), 0); // its card folded away: the header is current
    EXPECT_EQ(form->Document().CardHeight(1), 0);
    RightClick(0);
    EXPECT_EQ(Action("ReplierZone1")->text(), ToQ(Ansi("Déplier")));
    ASSERT_TRUE(Key(Qt::Key_Down));
    EXPECT_EQ(form->CurrentCard(), 3); // past the hidden cards, to Salle
    EXPECT_EQ(form->Document().HistorySize(), steps);
    EXPECT_EQ(form->Modified(), modified);
    // Moved, each zone of the swap keeps its folding.
    form->SetCurrentCard(0, TFormQuelor::CardChoice::Keys);
    ASSERT_TRUE(form->MoveZone(0, false));
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Salle", "Crypte", "Orque", "Gobelin"}));
    EXPECT_FALSE(form->Document().Folded(0));
    EXPECT_TRUE(form->Document().Folded(1));
    EXPECT_EQ(form->CurrentCard(), 1);
    RightClick(1);
    form->ReplierZone1Click();
    EXPECT_GT(form->Document().CardHeight(2), 0);
}

TEST_F(Zones, ACardsNoteAndItsMoveToAnotherZone)
{
    NewZone("Crypte");
    Choose("Orque");
    form->SetCurrentCard(-1, TFormQuelor::CardChoice::Keys);
    NewZone("Salle");
    Choose("Gobelin");
    form->SetCurrentCard(1, TFormQuelor::CardChoice::Keys); // Orque
    dialogs->answerText("garde la porte nord\nfuit \xE0 50 % des PV");
    ASSERT_TRUE(Key(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(dialogs->shown().back().title, "Note de Orque");
    EXPECT_EQ(RecordView(form->Sheet()[1]).Note(),
        "garde la porte nord\x1e"
        "fuit \xE0 50 % des PV");
    const int plain = form->Document().CardHeight(3);
    EXPECT_GT(form->Document().CardHeight(1), plain); // its two lines under it

    RightClick(1);
    EXPECT_TRUE(Action("DeplacerVersZone1")->isEnabled());
    dialogs->answerItem(1); // Salle
    form->DeplacerVersZone1Click();
    EXPECT_EQ(dialogs->shown().back().items, (std::vector<std::string>{"Crypte", "Salle"}));
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Salle", "Gobelin", "Orque"}));
    EXPECT_EQ(form->CurrentCard(), 3); // the card moved
    form->Annuler2Click();
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Crypte", "Orque", "Salle", "Gobelin"}));
    EXPECT_EQ(form->CurrentCard(), 1);
    form->Annuler2Click();
    EXPECT_EQ(RecordView(form->Sheet()[1]).Note(), "");
    EXPECT_EQ(form->Sheet()[1].find('\x1e'), std::string::npos);
}

TEST_F(Zones, ThePartyIsTheFirstLineNeverReachedAndSharesTheExperience)
{
    // Three orcs of 15 XP, prepared.
    testing_support::WriteBytes(dir.file("orques.mst"),
        testing_support::SparseLine(
            {{field::Name, "Orque"}, {field::Xp, "15"}, {field::Ready, "O"}, {field::Number, "3"}}, 37)
            + "\r\n");
    dialogs->answerOpen(dir.file("orques.mst"));
    form->Ouvrir1Click();
    ASSERT_EQ(form->Sheet().size(), 1u);
    dialogs->answerInput("quatre");
    dialogs->answerMessage(ModalResult::OK);
    dialogs->answerInput("4");
    form->Groupe1Click();
    EXPECT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(Kinds(), "Pc");
    EXPECT_EQ(GetField(form->Sheet()[0], field::Name), "Groupe : 4 personnages");
    EXPECT_EQ(form->Document().HistorySize(), 1u);
    EXPECT_TRUE(form->StatusText(2).endsWith(QStringLiteral("45 PX · 11 PX par personnage")))
        << form->StatusText(2).toStdString();
    ASSERT_TRUE(Key(Qt::Key_Home));
    EXPECT_EQ(form->CurrentCard(), 1);
    ASSERT_TRUE(Key(Qt::Key_Up));
    EXPECT_EQ(form->CurrentCard(), 1);
    EXPECT_FALSE(form->MoveCard(1, true)); // nothing goes above it
    // The preview's zone headings say what the screen's say: the party's share included.
    NewZone("Crypte"); // above the orcs
    const std::size_t zone = form->Document().Zones().front();
    ASSERT_EQ(zone, 1u);
    std::string printed;
    dialogs->answerForm([&](Form& f) {
        auto& preview = dynamic_cast<TFormPreview&>(f);
        if (preview.Options.zoneTotals) printed = preview.Options.zoneTotals(zone);
        return ModalResult::Cancel;
    });
    form->Aperuavantimpression1Click();
    EXPECT_EQ(printed, Ansi("3 monstres · 45 PX · 11 PX par personnage"));
    form->Annuler2Click();
    // Asked again, it offers its count; empty takes it away.
    dialogs->answerInput("");
    form->Groupe1Click();
    EXPECT_EQ(dialogs->shown().back().value, "4");
    EXPECT_EQ(Kinds(), "c");
    EXPECT_FALSE(form->StatusText(2).contains(QStringLiteral("par personnage")));
}

TEST_F(Zones, ATimedDrawMakesTheTripsLogAtTheCurrentZonesEnd)
{
    NewZone("Crypte");
    Choose("Troll");
    form->SetCurrentCard(-1, TFormQuelor::CardChoice::Keys);
    NewZone("Sortie");
    form->SetCurrentCard(1, TFormQuelor::CardChoice::Keys); // Troll, in the crypt
    const std::size_t steps = form->Document().HistorySize();
    TimedDraw(1, 3);
    EXPECT_EQ(form->Document().HistorySize(), steps + 1);
    // The days after the crypt's last card, before the next zone, each with its encounters.
    std::vector<std::string> zones;
    for (const std::size_t zone : form->Document().Zones()) zones.emplace_back(RecordView(form->Sheet()[zone]).Name());
    EXPECT_EQ(zones, (std::vector<std::string>{"Crypte", "Jour 1", "Jour 2", "Jour 3", "Sortie"}));
    const ZoneLines& lines = form->Document().Zones();
    for (std::size_t z = 1; z <= 3; ++z) {
        EXPECT_GT(lines[z + 1] - lines[z], 1u) << z; // cards under each day
        for (std::size_t k = lines[z] + 1; k < lines[z + 1]; ++k)
            EXPECT_EQ(RecordView(form->Sheet()[k]).EncounterTime().substr(0, 6), "Jour " + std::to_string(z));
    }
    form->Annuler2Click();
    EXPECT_EQ(form->Document().Zones().size(), 2u);

    // A sheet without zones gets the days at its end.
    dialogs->answerMessage(ModalResult::No); // not saved
    form->Nouveau1Click();
    Choose("Orque");
    TimedDraw(2, 2);
    EXPECT_EQ(Kinds().substr(0, 2), "cZ");
    EXPECT_EQ(GetField(form->Sheet()[1], field::Name), "Jour 2");
}

TEST_F(Zones, AScreenReaderReadsAHeaderAsAHeadingWithItsTotals)
{
    NewZone("Crypte");
    Choose("Orque");
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(form->PaintBox());
    ASSERT_NE(area, nullptr);
    QAccessibleInterface* header = area->child(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::Heading);
    EXPECT_TRUE(header->text(QAccessible::Name).startsWith(QStringLiteral("Crypte, zone : ")));
    EXPECT_EQ(area->child(1)->role(), QAccessible::ListItem);
}
