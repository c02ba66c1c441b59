/*
 * Runs the preparation dialog: it shows a monster record in edit boxes, lets the user roll number,
 * hit points, treasure and magic, and gives back the record rebuilt from the boxes. While the
 * dialog is open the boxes are the only state: each draw reads its formula from a standard box and
 * writes its result into a particular one, and the rolling itself is done by free functions.
 * Number and hit points are tied together, since a new number trims or extends the hit points
 * through numberTyped_ and FitHitPointsToNumber. The constructor builds both pages before
 * connecting signals and loading the two tables, and Edit then fills, shows and reads the boxes at
 * each use.
 */
#include "preparation/UnitMonstre.h"

#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "common/RandomSource.h"
#include "common/Dice.h"
#include "common/DataFiles.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/ErrorGuard.h"
#include "platform/Errors.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "preparation/HitPoints.h"
#include "preparation/Magic.h"
#include "preparation/PreparedRecord.h"
#include "preparation/Treasure.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Ansi;
using platform::FromQ;
using platform::Q;
using platform::ToQ;

namespace {

// Blue and Red pick out the standard boxes that the draws read (treasure, number present, hit
// dice). On the other page Purple marks the number and hit points, and Green the seven treasure
// boxes.
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Purple(0x80, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);

// Counted in average character widths of the box's own font, so the minimum width follows the font
// instead of being a fixed pixel size.
constexpr int StandardBoxLetters = 23;

// Both pages create their boxes here, so the text limit applies to every field that Edit later
// reads back.
QLineEdit* MakeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    platform::ApplyTextLimit(*edit);
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, QLineEdit* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// The two widgets paint their text from different palette roles, WindowText for a label and Text
// for an edit, so one call with a single role would leave one of them uncoloured.
void ColourPair(QLabel* label, QLineEdit* edit, const QColor& colour)
{
    platform::SetTextColour(label, QPalette::WindowText, colour);
    platform::SetTextColour(edit, QPalette::Text, colour);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr)
{
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(name);
    if (hint) button->setToolTip(Q(hint));
    return button;
}

} // namespace

TFormMonstre::TFormMonstre(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormMonstre::~TFormMonstre() = default;

// The order matters: the tab widget must exist before the page builders add to it, and the
// builders must have set the box and button pointers before the connections below use them.
void TFormMonstre::FormCreate()
{
    setObjectName("FormMonstre");

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    BuildStandardPage();
    BuildParticularPage();
    PageControl->setCurrentWidget(TabSheetParticulier);

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("&OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    BitBtnAnnuler = platform::MakeFormButton(this, "BitBtnAnnuler", Q("&Annuler"), platform::ButtonIcon::Cancel);
    BitBtnAide = platform::MakeFormButton(this, "BitBtnAide", Q("&Aide"), platform::ButtonIcon::Help);

    QBoxLayout* buttons = platform::ButtonRow({BitBtnOk, BitBtnAnnuler, BitBtnAide}, platform::ButtonPlace::Top);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(10);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    // 706 x 524 as designed; larger when a large font needs it (the boxes keep their letters).
    setFixedSize(QSize(706, 524).expandedTo(main->totalSizeHint()));

    connect(BitBtnOk, &QPushButton::clicked, this, &TFormMonstre::BitBtnOkClick);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });
    connect(BitBtnAide, &QPushButton::clicked, this, &TFormMonstre::BitBtnAideClick);
    connect(BitBtnNombre, &QPushButton::clicked, this, &TFormMonstre::BitBtnNombreClick);
    connect(BitBtnPV, &QPushButton::clicked, this, &TFormMonstre::BitBtnPVClick);
    connect(BitBtnTresor, &QPushButton::clicked, this, &TFormMonstre::BitBtnTresorClick);
    connect(BitBtnMagie, &QPushButton::clicked, this, &TFormMonstre::BitBtnMagieClick);
    // textChanged also fires when the program sets the text, so the two treasure buttons follow
    // the record being loaded as well as the user's typing.
    connect(EditTresor, &QLineEdit::textChanged, this, &TFormMonstre::EditTresorChange);
    // Only what the user types: the caller fills the boxes one by one, and the opening sees them all.
    connect(EditNombre, &QLineEdit::textEdited, this, &TFormMonstre::EditNombreChange);
    // Qt emits editingFinished on Enter and on loss of focus, even when nothing was typed;
    // numberTyped_ tells the handler whether there is something to take.
    connect(EditNombre, &QLineEdit::editingFinished, this, &TFormMonstre::EditNombreExit);

    LoadTable("Tresor.Dat", TreasureTables);
    LoadTable("Magie.Dat", MagicTables);
    Randomize();
}

