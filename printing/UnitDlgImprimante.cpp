/*
 * Builds the print dialog's widgets in code, keeps the page fields enabled in step with the range
 * choice, and gives their state as plain values to the print run. The constructor builds
 * everything once; FormActivate then refills the printer list and needs those widgets to exist.
 * Range, copies and check boxes live in the widgets alone and last as long as the form, while the
 * layout and the ink choice are also read from the settings at construction and written at OK. The
 * getters read the widgets at the moment of the call, and FirstPage and LastPage may throw on what
 * was typed.
 */
#include "printing/UnitDlgImprimante.h"

#include "common/Numbers.h"
#include "platform/ErrorGuard.h"
#include "platform/Printers.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

using platform::FromQ;
using platform::Q;
using platform::ToQ;

namespace {

// With a buddy, the letter after "&" in the caption becomes a shortcut that moves the focus to
// that field. Without one, as for "Etat :", the label is plain text.
QLabel* MakeLabel(QWidget* parent, const char* caption, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(Q(caption), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// A print job of this program in progress makes the printer busy for it.
QString PrinterState() { return platform::Printer().printing() ? Q("Non prêt") : Q("Prêt"); }

// The settings' keys of the layout chosen.
const QString LayoutKey = QStringLiteral("Impression/MiseEnPage");
// Both keys name stored values: under another name the choice saved earlier is no longer found,
// and FormCreate starts from the list layout with ink saving off.
const QString InkKey = QStringLiteral("Impression/EconomieEncre");
// The layouts in the order of the combo box.
const PageArrangement Arrangements[] = {PageArrangement::List, PageArrangement::Columns, PageArrangement::Cards};

} // namespace

TFormDlgImprimante::TFormDlgImprimante(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

// The widgets are children of the form or of its group boxes, so Qt deletes them with it and the
// raw pointers need no delete.
TFormDlgImprimante::~TFormDlgImprimante() = default;

// The order matters: widgets first, then their starting state, then the connections, so that
// setting the starting state runs no handler, and last the fixed size, which needs the finished
// layout.
void TFormDlgImprimante::FormCreate()
{
    setObjectName("FormDlgImprimante");
    setHelpContext("IDH_Generalites"); // F1: it has no help button
    setWindowTitle(Q("Impression"));

    // Printer.
    GroupBoxImprimante = new QGroupBox(Q("Imprimante"), this);
    GroupBoxImprimante->setObjectName("GroupBoxImprimante");
    ComboBoxImprimante = new QComboBox(GroupBoxImprimante);
    ComboBoxImprimante->setObjectName("ComboBoxImprimante");
    // The list is still empty when the form's size is fixed at the end of FormCreate, so this
    // minimum, not the printers' names, reserves the room.
    ComboBoxImprimante->setMinimumWidth(260);
    LabelEtat = new QLabel(GroupBoxImprimante);
    LabelEtat->setObjectName("LabelEtat");
    ButtonProprietes = new QPushButton(Q("P&ropriétés"), GroupBoxImprimante);
    ButtonProprietes->setObjectName("ButtonProprietes");
    // Enter stays with OK, the default button, even when this button has the focus.
    ButtonProprietes->setAutoDefault(false);
    auto* printerGrid = new QGridLayout(GroupBoxImprimante);
    printerGrid->setHorizontalSpacing(8);
    printerGrid->addWidget(MakeLabel(GroupBoxImprimante, "&Nom :", ComboBoxImprimante), 0, 0);
    printerGrid->addWidget(ComboBoxImprimante, 0, 1);
    printerGrid->addWidget(ButtonProprietes, 0, 2);
    printerGrid->addWidget(MakeLabel(GroupBoxImprimante, "Etat :"), 1, 0);
    printerGrid->addWidget(LabelEtat, 1, 1, 1, 2);
    printerGrid->setColumnStretch(1, 1);

    // Range.
    GroupBoxEtendue = new QGroupBox(Q("Etendue d'impression"), this);
    GroupBoxEtendue->setObjectName("GroupBoxEtendue");
    // The two radio buttons share the group box as parent, which makes Qt keep them exclusive:
    // checking one unchecks the other.
    RadioButtonToutesLesPages = new QRadioButton(Q("&Toutes les pages"), GroupBoxEtendue);
    RadioButtonToutesLesPages->setObjectName("RadioButtonToutesLesPages");
    RadioButtonFromTo = new QRadioButton(Q("&Pages"), GroupBoxEtendue);
    RadioButtonFromTo->setObjectName("RadioButtonFromTo");
    EditFrom = new QLineEdit(GroupBoxEtendue);
    EditFrom->setObjectName("EditFrom");
    EditTo = new QLineEdit(GroupBoxEtendue);
    EditTo->setObjectName("EditTo");
    for (QLineEdit* edit : {EditFrom, EditTo}) edit->setFixedWidth(48);
    LabelFrom = MakeLabel(GroupBoxEtendue, "&de :", EditFrom);
    LabelFrom->setObjectName("LabelFrom");
    LabelTo = MakeLabel(GroupBoxEtendue, "&à :", EditTo);
    LabelTo->setObjectName("LabelTo");
    auto* range = new QGridLayout(GroupBoxEtendue);
    range->setHorizontalSpacing(6);
    range->addWidget(RadioButtonToutesLesPages, 0, 0, 1, 5);
    range->addWidget(RadioButtonFromTo, 1, 0);
    range->addWidget(LabelFrom, 1, 1);
    range->addWidget(EditFrom, 1, 2);
    range->addWidget(LabelTo, 1, 3);
    range->addWidget(EditTo, 1, 4);
    // Column 5 holds no widget. It takes the spare width, so that the fields stay together on the
    // left.
    range->setColumnStretch(5, 1);

    // Copies.
    GroupBoxCopies = new QGroupBox(Q("Co&pies"), this);
    GroupBoxCopies->setObjectName("GroupBoxCopies");
    SpinEditNbCopies = new QSpinBox(GroupBoxCopies);
    SpinEditNbCopies->setObjectName("SpinEditNbCopies");
    // A count below one means nothing, and every copy beyond what the device makes is printed
    // again page by page: the count stays within reason.
    SpinEditNbCopies->setRange(1, 999);
    SpinEditNbCopies->setValue(1);
    auto* copies = new QHBoxLayout(GroupBoxCopies);
    copies->addWidget(MakeLabel(GroupBoxCopies, "Nombre de &copies :", SpinEditNbCopies));
    copies->addWidget(SpinEditNbCopies);
    copies->addStretch(1);

    // The layout: each zone of the sheet from the top of a page.
    CheckBoxZoneParPage = new QCheckBox(Q("Une &zone par page"), this);
    CheckBoxZoneParPage->setObjectName("CheckBoxZoneParPage");
    CheckBoxCasesPV = new QCheckBox(Q("Cases des points de &vie"), this);
    CheckBoxCasesPV->setObjectName("CheckBoxCasesPV");
    CheckBoxCasesPV->setChecked(true);
    CheckBoxTresor = new QCheckBox(Q("Trés&or"), this);
    CheckBoxTresor->setObjectName("CheckBoxTresor");
    CheckBoxTresor->setChecked(true);
    CheckBoxNotes = new QCheckBox(Q("&Notes"), this);
    CheckBoxNotes->setObjectName("CheckBoxNotes");
    CheckBoxNotes->setChecked(true);
    CheckBoxRecapitulatif = new QCheckBox(Q("Récapitulati&f en dernière page"), this);
    CheckBoxRecapitulatif->setObjectName("CheckBoxRecapitulatif");
    ComboBoxMiseEnPage = new QComboBox(this);
    ComboBoxMiseEnPage->setObjectName("ComboBoxMiseEnPage");
    // The order must be that of Arrangements, since Arrangement uses the index in that table. The
    // settings hold the index too: a stored 1 means "Deux colonnes", and an entry inserted before
    // it would change what that 1 selects.
    ComboBoxMiseEnPage->addItems({Q("Liste"), Q("Deux colonnes"), Q("Fiches")});
    CheckBoxEconomieEncre = new QCheckBox(Q("Économie d'&encre"), this);
    CheckBoxEconomieEncre->setObjectName("CheckBoxEconomieEncre");
    {
        const platform::SettingsFile settings = platform::Settings();
        const int kept = settings.value(LayoutKey, 0).toInt();
        // A stored index outside the list, such as -1 or 3 with three entries, falls back to 0,
        // "Liste". Text that is not a number also reads as 0.
        ComboBoxMiseEnPage->setCurrentIndex(kept >= 0 && kept < ComboBoxMiseEnPage->count() ? kept : 0);
        CheckBoxEconomieEncre->setChecked(settings.value(InkKey, false).toBool());
    }
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(MakeLabel(this, "&Mise en page :", ComboBoxMiseEnPage));
    layoutRow->addWidget(ComboBoxMiseEnPage);
    layoutRow->addWidget(CheckBoxEconomieEncre);
    layoutRow->addStretch(1);

    ButtonOk = platform::MakeFormButton(this, "ButtonOk", Q("OK"));
    ButtonOk->setDefault(true);
    ButtonAnnuler = platform::MakeFormButton(this, "ButtonAnnuler", Q("Annuler"));
    ButtonAnnuler->setAutoDefault(false);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(GroupBoxEtendue, 3);
    middle->addWidget(GroupBoxCopies, 2);
    QBoxLayout* buttons
        = platform::ButtonRow({ButtonOk, ButtonAnnuler}, platform::ButtonPlace::Right, platform::StyleSpacing);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    column->addWidget(GroupBoxImprimante);
    column->addLayout(middle);
    column->addWidget(CheckBoxZoneParPage);
    column->addWidget(CheckBoxCasesPV);
    column->addWidget(CheckBoxTresor);
    column->addWidget(CheckBoxNotes);
    column->addWidget(CheckBoxRecapitulatif);
    column->addLayout(layoutRow);
    column->addLayout(buttons);

    RadioButtonToutesLesPages->setChecked(true);
    // The handlers are not connected yet, so checking the button above has not greyed the page
    // fields; this call does.
    EnableRange(false);

    connect(ButtonProprietes, &QPushButton::clicked, this, &TFormDlgImprimante::ButtonProprietesClick);
    // A change of choice makes both radio buttons emit toggled, one with false and one with true.
    // Only the one turned on acts, so the fields are set once.
    connect(RadioButtonToutesLesPages, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButtonToutesLesPagesClick();
    });
    connect(RadioButtonFromTo, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButtonFromToClick();
    });
    // The two choices are written before the dialog closes. "Annuler" writes nothing, so the
    // settings keep the former values while the widgets keep what was picked.
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        platform::SettingsFile settings = platform::Settings();
        settings.setValue(LayoutKey, ComboBoxMiseEnPage->currentIndex());
        settings.setValue(InkKey, CheckBoxEconomieEncre->isChecked());
        setModalResult(platform::ModalResult::OK);
    });
    connect(ButtonAnnuler, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });

    // The size hint comes from the layout as it stands here; a widget added after this line would
    // not be counted in it.
    setFixedSize(sizeHint());
}

