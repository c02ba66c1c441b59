#include "platform/UnitImport.h"

#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::Q;

TFormImport::TFormImport(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName("FormImport");
    MemoRapport = new QPlainTextEdit(this);
    MemoRapport->setObjectName("MemoRapport");
    MemoRapport->setReadOnly(true);
    MemoRapport->setAccessibleName(Q("Rapport de l'import"));
    MemoRapport->setMinimumSize(560, 260);

    GroupBoxMemeNom = new QGroupBox(Q("Pour un nom déjà présent"), this);
    GroupBoxMemeNom->setObjectName("GroupBoxMemeNom");
    RadioButtonRemplacer = new QRadioButton(Q("&Remplacer"), GroupBoxMemeNom);
    RadioButtonRemplacer->setObjectName("RadioButtonRemplacer");
    RadioButtonGarderLesDeux = new QRadioButton(Q("&Garder les deux (le nouveau renommé « … (2) »)"), GroupBoxMemeNom);
    RadioButtonGarderLesDeux->setObjectName("RadioButtonGarderLesDeux");
    RadioButtonIgnorer = new QRadioButton(Q("&Ignorer"), GroupBoxMemeNom);
    RadioButtonIgnorer->setObjectName("RadioButtonIgnorer");
    RadioButtonRemplacer->setChecked(true);
    auto* choices = new QVBoxLayout(GroupBoxMemeNom);
    for (QRadioButton* b : {RadioButtonRemplacer, RadioButtonGarderLesDeux, RadioButtonIgnorer}) {
        choices->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RadioButtonChoixClick();
        });
    }

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    ButtonAnnuler = platform::MakeFormButton(this, "ButtonAnnuler", Q("Annuler"), platform::ButtonIcon::Cancel);
    ButtonAnnuler->setAutoDefault(false);
    setEscapeButton(ButtonAnnuler);
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(ButtonAnnuler, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(12);
    main->addWidget(MemoRapport, 1);
    main->addWidget(GroupBoxMemeNom);
    main->addLayout(platform::ButtonRow({BitBtnOk, ButtonAnnuler}));
    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

void TFormImport::Setup(const std::string& title, bool offerChoice, std::function<Report(SameName)> report)
{
    setWindowTitle(platform::ToQ(title));
    report_ = std::move(report);
    GroupBoxMemeNom->setVisible(offerChoice);
    if (RadioButtonRemplacer->isChecked())
        RadioButtonChoixClick();
    else
        RadioButtonRemplacer->setChecked(true); // which shows its report
}

TFormImport::SameName TFormImport::Choice() const
{
    if (GroupBoxMemeNom->isHidden()) return SameName::Replace;
    return RadioButtonGarderLesDeux->isChecked() ? SameName::KeepBoth
        : RadioButtonIgnorer->isChecked()        ? SameName::Ignore
                                                 : SameName::Replace;
}

void TFormImport::RadioButtonChoixClick()
{
    if (!report_) return;
    const Report report = report_(Choice());
    MemoRapport->setPlainText(platform::ToQ(report.text));
    BitBtnOk->setEnabled(report.changes);
}