// A table that fails to load does not stop the construction: the error is shown, the dialog still
// opens, and the draws that need no table go on working.
void TFormMonstre::LoadTable(const char* fileName, platform::Lines& table)
{
    try {
        table = platform::ReadDataLines(DataFilePath(fileName));
    } catch (const platform::Exception& e) {
        // The table is left in a known state, empty, whatever it held before the failed read.
        table.clear();
        platform::ShowUncaughtError(e.message());
    }
}

void TFormMonstre::BuildStandardPage()
{
    TabSheetStandard = new QWidget;
    TabSheetStandard->setObjectName("TabSheetStandard");
    PageControl->addTab(TabSheetStandard, Q("Données standard"));

    // This list, the member list below it and the record's fields 1 to 21 share one order: index i
    // is field i + 1. Moving an entry in one list alone would tie a box to the wrong field.
    static const char* const names[field::StandardCount] = {"EditClimat", "EditFrequence", "EditOrganisation",
        "EditCycleActif", "EditRegime", "Editintelligence", "EditTresor", "EditAlignement", "EditNbPresent", "EditAC",
        "EditDeplacement", "EditDV", "EditTHACO", "EditAT", "EditDG", "EditAttaquesSpeciales", "EditDefensesSpeciales",
        "EditRM", "EditTaille", "EditMoral", "EditXP"};
    // Addresses of the pointer members, so that the loop can set each named member and the
    // matching FieldEdits slot to the same widget.
    QLineEdit** members[field::StandardCount]
        = {&EditClimat, &EditFrequence, &EditOrganisation, &EditCycleActif, &EditRegime, &Editintelligence, &EditTresor,
            &EditAlignement, &EditNbPresent, &EditAC, &EditDeplacement, &EditDV, &EditTHACO, &EditAT, &EditDG,
            &EditAttaquesSpeciales, &EditDefensesSpeciales, &EditRM, &EditTaille, &EditMoral, &EditXP};

    auto* grid = new QGridLayout(TabSheetStandard);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    const auto& labels = StandardFieldLabels();
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        QLineEdit* edit = MakeEdit(TabSheetStandard, names[i]);
        *members[i] = edit;
        FieldEdits[i] = edit;
        // What the designed size shows of a value at the usual font, at any font.
        edit->setMinimumWidth(StandardBoxLetters * edit->fontMetrics().averageCharWidth() + 6);
        // The captions are indexed by field number, one ahead of i: the box at index 0 takes
        // labels[1].
        QLabel* label = MakeLabel(TabSheetStandard, ToQ(labels[i + 1]), edit);
        FieldLabels[i] = label;
        // Fields 1 to 11 on the left, 12 to 21 on the right.
        const int n = static_cast<int>(i);
        // For example i = 10 (field 11) gives row 10 in the left pair of columns, and i = 11
        // (field 12) starts again at row 0 in the right pair. Column 2 stays empty as a gap.
        const int row = n < 11 ? n : n - 11;
        const int column = n < 11 ? 0 : 3;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
    }
    // Rows 0 to 10 hold the fields; the empty row 11 takes the spare height, so the boxes stay
    // packed at the top.
    grid->setRowStretch(11, 1);

    // Field numbers start at 1 and the arrays at 0, hence the - 1.
    ColourPair(FieldLabels[field::Treasure - 1], EditTresor, Blue);
    ColourPair(FieldLabels[field::NumberAppearing - 1], EditNbPresent, Blue);
    ColourPair(FieldLabels[field::HitDice - 1], EditDV, Red);
}