// Only a showing asked for by the program centres the form. A spontaneous one comes from the
// window system, for example on restoring a minimised window, and leaves the form where the user
// moved it.
void TFormDlgImprimante::showEvent(QShowEvent* event)
{
    // Centred on the screen, not over the window that opened it.
    if (!event->spontaneous()) {
        if (QScreen* screen = this->screen()) {
            // move() places the corner of the window's frame, so the centring works on the frame's
            // rectangle, title bar included, and not on the inner one.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    platform::Form::showEvent(event);
}

// The list is cleared first, or each showing would add the names again. The selection comes last
// because it searches the names just added.
void TFormDlgImprimante::FormActivate()
{
    ComboBoxImprimante->clear();
    for (const std::string& name : platform::Printer().printers()) ComboBoxImprimante->addItem(ToQ(name));
    SelectCurrentPrinter();
}

void TFormDlgImprimante::SelectCurrentPrinter()
{
    // The whole name must match, case included. When none does, findText gives -1, the combo box
    // shows no selection and ChosenPrinter returns an empty string.
    ComboBoxImprimante->setCurrentIndex(ComboBoxImprimante->findText(
        ToQ(platform::Printer().printerName()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The state is read at this moment only: the label does not follow a job that starts or ends
    // while the dialog stays open.
    LabelEtat->setText(PrinterState());
}

// After an accepted set-up the current printer is selected again, in place of one picked in the
// combo box; a refused set-up leaves the combo box alone. The guard keeps an error from leaving
// the slot.
void TFormDlgImprimante::ButtonProprietesClick()
{
    platform::Guarded([this] {
        if (platform::Printer().setup()) SelectCurrentPrinter();
    });
}

void TFormDlgImprimante::EnableRange(bool enabled)
{
    // The casts give the braced list a single element type, which labels and edits do not have by
    // themselves. Disabling keeps the text typed, so it is back when "Pages" is chosen again.
    for (QWidget* w : {static_cast<QWidget*>(LabelFrom), static_cast<QWidget*>(EditFrom),
             static_cast<QWidget*>(LabelTo), static_cast<QWidget*>(EditTo)})
        w->setEnabled(enabled);
}

void TFormDlgImprimante::RadioButtonToutesLesPagesClick() { EnableRange(false); }

void TFormDlgImprimante::RadioButtonFromToClick() { EnableRange(true); }

std::string TFormDlgImprimante::ChosenPrinter() const { return FromQ(ComboBoxImprimante->currentText()); }

bool TFormDlgImprimante::AllPages() const { return RadioButtonToutesLesPages->isChecked(); }

// The field is read only when "Pages" is checked, so leftover or empty text in it cannot throw
// while every page is asked for.
int TFormDlgImprimante::FirstPage() const { return AllPages() ? 1 : StrToInt(FromQ(EditFrom->text())); }

// The number comes back as typed: "de" 5 and "à" 2 give 5 and 2, with no check here of their order
// or against the number of pages.
int TFormDlgImprimante::LastPage() const { return AllPages() ? -1 : StrToInt(FromQ(EditTo->text())); }

int TFormDlgImprimante::NbCopies() const { return SpinEditNbCopies->value(); }

bool TFormDlgImprimante::ZonePerPage() const { return CheckBoxZoneParPage->isChecked(); }

bool TFormDlgImprimante::HitPointBoxes() const { return CheckBoxCasesPV->isChecked(); }

bool TFormDlgImprimante::Treasure() const { return CheckBoxTresor->isChecked(); }

bool TFormDlgImprimante::Notes() const { return CheckBoxNotes->isChecked(); }

bool TFormDlgImprimante::Summary() const { return CheckBoxRecapitulatif->isChecked(); }

// Index 1 gives Columns, for instance. No selection (-1) or an index past the table gives List, so
// the table is never read outside its bounds.
PageArrangement TFormDlgImprimante::Arrangement() const
{
    const int at = ComboBoxMiseEnPage->currentIndex();
    return at >= 0 && at < static_cast<int>(std::size(Arrangements)) ? Arrangements[at] : PageArrangement::List;
}

bool TFormDlgImprimante::InkSaving() const { return CheckBoxEconomieEncre->isChecked(); }
