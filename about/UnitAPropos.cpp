#include "about/UnitAPropos.h"

#include "about/InfoVersion.h"
#include "platform/Application.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"

#include <algorithm>

#include <QFont>
#include <QLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using platform::Ansi;
using platform::Q;
using platform::ToQ;

namespace {

QFont TimesNewRoman(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Times New Roman"));
    // Where the family is not installed, Qt looks for another serif font.
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The least width in pixels, unless the screen itself is narrower.
constexpr int Width = 420;

} // namespace

TFormAPropos::TFormAPropos(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

// The widgets must all exist before the layouts that take them, and the main layout before
// FitToLines, which asks it for the height.
void TFormAPropos::FormCreate()
{
    setObjectName("FormAPropos");
    setHelpContext("IDH_Generalites"); // F1: it has no help button
    setWindowTitle(Q("A propos..."));
    // A title bar without system menu or close box: only OK closes the box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Owned by this form through its QObject parent. FileName stays empty, so the running
    // executable is the file read.
    InfoVersion = new TInfoVersion(this);

    PanelTitre = new QLabel(this);
    PanelTitre->setObjectName("PanelTitre");
    PanelTitre->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelTitre->setLineWidth(1);
    PanelTitre->setAlignment(Qt::AlignCenter);
    PanelTitre->setMinimumHeight(41);
    PanelTitre->setFont(TimesNewRoman(19, true, true));
    platform::SetTextColour(PanelTitre, QPalette::WindowText, QColor(0x80, 0x00, 0x00)); // maroon
    PanelTitre->setText(ToQ(platform::ApplicationTitle()));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(TimesNewRoman(16, false, false));
    platform::SetTextColour(Label1, QPalette::WindowText, QColor(0x00, 0x80, 0x00)); // green
    // French puts a non-breaking space before ":".
    Label1->setText(Q("Quelor prépare les monstres de vos parties d'AD&D\u00a0: nombre présent, points de vie, "
                      "trésors, objets magiques et rencontres aléatoires.\n"
                      "Écrit par l'Atelier Quelor pour les maîtres de jeu."));

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignCenter);
    // A copy of the label's own font with only its size changed; the licence label below takes it
    // too.
    QFont contact = Label2->font();
    contact.setPixelSize(13);
    Label2->setFont(contact);
    platform::SetTextColour(Label2, QPalette::WindowText, Qt::red);
    Label2->setText(Q("Remarques et suggestions\u00a0: ") + QString::fromLatin1(platform::ContactAddress()));

    LabelLicence = new QLabel(this);
    LabelLicence->setObjectName("LabelLicence");
    LabelLicence->setTextFormat(Qt::PlainText);
    LabelLicence->setWordWrap(true);
    LabelLicence->setAlignment(Qt::AlignCenter);
    LabelLicence->setFont(contact);
    LabelLicence->setText(Q(platform::LicenceNotice()));

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);

    LabelCopyright = new QLabel(this);
    LabelCopyright->setObjectName("LabelCopyright");
    LabelCopyright->setTextFormat(Qt::PlainText);
    LabelCopyright->setAlignment(Qt::AlignCenter);
    LabelCopyright->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    QBoxLayout* okRow = platform::ButtonRow({BitBtnOk}, platform::ButtonPlace::Centre, platform::StyleSpacing);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 8);
    body->setSpacing(12);
    body->addWidget(Label1);
    body->addWidget(Label2);
    body->addWidget(LabelLicence);
    body->addLayout(okRow);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(PanelTitre);
    // The stretch of 1 gives spare height to the body.
    main->addLayout(body, 1);
    main->addWidget(LabelCopyright);

    FitToLines();

    connect(BitBtnOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
}

void TFormAPropos::setVisible(bool visible)
{
    // Centred on the screen rather than on the main window.
    if (visible && !isVisible()) {
        // The parent's screen keeps the box on the monitor in use when there are several.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // move() places the frame's corner, not the client area's, so the frame's rectangle is
            // the one centred.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    platform::Form::setVisible(visible);
}

void TFormAPropos::FitToLines()
{
    // The lines that do not wrap set the width (420 as designed, wider for a large font); the
    // sentences wrap, so the height follows from the width. The copyright line is as high as its
    // font, 22 pixels at the least as designed.
    LabelCopyright->setFixedHeight(
        std::max(22, LabelCopyright->fontMetrics().height() + 2 * LabelCopyright->frameWidth() + 4));
    int width = Width;
    for (const QLabel* line : {PanelTitre, Label2, LabelCopyright})
        width = std::max(width, line->sizeHint().width() + 2 * 16);
    const QScreen* screen = this->screen();
    // Applied after the maximum, so the screen's width wins over both the lines and the 420.
    if (screen) width = std::min(width, screen->availableGeometry().width());
    QLayout* main = layout();
    setFixedWidth(width);
    // Wrapped labels make the height depend on the width, so the layout is asked for the height at
    // the width just set.
    setFixedHeight(main->hasHeightForWidth() ? main->totalHeightForWidth(width) : sizeHint().height());
}

void TFormAPropos::FormActivate()
{
    // What the box says while the error is shown, and after it, when the version is unknown.
    PanelTitre->setText(ToQ(platform::ApplicationTitle()));
    LabelCopyright->setText(Q("Version inconnue"));
    // Guarded returns false when the read failed; the texts set above then stay, and the box is
    // still fitted to them.
    if (!platform::Guarded([this] { InfoVersion->ReadVersionInfo(); })) {
        FitToLines();
        return;
    }
    PanelTitre->setText(ToQ(InfoVersion->NomDuProduit() + " version " + InfoVersion->Version()));
    LabelCopyright->setText(ToQ(InfoVersion->Copyright() + " (compilations : " + InfoVersion->Build() + ")"));
    FitToLines();
}