void TFormMonstre::BuildParticularPage()
{
    TabSheetParticulier = new QWidget;
    TabSheetParticulier->setObjectName("TabSheetParticulier");
    PageControl->addTab(TabSheetParticulier, Q("Données particulières"));

    // The order is a contract: number and hit points first, then the seven treasure kinds from
    // copper to magic items. Edit matches these indices to the prepared fields, and
    // BitBtnTresorClick takes the boxes from index 2 on as kinds 1 to 7.
    static const char* const names[9] = {"EditNombre", "EditPV", "EditPC", "EditPA", "EditPO", "EditPP",
        "EditPierresPrecieuses", "EditObjetsDArt", "EditObjetsMagiques"};
    static const char* const captions[9] = {"Nombre", "PV", "Cuivre", "Argent", "Or", "Platine/Electrum",
        "Pierres précieuses", "Objets d'art", "Objets magiques"};
    QLineEdit** members[9] = {&EditNombre, &EditPV, &EditPC, &EditPA, &EditPO, &EditPP, &EditPierresPrecieuses,
        &EditObjetsDArt, &EditObjetsMagiques};

    auto* page = new QVBoxLayout(TabSheetParticulier);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);

    GroupBoxTresor = new QGroupBox(Q("Trésor"), TabSheetParticulier);
    GroupBoxTresor->setObjectName("GroupBoxTresor");
    // The frame's title only: its content keeps the dialog's plain font.
    QFont plain = font();
    plain.setBold(false);
    plain.setItalic(false);
    QFont title = plain;
    title.setBold(true);
    title.setItalic(true);
    GroupBoxTresor->setFont(title);
    platform::SetTextColour(GroupBoxTresor, QPalette::WindowText, Purple);

    for (std::size_t i = 0; i < ParticularEdits.size(); ++i) {
        // Only the first two boxes belong to the page itself; the seven others live inside the
        // treasure frame.
        QWidget* parent = i < 2 ? TabSheetParticulier : static_cast<QWidget*>(GroupBoxTresor);
        QLineEdit* edit = MakeEdit(parent, names[i]);
        // Widgets inherit their parent's font in Qt, so without this the boxes in the frame would
        // turn bold and italic with its title. The labels and the magic button need the same.
        edit->setFont(plain);
        *members[i] = edit;
        ParticularEdits[i] = edit;
        QLabel* label = MakeLabel(parent, Q(captions[i]), edit);
        label->setFont(plain);
        ParticularLabels[i] = label;
        ColourPair(label, edit, i < 2 ? Purple : Green);
    }

    // Number and hit points.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(6);
    top->addWidget(ParticularLabels[0], 0, 0);
    EditNombre->setMaximumWidth(90);
    top->addWidget(EditNombre, 0, 1, Qt::AlignLeft);
    top->addWidget(ParticularLabels[1], 1, 0);
    top->addWidget(EditPV, 1, 1);
    top->setColumnStretch(1, 1);
    page->addLayout(top);

    // Treasure: the four coins side by side, then the three lists.
    auto* treasure = new QGridLayout(GroupBoxTresor);
    treasure->setContentsMargins(10, 14, 10, 10);
    treasure->setHorizontalSpacing(8);
    treasure->setVerticalSpacing(6);
    treasure->setColumnMinimumWidth(2, 16);
    treasure->setColumnStretch(1, 1);
    treasure->setColumnStretch(4, 1);
    treasure->addWidget(ParticularLabels[2], 0, 0);
    treasure->addWidget(EditPC, 0, 1);
    treasure->addWidget(ParticularLabels[3], 0, 3);
    treasure->addWidget(EditPA, 0, 4);
    treasure->addWidget(ParticularLabels[4], 1, 0);
    treasure->addWidget(EditPO, 1, 1);
    treasure->addWidget(ParticularLabels[5], 1, 3);
    treasure->addWidget(EditPP, 1, 4);
    // Gems, art objects and magic items: a row each, across the group.
    for (int i = field::Gems - field::FirstPrepared; i < field::PreparedCount; ++i) {
        // The coins fill rows 0 and 1, so index 6 (gems) lands on row 2, 7 (art) on row 3 and 8
        // (magic items) on row 4. The magic button then takes row 5.
        treasure->addWidget(ParticularLabels[static_cast<std::size_t>(i)], i - 4, 0);
        treasure->addWidget(ParticularEdits[static_cast<std::size_t>(i)], i - 4, 1, 1, 4);
    }
    BitBtnMagie = MakeButton(GroupBoxTresor, "BitBtnMagie", "&Je veux de la Magie !",
        "Effectue des tirages de la magie jusqu'à obtenir des objets magiques");
    BitBtnMagie->setFont(plain);
    treasure->addWidget(BitBtnMagie, 5, 1, 1, 4, Qt::AlignRight);
    page->addWidget(GroupBoxTresor);
    page->addStretch(1);

    BitBtnNombre = MakeButton(TabSheetParticulier, "BitBtnNombre", "&Nombre", "Tire le nombre de monstres");
    BitBtnPV = MakeButton(TabSheetParticulier, "BitBtnPV", "&PV", "Tire les points de vie des monstres");
    BitBtnTresor = MakeButton(TabSheetParticulier, "BitBtnTresor", "&Trésor", "Tire le trésor des monstres");
    auto* draws = new QHBoxLayout;
    draws->setSpacing(8);
    for (QPushButton* b : {BitBtnNombre, BitBtnPV, BitBtnTresor}) {
        b->setMinimumWidth(100);
        draws->addWidget(b);
    }
    draws->addStretch(1);
    page->addLayout(draws);
}

// Relies on Edit having filled all the boxes. The proposed number must be in place before EnablePV
// looks at it.
void TFormMonstre::FormActivate()
{
    // Every showing opens on the draws, the focus where the first one had it, so that their keys
    // and Enter work at once.
    PageControl->setCurrentWidget(TabSheetParticulier);
    PageControl->setFocus(Qt::OtherFocusReason);
    // The dialog can be shown again for another monster; a mark left from the showing before would
    // refit hit points that belong to this one.
    numberTyped_ = false;
    // A fixed number present is proposed without a click.
    if (EditNombre->text().isEmpty() && IsInteger(FromQ(EditNbPresent->text())))
        EditNombre->setText(EditNbPresent->text());
    // Called directly because textChanged stays silent when the new text equals the old one, as
    // with an empty field on the first showing.
    EditTresorChange();
    // The number box is connected through textEdited only, so filling it from the program does not
    // update the button.
    EnablePV();
    // Long texts show from their beginning.
    for (QLineEdit* edit : FieldEdits) edit->setCursorPosition(0);
    for (QLineEdit* edit : ParticularEdits) edit->setCursorPosition(0);
}

// Closes the dialog with OK at once when the monster is ready, and otherwise only after the user
// agrees to lose the drawn values. A refusal leaves the dialog open on the box to correct.
void TFormMonstre::BitBtnOkClick()
{
    // An exception must not leave a slot and pass through Qt's event loop, so the handlers that
    // can throw run their body inside Guarded.
    platform::Guarded([this] {
        // Takes a number still pending before anything is checked, so the hit points are fitted to
        // it first. It does nothing when the number was already taken.
        EditNombreExit();
        // The sheet keeps none of the particular data of a number that is not whole.
        if (!IsInteger(FromQ(EditNombre->text()))) {
            // The question is asked only when there is something to lose. The number box counts
            // too, so a number such as "abc" alone is enough to ask.
            if (HoldsParticularData()
                && platform::MessageDlg(
                       Ansi("Le nombre n'est pas un entier : les valeurs tirées seront effacées. Continuer ?"),
                       platform::MsgKind::Confirmation, platform::mbYes | platform::mbNo | platform::mbDefaultNo)
                    != platform::ModalResult::Yes) {
                StayOn(EditNombre);
                return;
            }
            setModalResult(platform::ModalResult::OK);
            return;
        }
        // A ready card has one value for each monster: those missing are rolled now.
        std::string cause;
        try {
            const std::string line = FromQ(EditPV->text());
            const std::string completed
                = CompleteHitPoints(line, FromQ(EditNombre->text()), ClassifyHitDice(FromQ(EditDV->text())));
            if (completed != line) EditPV->setText(ToQ(completed));
        } catch (const platform::Exception& e) {
            // Kept rather than shown: a failed roll does not end the confirmation, and its message
            // is added to the question below, giving one dialog instead of two.
            cause = e.message() + ".\r\n";
        }
        // Reads the box again, since the completion above may just have changed it. An empty
        // reason means ready, and no question is asked.
        const std::string reason = NotReadyReason(FromQ(EditNombre->text()), FromQ(EditPV->text()));
        if (!reason.empty()
            && platform::MessageDlg(Ansi("Le monstre ne sera pas prêt : ") + reason + ".\r\n" + cause
                       + Ansi("\r\nLes valeurs tirées seront effacées. Continuer ?"),
                   platform::MsgKind::Confirmation, platform::mbYes | platform::mbNo | platform::mbDefaultNo)
                != platform::ModalResult::Yes) {
            StayOn(EditPV);
            return;
        }
        setModalResult(platform::ModalResult::OK);
    });
}

// Brings the page forward first, so that the focus goes to a box the user can see; the selected
// text is then replaced by the first key typed.
void TFormMonstre::StayOn(QLineEdit* edit)
{
    PageControl->setCurrentWidget(TabSheetParticulier);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Text made only of spaces counts as empty, because a record confirmed without a whole number
// holds single spaces in these fields.
bool TFormMonstre::HoldsParticularData() const
{
    for (const QLineEdit* edit : ParticularEdits)
        if (!edit->text().trimmed().isEmpty()) return true;
    return false;
}

void TFormMonstre::EditTresorChange()
{
    // The box text arrives as Windows-1252 bytes, so the accented literal must go through Ansi to
    // compare equal. The match is exact: an empty field, or the word in another case, leaves both
    // buttons enabled.
    const bool treasure = FromQ(EditTresor->text()) != Ansi("Néant");
    BitBtnTresor->setEnabled(treasure);
    BitBtnMagie->setEnabled(treasure);
}

// BitBtnPVClick converts the number without testing it first, so every path that changes the
// number must end up here.
void TFormMonstre::EnablePV() { BitBtnPV->setEnabled(IsInteger(FromQ(EditNombre->text()))); }

void TFormMonstre::EditNombreChange()
{
    EnablePV();
    numberTyped_ = true;
}

// A number is taken once it is typed, not at each key: on the way to 12 it is 1 for a moment.
void TFormMonstre::EditNombreExit()
{
    // Leaving the box without typing must not touch the hit points, which the user may have edited
    // by hand.
    if (!numberTyped_) return;
    // Cleared before fitting, so one typed number is taken once even if both Enter and the loss of
    // focus report it.
    numberTyped_ = false;
    FitHitPointsToNumber();
}

// The hit points there follow a new number: the first ones kept, the missing ones rolled, the
// extra ones dropped; none drawn yet stay so ("PV" or OK draws them). When the missing ones
// cannot be rolled, those there stay and OK says why.
void TFormMonstre::FitHitPointsToNumber()
{
    const std::string line = FromQ(EditPV->text());
    // Without this test, typing a number would already roll hit points for a monster that has none
    // yet.
    if (HitPointValues(line).empty()) return;
    try {
        const std::string fitted
            = FitHitPoints(line, FromQ(EditNombre->text()), ClassifyHitDice(FromQ(EditDV->text())));
        // With three values and a new number of 2, the box keeps the first two. An unchanged line
        // is not written back, which leaves the cursor where it was.
        if (fitted != line) EditPV->setText(ToQ(fitted));
    } catch (const platform::Exception&) {
        // Those there stay.
    }
}

// Replaces the number with a roll of the "number present" formula and makes the hit points follow.
// When the formula cannot be rolled, the number is emptied, which also turns the hit points button
// off.
void TFormMonstre::BitBtnNombreClick()
{
    platform::Guarded([this] {
        numberTyped_ = false; // replaced by the draw
        if (const auto number = DrawNumberAppearing(FromQ(EditNbPresent->text()))) {
            // setText does not emit textEdited, so neither the fitting nor the button update
            // happens by itself; both are called here.
            EditNombre->setText(ToQ(*number));
            FitHitPointsToNumber();
        } else {
            platform::MessageDlg(Ansi("Impossible de tirer le nombre de monstres...\r\n\r\n"
                                      "Entrez une valeur du type 4d8+1 ou 2d6 ou 3 dans le champ \"Nombre présent\" "
                                      "des données standard"),
                platform::MsgKind::Information, platform::mbOK | platform::mbHelp, "IDH_Preparer");
            EditNombre->clear();
        }
        EnablePV();
    });
}

// Rolls every value anew, unlike FitHitPointsToNumber, which keeps those already there.
void TFormMonstre::BitBtnPVClick()
{
    platform::Guarded([this] {
        const HitDice hitDice = ClassifyHitDice(FromQ(EditDV->text()));
        if (hitDice.form == HitDiceForm::Unrecognised) {
            platform::ShowMessage(CannotRollHitPointsMessage());
            // Hit points from an earlier formula would not match the hit dice now in the box, so
            // they are removed.
            EditPV->clear();
            return;
        }
        numberTyped_ = false; // all drawn again for it
        // The button is enabled only while the number is a whole one, which is what this
        // conversion needs.
        const int count = StrToInt(FromQ(EditNombre->text()));
        // Drawn whole before the box changes: an error leaves the previous hit points.
        EditPV->setText(ToQ(HitPointsLine(hitDice, count)));
    });
}

// The treasure and magic draws come with their tables' reader.
namespace {

// A failed draw: the information box with its help.
void ReportTreasureFailure(const std::string& message)
{
    platform::MessageDlg(message, platform::MsgKind::Information, platform::mbOK | platform::mbHelp, "IDH_Preparer");
}

} // namespace

// Works on a copy of the box texts and writes back only the kinds that were drawn, so a failure
// part of the way leaves the remaining boxes as they were.
void TFormMonstre::BitBtnTresorClick()
{
    platform::Guarded([this] {
        // The seven treasure boxes follow the number and the hit points.
        QLineEdit* const* boxes = ParticularEdits.data() + 2;
        TreasureBoxes current;
        for (int i = 0; i < TreasureKindCount; ++i) current[i] = platform::FromQ(boxes[i]->text());
        const TreasureDraw draw
            = DrawTreasure(TreasureTables, MagicTables, platform::FromQ(EditTresor->text()), current);
        // If gold, the third kind, fails, written is 2: copper and silver show their new values,
        // and gold to magic items keep the old ones.
        for (int i = 0; i < draw.written; ++i) boxes[i]->setText(platform::ToQ(draw.boxes[i]));
        // Reported after the boxes are updated, so the kinds already drawn are visible behind the
        // message.
        if (draw.failed) ReportTreasureFailure(draw.message);
    });
}

// Draws magic items alone, repeated by DrawMagicUntilFound; the coins, gems and art objects keep
// their values.
void TFormMonstre::BitBtnMagieClick()
{
    platform::Guarded([this] {
        const MagicSearch search = DrawMagicUntilFound(TreasureTables, MagicTables, platform::FromQ(EditTresor->text()),
            platform::FromQ(EditObjetsMagiques->text()));
        // Written whatever the outcome, before any message. A failure then opens the box with
        // help, while a search that found nothing gives a plain message.
        EditObjetsMagiques->setText(platform::ToQ(search.items));
        if (search.outcome == MagicOutcome::Failed) ReportTreasureFailure(search.message);
        if (search.outcome == MagicOutcome::NotFound) platform::ShowMessage(search.message);
    });
}

void TFormMonstre::BitBtnAideClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_Preparer"); });
}

// The line is the caller's record by value, and nothing is written to it here: it serves to fill
// the boxes, then as the base on which RecordFromBoxes puts the confirmed ones. Any way out other
// than OK returns nullopt and drops what was typed or drawn.
std::optional<std::string> TFormMonstre::Edit(std::string line, std::string* notReady)
{
    setWindowTitle(ToQ("Monstre : " + std::string(RecordView(line).Name())));
    const PreparationBoxes shown = BoxesOf(line);
    // These fills trigger EditTresorChange but not EditNombreChange, so loading a record never
    // counts as a number typed by the user.
    for (std::size_t n = 0; n < FieldEdits.size(); ++n) FieldEdits[n]->setText(ToQ(shown.standard[n]));
    for (std::size_t n = 0; n < ParticularEdits.size(); ++n) ParticularEdits[n]->setText(ToQ(shown.prepared[n]));
    if (ShowModal() != platform::ModalResult::OK) return std::nullopt;

    // Both pages are read back in full, so changes to the standard data are confirmed together
    // with the draws.
    PreparationBoxes confirmed;
    for (std::size_t n = 0; n < FieldEdits.size(); ++n)
        confirmed.standard[n] = platform::FieldFromQ(FieldEdits[n]->text());
    for (std::size_t n = 0; n < ParticularEdits.size(); ++n)
        confirmed.prepared[n] = platform::FieldFromQ(ParticularEdits[n]->text());
    return RecordFromBoxes(line, confirmed, notReady);
}
