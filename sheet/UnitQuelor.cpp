#include "sheet/UnitQuelor.h"

#include "common/FieldStrings.h"
#include "common/DataFiles.h"
#include "common/RecordView.h"
#include "about/UnitAPropos.h"
#include "database/DatabaseCommands.h"
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "encounters/EncounterCommands.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitTable.h"
#include "preparation/HitPoints.h"
#include "preparation/UnitMonstre.h"
#include "printing/PrintCommands.h"
#include "sheet/PdfSwitch.h"
#include "platform/Application.h"
#include "platform/Cp1252.h"
#include "platform/Cursors.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Errors.h"
#include "platform/PainterCanvas.h"
#include "platform/Text.h"
#include "platform/WindowState.h"
#include "sheet/SheetExport.h"
#include "sheet/CardAccessibility.h"
#include "sheet/ToolIcons.h"
#include "sheet/Totals.h"
#include "sheet/Zones.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

using platform::Ansi;
using platform::Q;
using platform::ToQ;

// An unquoted path with spaces arrives as several arguments, so they are joined back with one
// space: "Mes" and "feuilles.mst" give "Mes feuilles.mst". The whole command line therefore names
// a single file.
std::string JoinCommandLine(const QStringList& arguments)
{
    return platform::PathFromQ(arguments.join(QLatin1Char(' ')));
}

namespace {

// RememberFile drops names from the end of the list beyond this count, so the oldest go first.
constexpr int MaxRecentFiles = 8;
const QString RecentKey = QStringLiteral("fichiers/recents");
const QString FolderKey = QStringLiteral("fichiers/dossier");
const QString GeometryKey = QStringLiteral("fenetre/geometrie");

using platform::Settings;

// "Gobelin", or the title when the card has no name: how a history item names a card.
std::string CardName(const std::string& line)
{
    const std::string name = GetField(line, field::Name);
    return name.empty() ? CardTitle(line) : name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
TPaintBoxMonstres::TPaintBoxMonstres(TFormQuelor& owner, QWidget* parent)
    : QWidget(parent)
    , owner_(owner)
{
    setObjectName("PaintBoxMonstres");
    // Without tracking, Qt sends mouse moves just while a button is held, and the hovered card and
    // the "prêt" panel would not follow the pointer.
    setMouseTracking(true);
    // Qt then does not erase the background before a paint, which avoids flicker but leaves old
    // pixels wherever PaintBoxMonstresPaint draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Q("Monstres de la feuille"));
}

// Tells input methods and similar helpers that the place of interest is the current card, in this
// widget's coordinates. Without a current card, and for the other queries, the answer is QWidget's
// own.
QVariant TPaintBoxMonstres::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle && owner_.CurrentCard() >= 0) return owner_.CardRect(owner_.CurrentCard());
    return QWidget::inputMethodQuery(query);
}

void TPaintBoxMonstres::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    owner_.PaintBoxMonstresPaint(painter, event->rect());
}

void TPaintBoxMonstres::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    owner_.PaintBoxMonstresMouseMove(p.x(), p.y());
}

void TPaintBoxMonstres::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    owner_.PaintBoxMonstresMouseLeave();
}

void TPaintBoxMonstres::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    owner_.PaintBoxMonstresMouseDown(event->button(), p.x(), p.y());
}

void TPaintBoxMonstres::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    owner_.PaintBoxMonstresMouseUp(event->button(), p.x(), p.y(), event->globalPosition().toPoint());
}

// A key the window does not use goes to QWidget, which ignores it, so that Qt offers it to the
// parent widgets.
void TPaintBoxMonstres::keyPressEvent(QKeyEvent* event)
{
    if (!owner_.PaintBoxMonstresKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void TPaintBoxMonstres::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    owner_.PaintBoxMonstresEnter(event->reason());
}

bool TPaintBoxMonstres::focusNextPrevChild(bool next)
{
    if (QWidget::focusNextPrevChild(next)) return true;
    // The cards are the window's only stop: Tab stays on them, and arrives as from elsewhere.
    if (hasFocus()) owner_.PaintBoxMonstresEnter(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True tells Qt that Tab has been dealt with. Without the focus the answer is false, and
    // nothing was done here.
    return hasFocus();
}

void TPaintBoxMonstres::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    owner_.PaintBoxMonstresExit();
}

// ---------------------------------------------------------------------------------------------
TFormQuelor::TFormQuelor(const std::string& executablePath, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , commandLineFile_(arguments.isEmpty() ? std::string() : JoinCommandLine(arguments))
{
    setObjectName("FormQuelor");
    UpdateTitle();
    setWindowIcon(AppIcon());
    resize(1000, 700);

    OpenDialog.title = Ansi("Ouverture d'un fichier Monstres");
    OpenDialog.filters = {{"Fichier Monstres (*.mst)", "*.mst"}, {"Tous fichiers (*.*)", "*.*"}};
    OpenDialog.defaultExt = "mst";
    OpenDialog.createPrompt = true;
    SaveDialog.title = "Sauvegarde d'un fichier Monstres";
    SaveDialog.filters = {{"Fichier Monstres (*.mst)", "*.mst"}, {"Tous fichiers (*.*)", "*.*"}};
    SaveDialog.defaultExt = "mst";
    SaveDialog.overwritePrompt = true;

    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(1000);
    connect(recoveryTimer_, &QTimer::timeout, this, &TFormQuelor::WriteRecoveryNow);
    placeTimer_ = new QTimer(this);
    placeTimer_->setSingleShot(true);
    placeTimer_->setInterval(1000);
    connect(placeTimer_, &QTimer::timeout, this, &TFormQuelor::SaveWindowState);
    setAcceptDrops(true);
    InstallCardAccessibility();

    BuildMenus();
    BuildToolBar();
    BuildCardArea();
    BuildStatusBar();

    FormCreate(executablePath);
    CreateDialogs();
    UpdateTotals();
}

TFormQuelor::~TFormQuelor()
{
    // So does the card area, which loses the focus as the window goes.
    paintBox_ = nullptr;
    delete std::exchange(scrollBox_, nullptr);
}

void TFormQuelor::FormCreate(const std::string& executablePath)
{
    SetProgramDirectory(platform::DirectoryOf(executablePath));
    SetDataFolders(platform::UserDataFolder(), platform::SystemDataFolders(ProgramDirectory()));
    platform::SetApplicationHelpFile(DataFilePath("Quelor.hlp"));

    document_.Reset({});
    UpdateTitle();
    MonsterDatabase.clear();

    // A file that cannot be read is reported as missing; one refused for its size, or a lack of
    // memory, says so. Either way the start goes on without it.
    try {
        EncounterTables = platform::ReadDataLines(DataFilePath("Quelor.Dat"));
    } catch (const platform::EFOpenError&) {
        EncounterTables.clear();
        ReportMissingFile("Quelor.Dat");
    } catch (...) {
        EncounterTables.clear();
        platform::ShowCurrentException();
    }
    try {
        MonsterDatabase.assign(platform::ReadDataLines(DataFilePath("Monstres.Dat")));
    } catch (const platform::EFOpenError&) {
        MonsterDatabase.clear();
        ReportMissingFile("Monstres.Dat");
    } catch (...) {
        MonsterDatabase.clear();
        platform::ShowCurrentException();
    }
    LoadHandCursor();
}

void TFormQuelor::CreateDialogs()
{
    // The preparation dialog reads its tables when it is made: made at start, so that their
    // reports come with the others. The rest read nothing and are made when first asked for.
    Dialog(FormMonstre);
}

// Takes the member pointer by reference: the first call makes the dialog as a child of the window,
// later calls give the same one back. If the constructor throws, the assignment does not happen,
// so the slot stays null and the next call tries again. Callers must test the result for null.
template <class TDialog>
TDialog* TFormQuelor::Dialog(TDialog*& slot)
{
    // A dialog that fails to set itself up is reported and the command goes on without it.
    if (!slot) platform::Guarded([this, &slot] { slot = new TDialog(this); });
    return slot;
}

void TFormQuelor::ReportMissingFile(const std::string& name)
{
    platform::MessageDlg("Impossible de trouver le fichier " + platform::ShownPath(DataFilePath(name)),
        platform::MsgKind::Error, platform::mbOK);
}

void TFormQuelor::LoadHandCursor()
{
    // The last error is cleared first, so that a code left by some earlier call is not taken for a
    // failure of this load.
    platform::SetLastError(0);
    auto cursor = platform::LoadCursorFromFile(DataFilePath("Main.cur"));
    // Installed under crHandPoint, the number PaintBoxMonstresMouseMove asks for when the pointer
    // is over a card.
    if (cursor) platform::SetScreenCursor(platform::crHandPoint, *cursor);
    const unsigned code = platform::GetLastError();
    if (code == 0) return;
    if (code == platform::ERROR_FILE_NOT_FOUND)
        ReportMissingFile("Main.cur");
    else
        platform::ShowMessage("Erreur en chargeant le curseur en forme de main... (" + std::to_string(code) + ")");
}

// ---------------------------------------------------------------------------------------------
QAction* TFormQuelor::AddAction(QMenu* menu, const char* objectName, const char* caption,
    void (TFormQuelor::*handler)(), const QKeySequence& shortcut)
{
    auto* action = menu->addAction(Q(caption));
    action->setObjectName(objectName);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    // With a null handler, as for the popup's "Annuler", nothing is connected and choosing the
    // item just closes the menu.
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void TFormQuelor::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* fichier = bar->addMenu(Q("&Fichier"));
    // The program's own keys first (what the menu shows), then the desktop's usual ones.
    AddAction(fichier, "Nouveau1", "&Nouveau", &TFormQuelor::Nouveau1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddAction(fichier, "Ouvrir1", "&Ouvrir", &TFormQuelor::Ouvrir1Click, QKeySequence(Qt::Key_F3))
        ->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_O)});
    AddAction(fichier, "Enregistrer1", "&Enregistrer", &TFormQuelor::Enregistrer1Click, QKeySequence::Save);
    AddAction(fichier, "Sauver1", "&Sauver", &TFormQuelor::Sauver1Click, QKeySequence(Qt::Key_F2))
        ->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    fichier->addSeparator();
    AddAction(fichier, "Aperuavantimpression1", "Aperçu avant impression...", &TFormQuelor::Aperuavantimpression1Click);
    AddAction(fichier, "Imprimer1", "&Imprimer", &TFormQuelor::Imprimer1Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAction(fichier, "ExporterEnPdf1", "Exporter en PDF...", &TFormQuelor::ExportPdfClick);
    AddAction(fichier, "ExporterLaFeuille1", "Exporter la &feuille...", &TFormQuelor::ExportSheetClick);
    fichier->addSeparator();
    recentMenu_ = fichier->addMenu(Q("Fichiers &récents"));
    recentMenu_->setObjectName("FichiersRecents1");
    recentMenu_->setToolTipsVisible(true);
    // Filled when first opened: reading the settings is not the start's business.
    connect(recentMenu_, &QMenu::aboutToShow, this, &TFormQuelor::FillRecentMenu);
    fichier->addSeparator();
    AddAction(fichier, "Quitter1", "&Quitter", &TFormQuelor::Quitter1Click, QKeySequence(Qt::ALT | Qt::Key_X))
        ->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edition = bar->addMenu(Q("&Edition"));
    QAction* annuler = AddAction(edition, "Annuler2", "&Annuler", &TFormQuelor::Annuler2Click, QKeySequence::Undo);
    QAction* retablir = AddAction(edition, "Retablir1", "&Rétablir", &TFormQuelor::Retablir1Click);
    retablir->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    annuler->setEnabled(false);
    retablir->setEnabled(false);
    annuler_ = annuler;
    retablir_ = retablir;
    edition->addSeparator();
    AddAction(edition, "NouvelleZone1", "Nouvelle &zone...", &TFormQuelor::NouvelleZone1Click,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    AddAction(edition, "Groupe1", "&Groupe...", &TFormQuelor::Groupe1Click);

    QMenu* monstres = bar->addMenu(Q("&Monstres"));
    AddAction(monstres, "Choisir1", "&Choisir", &TFormQuelor::SpeedButtonChoisirClick, QKeySequence(Qt::Key_F5));
    AddAction(monstres, "Quelor1", "&Quelor", &TFormQuelor::Quelor1Click, QKeySequence(Qt::Key_F4));

    QMenu* config = bar->addMenu(Q("&Configuration"));
    AddAction(config, "ConfigMonstres", "&Monstres", &TFormQuelor::ConfigMonstresClick);
    AddAction(config, "Tables1", "&Tables", &TFormQuelor::Tables1Click);

    QMenu* aide = bar->addMenu(Q("&Aide"));
    AddAction(aide, "Aide2", "&Aide", &TFormQuelor::Aide2Click, QKeySequence(Qt::Key_F1));
    aide->addSeparator();
    AddAction(aide, "Apropos1", "A &propos...", &TFormQuelor::Apropos1Click);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu");
    editer1_ = AddAction(popupMenu_, "Editer1", "Editer", &TFormQuelor::Editer1Click);
    supprimer1_ = AddAction(popupMenu_, "Supprimer1", "Supprimer", &TFormQuelor::Supprimer1Click);
    popupMenu_->addSeparator();
    dupliquer1_ = AddAction(popupMenu_, "Dupliquer1", "Dupliquer", &TFormQuelor::Dupliquer1Click);
    // The keys work on the card under the pointer (the shortcuts below); the menu only shows them.
    monter1_ = AddAction(popupMenu_, "Monter1", "Monter\tCtrl+Haut", &TFormQuelor::Monter1Click);
    descendre1_ = AddAction(popupMenu_, "Descendre1", "Descendre\tCtrl+Bas", &TFormQuelor::Descendre1Click);
    popupMenu_->addSeparator();
    noteCarte1_ = AddAction(popupMenu_, "NoteCarte1", "Note...\tCtrl+Entrée", &TFormQuelor::NoteCarte1Click);
    deplacerVersZone1_
        = AddAction(popupMenu_, "DeplacerVersZone1", "Déplacer vers la zone...", &TFormQuelor::DeplacerVersZone1Click);
    popupMenu_->addSeparator();
    AddAction(popupMenu_, "Annuler1", "Annuler", nullptr);

    // A zone's header has its own menu.
    zonePopup_ = new QMenu(this);
    zonePopup_->setObjectName("ZonePopupMenu");
    AddAction(zonePopup_, "RenommerZone1", "Renommer...", &TFormQuelor::RenommerZone1Click);
    AddAction(zonePopup_, "NoteZone1", "Note...", &TFormQuelor::NoteZone1Click);
    AddAction(zonePopup_, "SupprimerZone1", "Supprimer la zone", &TFormQuelor::SupprimerZone1Click);
    zonePopup_->addSeparator();
    monterZone1_ = AddAction(zonePopup_, "MonterZone1", "Monter", &TFormQuelor::MonterZone1Click);
    descendreZone1_ = AddAction(zonePopup_, "DescendreZone1", "Descendre", &TFormQuelor::DescendreZone1Click);
    zonePopup_->addSeparator();
    replierZone1_ = AddAction(zonePopup_, "ReplierZone1", "Replier", &TFormQuelor::ReplierZone1Click);
    zonePopup_->addSeparator();
    AddAction(zonePopup_, "AnnulerZone1", "Annuler", nullptr);

    // The card the user last pointed at: with the keys, the current card; with the pointer, the
    // one under it.
    auto move = [this](bool up) {
        if (paintBox_->hasFocus() && (keysLast_ || hoverIndex_ < 0))
            MoveCurrentCard(up);
        else
            MoveHoveredCard(up);
    };
    auto* up = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this);
    connect(up, &QShortcut::activated, this, [move] { move(true); });
    auto* down = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this);
    connect(down, &QShortcut::activated, this, [move] { move(false); });
}

void TFormQuelor::BuildToolBar()
{
    // The speed buttons are the menu's own actions: enabling, shortcuts and handlers are shared.
    panelTop_ = new QToolBar(this);
    panelTop_->setObjectName("PanelTop");
    panelTop_->setMovable(false);
    panelTop_->setFloatable(false);
    panelTop_->setIconSize(QSize(28, 28));
    panelTop_->setContextMenuPolicy(Qt::PreventContextMenu);
    panelTop_->layout()->setSpacing(0); // the buttons of a group side by side; separators between groups

    struct Button {
        const char* name;
        const char* icon;
        const char* hint;
        const char* action; // the menu item it stands for
        bool groupEnd;
    };
    static const Button buttons[] = {
        {"SpeedButtonNouveau", "nouveau", "Nouveau Fichier", "Nouveau1", false},
        {"SpeedButtonOuvrir", "ouvrir", "Ouvrir un fichier", "Ouvrir1", false},
        {"SpeedButtonSauver", "sauver", "Sauver le fichier", "Sauver1", true},
        {"SpeedButton1", "quitter", "Quitter le programme", "Quitter1", true},
        {"SpeedButtonImprimer", "imprimer", "Imprimer", "Imprimer1", false},
        {"SpeedButtonApercu", "apercu", "Aperçu avant impression", "Aperuavantimpression1", true},
        {"SpeedButtonChoisir", "choisir", "Choisir un monstre dans la liste", "Choisir1", false},
        {"SpeedButtonQuelor", "quelor", "Tirer des rencontres aléatoires", "Quelor1", false},
    };
    for (const Button& b : buttons) {
        // Matched by object name among the actions BuildMenus made. A name that finds nothing
        // skips the whole entry, its separator included.
        QAction* action = findChild<QAction*>(QString::fromLatin1(b.action));
        if (!action) continue;
        action->setIcon(ToolIcon(QString::fromLatin1(b.icon)));
        action->setIconVisibleInMenu(false); // the menus stay as they are
        action->setToolTip(Q(b.hint));
        panelTop_->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(panelTop_->widgetForAction(action))) {
            button->setObjectName(b.name);
            button->setAccessibleName(Q(b.hint)); // a picture alone says nothing to a reader
            button->setAutoRaise(true);
            button->setFixedSize(32, 32);
            // A click on a button then leaves the focus on the cards, so the arrow keys go on
            // working there.
            button->setFocusPolicy(Qt::NoFocus);
        }
        if (b.groupEnd) panelTop_->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, panelTop_);
}

void TFormQuelor::BuildCardArea()
{
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBoxMonstres");
    // The scroll area must not resize its content: SizePaintBox works out the size from the layout
    // of the cards.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setBackgroundRole(QPalette::Base);
    // The cards take the focus themselves: the keys move between cards, not the view.
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    paintBox_ = new TPaintBoxMonstres(*this, scrollBox_);
    // Under this policy Qt hands right clicks to the widget as plain presses and releases. The
    // press then picks the card, and the release opens the menu.
    paintBox_->setContextMenuPolicy(Qt::PreventContextMenu);
    scrollBox_->setWidget(paintBox_);
    // Resizes of the visible part reach the viewport and not the window, so they are caught in
    // eventFilter.
    scrollBox_->viewport()->installEventFilter(this);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scrollBox_, 1);
    setCentralWidget(central);
}

void TFormQuelor::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    const int widths[2] = {100, 500};
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // 100 pixels as designed, wider only when the system font would cut "Monstre non prêt".
        const int needed = i == 0 ? statusPanels_[i]->fontMetrics().horizontalAdvance(Q("Monstre non prêt")) + 12 : 0;
        statusPanels_[i]->setFixedWidth(std::max(widths[i], needed));
        statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(statusPanels_[i]);
    }
    // The totals of the sheet, with the detail of each group of cards in its tooltip.
    statusPanels_[2] = new QLabel(bar);
    statusPanels_[2]->setObjectName(QStringLiteral("StatusPanel2"));
    statusPanels_[2]->setFrameShape(QFrame::StyledPanel);
    statusPanels_[2]->setFrameShadow(QFrame::Sunken);
    statusPanels_[2]->setMinimumWidth(100);
    bar->addWidget(statusPanels_[2], 1);
    statusPanels_[2]->installEventFilter(this);
    // A large font or long totals: the sentence's panel gives the totals room to be read whole.
    platform::ShareRoomWithText(*statusPanels_[1], widths[1], widths[0], *statusPanels_[2]);

    // Settings that could not be kept are said once, where the program says what it did.
    platform::SetSettingsReporter([panel = QPointer<QLabel>(statusPanels_[1])](const QString& sentence) {
        if (panel) panel->setText(sentence);
        return !panel.isNull();
    });
}

QString TFormQuelor::StatusText(int panel) const { return statusPanels_[panel]->text(); }

QMenu* TFormQuelor::createPopupMenu() { return nullptr; }
QWidget* TFormQuelor::PaintBox() const { return paintBox_; }

// ---------------------------------------------------------------------------------------------
bool TFormQuelor::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Kept once the window has settled, not at the end: the settings file is synced to the
        // disk, which may take a second, and the program would linger that long after closing.
        if (placeTimer_ && isVisible()) placeTimer_->start();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TFormQuelor::FormActivate()
{
    if (activated_) return;
    // Set before anything else: the recovery question is a dialog, and the window is activated
    // again when it closes, which would start this method a second time.
    activated_ = true;
    // A copy restored is the sheet of this start: the command line's file would ask to replace it.
    if (OfferRecovery()) return;
    if (commandLineFile_.empty()) return;
    OpenDialog.fileName = commandLineFile_;
    platform::Guarded([this] { OpenSheetFile(); });
}

void TFormQuelor::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved or given up: nothing left to recover.
    recoveryTimer_->stop();
    recovery_.Remove();
    // Kept already, unless the window moved within the last second.
    SaveWindowState();
}

// False when no geometry was stored, as on a first run, or when Qt does not accept the stored
// bytes. The caller can then place the window its own way.
bool TFormQuelor::RestoreWindowState()
{
    const QByteArray geometry = Settings().value(GeometryKey).toByteArray();
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

void TFormQuelor::SaveWindowState()
{
    placeTimer_->stop();
    // Written only when it changed: the settings file is rewritten whole on each change.
    const QByteArray geometry = saveGeometry();
    platform::SettingsFile settings = Settings();
    if (settings.value(GeometryKey).toByteArray() != geometry) settings.setValue(GeometryKey, geometry);
}

// Takes a drag of exactly one local file whose name ends in .mst in upper or lower case, such as
// "Donjon.MST". Two files, or a web address, are left unaccepted.
void TFormQuelor::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls[0].isLocalFile()
        && urls[0].toLocalFile().endsWith(QStringLiteral(".mst"), Qt::CaseInsensitive))
        event->acceptProposedAction();
}

void TFormQuelor::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile()) return;
    event->acceptProposedAction();
    const std::string path = platform::PathFromQ(urls[0].toLocalFile());
    // After the drop is over: the save question must not run inside the drag.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenDroppedFile(path); }, Qt::QueuedConnection);
}

void TFormQuelor::OpenDroppedFile(const std::string& path)
{
    platform::Guarded([this, &path] {
        if (!SaveQuestion()) return;
        OpenDialog.fileName = path;
        OpenSheetFile();
    });
}

// canClose starts false and stays so if the save throws inside Guarded: a sheet that could not be
// written keeps the window open.
bool TFormQuelor::FormCloseQuery()
{
    bool canClose = false;
    platform::Guarded([&] { canClose = SaveQuestion(); });
    return canClose;
}

bool TFormQuelor::eventFilter(QObject* watched, QEvent* event)
{
    // The paint area follows the visible part of the card area when it grows.
    if (scrollBox_ && watched == scrollBox_->viewport() && event->type() == QEvent::Resize) SizePaintBox();
    // The detail walks the sheet: written when it is asked for, not at each change.
    if (watched == statusPanels_[2] && event->type() == QEvent::ToolTip && totalsDetailStale_) {
        statusPanels_[2]->setToolTip(ToQ(document_.Totals().DetailText()));
        totalsDetailStale_ = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
bool TFormQuelor::SaveQuestion()
{
    if (!document_.Modified()) return true;
    const auto answer = platform::MessageDlg(Ansi("Le fichier a été modifié, désirez-vous le sauver ?"),
        platform::MsgKind::Warning, platform::mbYesNoCancel);
    if (answer == platform::ModalResult::No) return true;
    if (answer != platform::ModalResult::Yes) return false;
    return SaveToItsFile(); // a failure to write stops the command
}

bool TFormQuelor::SaveToItsFile()
{
    if (currentFile_.empty()) return SaveUnderChosenName();
    WriteSheet(currentFile_);
    return true;
}

bool TFormQuelor::SaveUnderChosenName()
{
    PrepareFileDialog(SaveDialog);
    if (!platform::Dialogs().saveFile(SaveDialog)) return false;
    WriteSheet(SaveDialog.fileName);
    return true;
}

void TFormQuelor::WriteSheet(const std::string& path)
{
    platform::WriteLines(path, document_.SavedLines());
    // The panel is Qt's own text: the file's name shows whole, whatever its characters.
    statusPanels_[1]->setText(Q("Feuille sauvée : ") + platform::PathToQ(platform::FileNameOf(path)));
    SheetMatchesFile(path);
}

void TFormQuelor::SheetMatchesFile(const std::string& path)
{
    currentFile_ = path;
    document_.MarkClean();
    HistoryMoved();
    recoveryTimer_->stop();
    recovery_.Remove();
    RememberFile(path);
}

void TFormQuelor::StartAfresh(platform::Lines lines, bool clean)
{
    currentCard_ = -1;
    document_.Reset(std::move(lines), clean);
    HistoryMoved();
    recoveryTimer_->stop();
    recovery_.Remove();
}

void TFormQuelor::OpenSheetFile()
{
    // Read whole before the sheet is touched: a file that cannot be read leaves the sheet, its
    // flag and the proposed name as they were.
    platform::Lines lines = platform::ReadDataLines(OpenDialog.fileName, MaxSheetCards);
    if (!LooksLikeSheet(lines))
        throw platform::Exception(
            "Le fichier " + platform::ShownPath(OpenDialog.fileName) + " n'est pas une feuille de monstres.");
    SaveDialog.fileName = OpenDialog.fileName;
    StartAfresh(std::move(lines));
    SheetMatchesFile(OpenDialog.fileName);
    SheetChanged();
}

void TFormQuelor::Nouveau1Click()
{
    platform::Guarded([this] {
        if (!SaveQuestion()) return;
        currentFile_.clear();
        StartAfresh({});
        SheetChanged();
    });
}

void TFormQuelor::Ouvrir1Click()
{
    platform::Guarded([this] {
        if (!SaveQuestion()) return;
        PrepareFileDialog(OpenDialog);
        if (!platform::Dialogs().openFile(OpenDialog)) return;
        OpenSheetFile();
    });
}

void TFormQuelor::Enregistrer1Click()
{
    platform::Guarded([this] { SaveToItsFile(); });
}

void TFormQuelor::Sauver1Click()
{
    platform::Guarded([this] { SaveUnderChosenName(); });
}

void TFormQuelor::HistoryMoved()
{
    UpdateTitle();
    if (!annuler_ || !retablir_) return;
    annuler_->setEnabled(document_.CanUndo());
    retablir_->setEnabled(document_.CanRedo());
    // The item says what it would undo: "Annuler : ajout de Gobelin".
    const std::string undo = document_.UndoText();
    const std::string redo = document_.RedoText();
    annuler_->setStatusTip(undo.empty() ? QString() : Q("Annuler : ") + ToQ(undo));
    annuler_->setToolTip(annuler_->statusTip());
    retablir_->setStatusTip(redo.empty() ? QString() : Q("Rétablir : ") + ToQ(redo));
    retablir_->setToolTip(retablir_->statusTip());
}

void TFormQuelor::UpdateTitle()
{
    QString title = Q("Feuille de Monstres");
    if (!currentFile_.empty()) {
        // Qt reads "[*]" in a title as the place of its modified mark; "[*][*]" shows as "[*]".
        QString name = platform::PathToQ(platform::FileNameOf(currentFile_));
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        title = name + Q(" – ") + title;
    }
    if (document_.Modified()) title.prepend(QLatin1Char('*'));
    setWindowTitle(title);
}

// The folder is read from the settings the first time it is needed. Later calls use lastFolder_,
// which RememberFile keeps up to date after an open or a save.
void TFormQuelor::PrepareFileDialog(platform::FileDialogRequest& request)
{
    if (lastFolder_.empty()) lastFolder_ = platform::PathFromQ(Settings().value(FolderKey).toString());
    request.initialDir = lastFolder_;
}

void TFormQuelor::Annuler2Click()
{
    platform::Guarded([this] {
        if (const SheetChange* undone = document_.Undo()) {
            HistoryMoved();
            FollowChange(*undone, false);
            SheetChanged();
        }
    });
}

void TFormQuelor::Retablir1Click()
{
    platform::Guarded([this] {
        if (const SheetChange* redone = document_.Redo()) {
            HistoryMoved();
            FollowChange(*redone, true);
            SheetChanged();
        }
    });
}

// ---------------------------------------------------------------------------------------------
QStringList TFormQuelor::RecentFiles() const { return Settings().value(RecentKey).toStringList(); }

void TFormQuelor::SetRecentFiles(const QStringList& files)
{
    Settings().setValue(RecentKey, files);
    FillRecentMenu();
}

void TFormQuelor::RememberFile(const std::string& path)
{
    const QString name = QFileInfo(platform::PathToQ(path)).absoluteFilePath();
    const QStringList before = RecentFiles();
    QStringList files = before;
    files.removeAll(name);
    files.prepend(name);
    while (files.size() > MaxRecentFiles) files.removeLast();
    lastFolder_ = platform::PathFromQ(QFileInfo(name).absolutePath());
    {
        // The settings file is rewritten and synced to the disk whole on each change: once for
        // both, and not at all for a save to the same file.
        platform::SettingsFile settings = Settings();
        if (files != before) settings.setValue(RecentKey, files);
        const QString folder = platform::PathToQ(lastFolder_);
        if (settings.value(FolderKey).toString() != folder) settings.setValue(FolderKey, folder);
    }
    if (files != before) FillRecentMenu();
}

// Builds the whole menu again from the settings, when it is about to open and after the list
// changes. clear() also deletes the old actions, so no pointer to them may be kept.
void TFormQuelor::FillRecentMenu()
{
    if (!recentMenu_) return;
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        // "&1 Exemple.mst": the number is the key; the whole path in the tooltip.
        QString caption = QFileInfo(files[i]).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The ampersands of the name are doubled so that they show instead of marking a key:
        // "R&D.mst" at the first place gives "&1 R&&D.mst". The name is appended after arg() has
        // run, so a "%1" in it stays as it is.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 ").arg(i + 1) + caption);
        action->setObjectName(QStringLiteral("FichierRecent%1").arg(i + 1));
        action->setToolTip(files[i]);
        const std::string path = platform::PathFromQ(files[i]);
        // The path is captured by value: the list it came from is gone when the item is chosen.
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    if (!files.isEmpty()) recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(Q("&Effacer la liste"));
    clear->setObjectName(QStringLiteral("EffacerRecents"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, &TFormQuelor::EffacerRecentsClick);
}

// The save question comes before the check, so Cancel leaves even a missing entry in the list. The
// exception thrown for a missing file is shown by Guarded and also skips the opening, which leaves
// the present sheet untouched.
void TFormQuelor::OpenRecentFile(const std::string& path)
{
    platform::Guarded([this, &path] {
        if (!SaveQuestion()) return;
        if (!platform::FileExists(path)) {
            QStringList files = RecentFiles();
            files.removeAll(platform::PathToQ(path));
            SetRecentFiles(files);
            throw platform::Exception("Le fichier " + platform::ShownPath(path)
                + Ansi(" n'existe plus : il est retiré des fichiers récents."));
        }
        OpenDialog.fileName = path;
        OpenSheetFile();
    });
}

void TFormQuelor::EffacerRecentsClick() { SetRecentFiles({}); }

// close() goes through closeEvent, so the save question is asked here as with the window's own
// close button.
void TFormQuelor::Quitter1Click() { close(); }

void TFormQuelor::Aperuavantimpression1Click()
{
    if (!Dialog(FormPreview) || !Dialog(FormDlgImprimante)) return;
    ShowPrintPreview(
        Sheet(), *FormPreview, *FormDlgImprimante, LabelStatusPanel(*statusPanels_[1]), [this] { RepaintCards(); },
        PrintedSheetOf(document_, currentFile_));
    KeyboardBackToCards();
}

void TFormQuelor::Imprimer1Click()
{
    if (!Dialog(FormDlgImprimante)) return;
    PrintSheet(
        Sheet(), *FormDlgImprimante, LabelStatusPanel(*statusPanels_[1]), [this] { RepaintCards(); },
        PrintedSheetOf(document_, currentFile_));
    KeyboardBackToCards();
}

void TFormQuelor::ExportPdfClick()
{
    if (!Dialog(FormDlgImprimante)) return;
    ExportPdf(
        Sheet(), *FormDlgImprimante, LabelStatusPanel(*statusPanels_[1]), PrintedSheetOf(document_, currentFile_));
    KeyboardBackToCards();
}

void TFormQuelor::ExportSheetClick()
{
    platform::Guarded([this] {
        const std::string name = currentFile_.empty() ? std::string("Feuille.mst") : platform::FileNameOf(currentFile_);
        platform::FileDialogRequest request;
        request.title = "Exporter la feuille";
        request.filters = {{"Tableur CSV (*.csv)", "*.csv"}, {"Markdown (*.md)", "*.md"}, {"JSON (*.json)", "*.json"}};
        request.defaultExt = "csv";
        request.fileName = name.substr(0, name.rfind('.')) + ".csv";
        if (!currentFile_.empty()) request.initialDir = platform::DirectoryOf(currentFile_);
        request.overwritePrompt = true;
        if (!platform::Dialogs().saveFile(request)) return;
        const std::optional<SheetFormat> format = SheetFormatOf(request.fileName);
        if (!format) {
            platform::MessageDlg(Ansi("Le nom du fichier doit finir par .csv, .md ou .json : « ")
                    + platform::ShownPath(request.fileName) + Ansi(" »."),
                platform::MsgKind::Warning, platform::mbOK);
            return;
        }
        platform::WriteWholeFile(request.fileName, ExportSheet(Sheet(), *format, platform::ShownPath(name)));
        statusPanels_[1]->setText(Q("Feuille exportée : ") + platform::PathToQ(platform::FileNameOf(request.fileName)));
    });
    KeyboardBackToCards();
}

void TFormQuelor::Aide2Click()
{
    platform::Guarded([] { platform::ShowHelp("IDH_Generalites"); });
}

bool TFormQuelor::SheetHasRoom()
{
    if (Sheet().size() < MaxSheetCards) return true;
    platform::MessageDlg(
        "La feuille est pleine : elle tient au plus " + platform::GroupedNumber(MaxSheetCards) + " monstres.",
        platform::MsgKind::Warning, platform::mbOK);
    return false;
}

void TFormQuelor::SpeedButtonChoisirClick()
{
    platform::Guarded([this] {
        if (!SheetHasRoom() || !Dialog(FormChoixMonstre)) return;
        FormChoixMonstre->AllMonsters = MonsterDatabase.lines();
        const platform::ModalResult result = FormChoixMonstre->ShowModal();
        KeyboardBackToCards();
        if (result != platform::ModalResult::OK) return;
        std::string chosen = FormChoixMonstre->GetChosenRecord();
        const std::string what = "ajout de " + CardName(chosen);
        AddLines(AddingPlace(), {std::move(chosen)}, what);
    });
}

void TFormQuelor::Quelor1Click()
{
    platform::Guarded([this] {
        // Errors inside the draw are shown there; what was drawn before stays and is laid out, as
        // one change of the history.
        if (!Dialog(FormTable)) return;
        std::string said;
        platform::Lines drawn;
        bool confirmed = false;
        DrawSpan span;
        try {
            confirmed = RunEncounterDraw(
                *FormTable, EncounterTables, MonsterDatabase, drawn, document_.Size(), MaxSheetCards, &said, &span);
        } catch (...) {
            KeyboardBackToCards();
            AddDrawn(std::move(drawn));
            throw;
        }
        KeyboardBackToCards();
        AddDrawn(std::move(drawn), span);
        if (confirmed) statusPanels_[1]->setText(ToQ(said));
    });
}

void TFormQuelor::AddDrawn(platform::Lines drawn, const DrawSpan& span)
{
    if (drawn.empty() && !span.timed) return;
    const std::string what = drawn.size() == 1 ? "tirage de " + CardName(drawn[0])
                                               : "tirage de " + std::to_string(drawn.size()) + " rencontres";
    if (span.timed && span.last >= span.first) {
        platform::Lines log = TripLog(drawn, span.first, span.last, span.finished);
        if (document_.Size() + log.size() <= MaxSheetCards)
            drawn = std::move(log);
        else
            statusPanels_[1]->setText(
                Q("Le journal du voyage ne tient pas sur la feuille : rencontres ajoutées sans zones"));
    }
    if (drawn.empty()) return;
    AddLines(AddingPlace(), std::move(drawn), what);
}

void TFormQuelor::AddLines(std::size_t at, platform::Lines lines, const std::string& what)
{
    ChangeSheet(SheetChange{at, {}, std::move(lines), what});
    SetCurrentCard(NextShown(static_cast<int>(at) - 1, 1), CardChoice::Added);
}

std::size_t TFormQuelor::CurrentPlace() const
{
    return currentCard_ < 0 || currentCard_ >= static_cast<int>(Sheet().size())
        ? NoLine
        : static_cast<std::size_t>(currentCard_);
}

std::size_t TFormQuelor::AddingPlace() const
{
    return std::max(InsertionPoint(document_.Zones(), Sheet().size(), CurrentPlace()), FirstPlace(Sheet()));
}

bool TFormQuelor::IsZoneLine(int i) const
{
    return i >= 0 && i < static_cast<int>(Sheet().size()) && RecordView(Sheet()[static_cast<std::size_t>(i)]).IsZone();
}

int TFormQuelor::NextShown(int from, int step) const
{
    const int count = static_cast<int>(Sheet().size());
    for (int i = from + step; i >= 0 && i < count; i += step)
        if (document_.Shown(static_cast<std::size_t>(i))) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
void TFormQuelor::NouvelleZone1Click()
{
    platform::Guarded([this] { NewZone(); });
}
void TFormQuelor::Groupe1Click()
{
    platform::Guarded([this] { EditParty(); });
}
void TFormQuelor::RenommerZone1Click()
{
    platform::Guarded([this] { RenameZone(menuCard_); });
}
void TFormQuelor::NoteZone1Click()
{
    platform::Guarded([this] { EditNote(menuCard_); });
}
void TFormQuelor::SupprimerZone1Click()
{
    platform::Guarded([this] { DeleteZone(menuCard_); });
}
void TFormQuelor::MonterZone1Click()
{
    platform::Guarded([this] { MoveZone(menuCard_, true); });
}
void TFormQuelor::DescendreZone1Click()
{
    platform::Guarded([this] { MoveZone(menuCard_, false); });
}
void TFormQuelor::ReplierZone1Click()
{
    platform::Guarded([this] { ToggleFold(menuCard_); });
}
void TFormQuelor::NoteCarte1Click()
{
    platform::Guarded([this] { EditNote(menuCard_); });
}
void TFormQuelor::DeplacerVersZone1Click()
{
    platform::Guarded([this] { MoveToZone(menuCard_); });
}

namespace {

// The name a zone must have: refused, with a message, when it is empty.
bool ZoneNameGiven(const std::string& name)
{
    if (name.find_first_not_of(' ') != std::string::npos) return true;
    platform::MessageDlg(Ansi("Une zone doit avoir un nom."), platform::MsgKind::Warning, platform::mbOK);
    return false;
}

} // namespace

void TFormQuelor::NewZone()
{
    if (!SheetHasRoom()) return;
    std::string name;
    const bool given = platform::Dialogs().inputQuery("Nouvelle zone", "Nom de la zone :", name);
    KeyboardBackToCards();
    if (!given || !ZoneNameGiven(name)) return;
    // Above the current card, which then opens it; after the current zone when a header is
    // current, so that zones made one after the other follow in the order they were made.
    const std::size_t current = CurrentPlace();
    const std::size_t at = current == NoLine ? Sheet().size() : IsZoneLine(currentCard_) ? AddingPlace() : current;
    SheetChange change = NewZoneChange(Sheet(), at, name);
    const std::size_t zone = change.at;
    ChangeSheet(std::move(change));
    SetCurrentCard(static_cast<int>(zone), CardChoice::Added);
}

void TFormQuelor::RenameZone(int zoneLine)
{
    if (!IsZoneLine(zoneLine)) return;
    const std::size_t k = static_cast<std::size_t>(zoneLine);
    std::string name(RecordView(Sheet()[k]).Name());
    const bool given = platform::Dialogs().inputQuery("Renommer la zone", "Nom de la zone :", name);
    KeyboardBackToCards();
    if (!given || !ZoneNameGiven(name) || name == RecordView(Sheet()[k]).Name()) return;
    ChangeSheet(RenameZoneChange(Sheet(), k, name));
}

void TFormQuelor::EditNote(int i)
{
    if (i < 0 || i >= static_cast<int>(Sheet().size()) || !document_.Shown(static_cast<std::size_t>(i))) return;
    const std::size_t k = static_cast<std::size_t>(i);
    const RecordView line(Sheet()[k]);
    std::string text = NoteText(line.Note());
    const std::string title
        = line.IsZone() ? "Note de la zone " + std::string(line.Name()) : "Note de " + CardName(Sheet()[k]);
    const bool given = platform::Dialogs().textQuery(title, "Note (une ou plusieurs lignes) :", text);
    KeyboardBackToCards();
    if (!given) return;
    SheetChange change = NoteChange(Sheet(), k, text);
    if (change.inserted == change.removed) return;
    ChangeSheet(std::move(change));
}

void TFormQuelor::DeleteZone(int zoneLine)
{
    if (!IsZoneLine(zoneLine)) return;
    ChangeSheet(DeleteZoneChange(Sheet(), static_cast<std::size_t>(zoneLine)));
}

bool TFormQuelor::MoveZone(int zoneLine, bool up)
{
    if (!IsZoneLine(zoneLine)) return false;
    const std::size_t k = static_cast<std::size_t>(zoneLine);
    SheetChange change;
    if (!MoveZoneChange(Sheet(), document_.Zones(), k, up, change)) return false;
    // Where the zone's line lands: at the run's start going up, after the other zone going down.
    const ZoneLines& zones = document_.Zones();
    const auto index = static_cast<std::size_t>(std::lower_bound(zones.begin(), zones.end(), k) - zones.begin());
    const std::size_t landing
        = up ? zones[index - 1] : k + (ZoneEnd(zones, Sheet().size(), zones[index + 1]) - zones[index + 1]);
    // The other zone of the swap: where its line lands.
    const std::size_t other = up ? zones[index - 1] : zones[index + 1];
    const std::size_t otherLanding = up ? other + (ZoneEnd(zones, Sheet().size(), k) - k) : k;
    const bool current = currentCard_ == zoneLine;
    const bool folded = document_.Folded(k), otherFolded = document_.Folded(other);
    ChangeSheet(std::move(change));
    // Folding is the view's: it goes with each zone.
    if (folded || otherFolded) {
        document_.SetFolded(landing, folded);
        document_.SetFolded(otherLanding, otherFolded);
        LayoutCards();
        if (currentCard_ >= 0 && !document_.Shown(static_cast<std::size_t>(currentCard_)))
            currentCard_ = static_cast<int>(ZoneOf(document_.Zones(), static_cast<std::size_t>(currentCard_)));
        RepaintCards();
    }
    if (current) SetCurrentCard(static_cast<int>(landing), CardChoice::Keys);
    if (menuCard_ == zoneLine) menuCard_ = static_cast<int>(landing);
    if (hoverIndex_ == zoneLine) hoverIndex_ = static_cast<int>(landing);
    return true;
}

void TFormQuelor::ToggleFold(int zoneLine)
{
    if (!IsZoneLine(zoneLine)) return;
    const std::size_t k = static_cast<std::size_t>(zoneLine);
    document_.SetFolded(k, !document_.Folded(k));
    LayoutCards();
    // The current card folded away: its zone's header is current.
    if (currentCard_ >= 0 && !document_.Shown(static_cast<std::size_t>(currentCard_)))
        SetCurrentCard(zoneLine, CardChoice::Sheet);
    RepaintCards();
    AnnounceCardsChanged(paintBox_);
}

void TFormQuelor::MoveToZone(int i)
{
    if (i < 0 || i >= static_cast<int>(Sheet().size()) || !RecordView(Sheet()[static_cast<std::size_t>(i)]).IsCard())
        return;
    const std::size_t k = static_cast<std::size_t>(i);
    const ZoneLines zones = document_.Zones();
    if (zones.empty()) {
        platform::MessageDlg(Ansi("La feuille n'a aucune zone : Edition > Nouvelle zone en crée une."),
            platform::MsgKind::Information, platform::mbOK);
        return;
    }
    std::vector<std::string> names;
    for (const std::size_t zone : zones) names.emplace_back(RecordView(Sheet()[zone]).Name());
    const std::size_t own = ZoneOf(zones, k);
    int chosen = 0;
    for (std::size_t z = 0; z < zones.size(); ++z)
        if (zones[z] == own) chosen = static_cast<int>(z);
    const bool given = platform::Dialogs().itemQuery(
        Ansi("Déplacer vers la zone"), Ansi("Déplacer ") + CardName(Sheet()[k]) + " vers la zone :", names, chosen);
    KeyboardBackToCards();
    if (!given || chosen < 0 || chosen >= static_cast<int>(zones.size())) return;
    SheetChange change;
    if (!MoveToZoneChange(Sheet(), zones, k, zones[static_cast<std::size_t>(chosen)], change)) return;
    const std::size_t landing = change.then.front().at;
    const bool current = currentCard_ == i;
    ChangeSheet(std::move(change));
    if (current && document_.Shown(landing)) SetCurrentCard(static_cast<int>(landing), CardChoice::Keys);
}

void TFormQuelor::EditParty()
{
    const int party = document_.Party();
    std::string text = party > 0 ? std::to_string(party) : std::string();
    while (true) {
        const bool given = platform::Dialogs().inputQuery(
            "Groupe", Ansi("Nombre de personnages (vide ou 0 : pas de groupe) :"), text);
        KeyboardBackToCards();
        if (!given) return;
        const PartyInput input = ReadPartyInput(text);
        if (input.error.empty()) {
            SheetChange change;
            if (PartyChange(Sheet(), input.characters, change)) ChangeSheet(std::move(change));
            return;
        }
        platform::MessageDlg(input.error, platform::MsgKind::Warning, platform::mbOK);
    }
}

void TFormQuelor::Tables1Click()
{
    platform::Guarded([this] {
        if (Dialog(FormConfigTables)) RunTableEditor(*FormConfigTables, EncounterTables, MonsterDatabase);
    });
    KeyboardBackToCards(); // after the editor and the boxes that follow it
}

void TFormQuelor::ConfigMonstresClick()
{
    platform::Guarded([this] {
        if (Dialog(FormConfigMonstres)) RunDatabaseEditor(*FormConfigMonstres, MonsterDatabase);
    });
    KeyboardBackToCards();
}

void TFormQuelor::Apropos1Click()
{
    platform::Guarded([this] {
        if (Dialog(FormAPropos)) FormAPropos->ShowModal();
    });
    KeyboardBackToCards();
}

void TFormQuelor::KeyboardBackToCards()
{
    // The window system gives the activation back to the window under a closed dialog, mostly:
    // without it the keys would go nowhere until Tab. The cards are the window's only stop.
    if (!paintBox_ || !isVisible()) return;
    activateWindow();
    paintBox_->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFormQuelor::EditSheetMonster(int i)
{
    if (!FormMonstre || i < 0 || i >= static_cast<int>(Sheet().size())) return false;
    if (!RecordView(Sheet()[static_cast<std::size_t>(i)]).IsCard()) return false;
    std::string notReady;
    std::optional<std::string> confirmed = FormMonstre->Edit(Sheet()[static_cast<std::size_t>(i)], &notReady);
    KeyboardBackToCards();
    if (!confirmed) return false;

    std::string edited = std::move(*confirmed);
    const bool changed = edited != Sheet()[static_cast<std::size_t>(i)];
    if (changed) {
        const std::string what = "modification de " + CardName(edited);
        ChangeSheet(ReplaceChange(Sheet(), static_cast<std::size_t>(i), std::move(edited), what));
    } else {
        LayoutCards();
        RepaintCards();
    }
    ShowReadyStatus(i);
    // Why not, where what was done is said: it stays there after the pointer has moved on.
    statusPanels_[1]->setText(notReady.empty()
            ? QString()
            : ToQ(CardName(Sheet()[static_cast<std::size_t>(i)]) + Ansi(" : monstre non prêt, ") + notReady));
    return changed;
}

void TFormQuelor::Editer1Click()
{
    platform::Guarded([this] { EditSheetMonster(menuCard_); });
}

void TFormQuelor::Supprimer1Click() { DeleteCard(menuCard_); }

void TFormQuelor::Dupliquer1Click() { DuplicateCard(menuCard_); }

void TFormQuelor::Monter1Click()
{
    platform::Guarded([this] { MoveCard(menuCard_, true); });
}

void TFormQuelor::Descendre1Click()
{
    platform::Guarded([this] { MoveCard(menuCard_, false); });
}

void TFormQuelor::DeleteCard(int i)
{
    platform::Guarded([this, i] {
        if (i < 0 || i >= static_cast<int>(Sheet().size())) return;
        if (IsZoneLine(i)) return DeleteZone(i);
        const std::size_t k = static_cast<std::size_t>(i);
        if (!RecordView(Sheet()[k]).IsCard()) return;
        const std::string question = "Supprimer le monstre " + CardLabel(Sheet(), k) + " ?";
        if (platform::MessageDlg(question, platform::MsgKind::Confirmation, platform::mbYesNoCancel)
            != platform::ModalResult::Yes)
            return;
        ChangeSheet(EraseChange(Sheet(), k, "suppression de " + CardName(Sheet()[k])));
    });
}

void TFormQuelor::DuplicateCard(int i)
{
    platform::Guarded([this, i] {
        if (i < 0 || i >= static_cast<int>(Sheet().size()) || !SheetHasRoom()) return;
        const std::size_t k = static_cast<std::size_t>(i);
        if (!RecordView(Sheet()[k]).IsCard()) return;
        ChangeSheet(DuplicateChange(Sheet(), k, "duplication de " + CardName(Sheet()[k])));
    });
}

// By the time MoveCard returns, FollowChange has already updated currentCard_. Setting it again
// with Keys brings the card into sight, shows its status and has it announced.
void TFormQuelor::MoveCurrentCard(bool up)
{
    platform::Guarded([this, up] {
        // The current card follows its card through the change.
        if (MoveCard(currentCard_, up)) SetCurrentCard(currentCard_, CardChoice::Keys);
    });
}

void TFormQuelor::MoveHoveredCard(bool up)
{
    platform::Guarded([this, up] {
        // The card goes on under the keys: pressed again, it moves on (a zone's header follows its
        // zone, in MoveZone).
        const bool zone = IsZoneLine(hoverIndex_);
        if (MoveCard(hoverIndex_, up) && !zone) hoverIndex_ += up ? -1 : 1;
    });
}

bool TFormQuelor::MoveCard(int i, bool up)
{
    if (i < 0 || i >= static_cast<int>(Sheet().size())) return false;
    if (IsZoneLine(i)) return MoveZone(i, up);
    // Nothing goes above the party, which stays the sheet's first line.
    const std::size_t first = FirstPlace(Sheet());
    if (static_cast<std::size_t>(i) < first || (up && static_cast<std::size_t>(i) == first)) return false;
    SheetChange change;
    const std::string what = Ansi("déplacement de ") + CardName(Sheet()[static_cast<std::size_t>(i)]);
    if (!MoveChange(Sheet(), static_cast<std::size_t>(i), up, change, what)) return false;
    ChangeSheet(std::move(change));
    return true;
}

void TFormQuelor::ChangeSheet(SheetChange change)
{
    const SheetChange& done = document_.Apply(std::move(change));
    HistoryMoved();
    FollowChange(done, true);
    SheetChanged();
}

void TFormQuelor::FollowChange(const SheetChange& change, bool forward)
{
    if (currentCard_ < 0) return;
    if (!change.then.empty()) {
        // A line moved far: each run in turn, the current line going where its run put it.
        std::vector<std::array<std::size_t, 3>> runs{{change.at, change.removed.size(), change.inserted.size()}};
        for (const SheetSplice& splice : change.then)
            runs.push_back({splice.at, splice.removed.size(), splice.inserted.size()});
        if (!forward) {
            std::reverse(runs.begin(), runs.end());
            for (auto& run : runs) std::swap(run[1], run[2]);
        }
        // A line one run takes and a later one puts back is the line moved: it goes along.
        std::size_t i = static_cast<std::size_t>(currentCard_);
        bool taken = false;
        for (const auto& [at, removed, inserted] : runs) {
            if (taken && removed == 0 && inserted == 1) {
                i = at;
                taken = false;
            } else if (!taken && i >= at) {
                taken = i < at + removed;
                i = taken ? at : i - removed + inserted;
            } else if (taken && i >= at) {
                i = i - removed + inserted;
            }
        }
        currentCard_ = static_cast<int>(i);
        return;
    }
    const platform::Lines& before = forward ? change.removed : change.inserted;
    const platform::Lines& after = forward ? change.inserted : change.removed;
    const long long at = static_cast<long long>(change.at);
    const long long i = currentCard_;
    const long long removed = static_cast<long long>(before.size());
    const long long inserted = static_cast<long long>(after.size());
    if (i < at) return;
    if (i >= at + removed) {
        currentCard_ = static_cast<int>(i + inserted - removed);
        return;
    }
    // Inside the run replaced: a swap (a move) takes the card with it; otherwise it stays at its
    // place within what replaced the run (SheetChanged keeps it on the sheet).
    const bool swap = removed == 2 && inserted == 2 && after[0] == before[1] && after[1] == before[0];
    if (swap)
        currentCard_ = static_cast<int>(2 * at + 1 - i);
    else
        currentCard_ = static_cast<int>(inserted == 0 ? at : at + std::min(i - at, inserted - 1));
}

void TFormQuelor::SheetChanged()
{
    // What the status said of the last action is over; a sentence of this change follows it.
    statusPanels_[1]->clear();
    LayoutCards();
    // On the sheet: the last card when the current one went with the end of the sheet, the
    // first when the focus is on the cards and there was none.
    const int count = static_cast<int>(Sheet().size());
    if (count == 0)
        currentCard_ = -1;
    else if (currentCard_ >= count)
        currentCard_ = count - 1;
    else if (currentCard_ < 0 && paintBox_ && paintBox_->hasFocus())
        currentCard_ = NextShown(-1, 1);
    // Never the party, nor a card of a folded zone: its header, or the nearest line shown.
    if (currentCard_ >= 0 && !document_.Shown(static_cast<std::size_t>(currentCard_))) {
        const std::size_t zone = ZoneOf(document_.Zones(), static_cast<std::size_t>(currentCard_));
        currentCard_ = zone != NoLine && document_.Folded(zone) ? static_cast<int>(zone) : NextShown(currentCard_, 1);
        if (currentCard_ < 0) currentCard_ = NextShown(count, -1);
    }
    RepaintCards();
    UpdateTotals();
    ScheduleRecovery();
    AnnounceCardsChanged(paintBox_);
    // Its name may have changed (an edit), or its place: the reader says it again.
    AnnounceCurrentCard(paintBox_, currentCard_);
}

void TFormQuelor::UpdateTotals()
{
    statusPanels_[2]->setText(ToQ(TotalsPanelText(Sheet(), document_.Totals(), CurrentPlace())));
    statusPanels_[2]->setToolTip(QString());
    totalsDetailStale_ = true;
}

void TFormQuelor::ScheduleRecovery()
{
    // Not restarted by each change: the copy is never more than a second behind the sheet.
    if (!recoveryTimer_->isActive()) recoveryTimer_->start();
}

void TFormQuelor::WriteRecoveryNow()
{
    recoveryTimer_->stop();
    // Modified follows the history only after the change is done: read it here, not in redo().
    if (!document_.Modified()) {
        recovery_.Remove();
        return;
    }
    try {
        recovery_.Write(currentFile_, document_.SavedLines());
    } catch (const platform::Exception& e) {
        statusPanels_[1]->setText(ToQ("Copie de secours impossible : " + e.message()));
    }
}

bool TFormQuelor::OfferRecovery()
{
    bool restored = false;
    platform::Guarded([this, &restored] {
        for (const RecoveredSheet& copy : recovery_.Orphans()) {
            // A copy that cannot be offered is said once and set aside, never read again.
            const auto setAside = [&copy](const std::string& fault) {
                platform::MessageDlg(SheetRecovery::SetAside(copy, fault), platform::MsgKind::Warning, platform::mbOK);
            };
            if (!copy.fault.empty()) {
                setAside(copy.fault);
                continue;
            }
            const std::string name = copy.belongsTo.empty() ? Ansi("nouvelle feuille")
                                                            : platform::ShownPath(platform::FileNameOf(copy.belongsTo));
            const std::string when
                = platform::FromQ(QLocale().toString(copy.modified, QStringLiteral("dd/MM/yyyy 'à' HH:mm")));
            const std::string question = Ansi("Une feuille non sauvée a été retrouvée (") + name
                + Ansi(", modifiée le ") + when + Ansi("). La récupérer ?");
            if (platform::MessageDlg(question, platform::MsgKind::Confirmation, platform::mbYes | platform::mbNo)
                != platform::ModalResult::Yes) {
                SheetRecovery::Discard(copy);
                continue;
            }
            platform::Lines lines;
            try {
                lines = SheetRecovery::ReadSheet(copy);
            } catch (const platform::Exception& e) {
                setAside(e.message());
                continue;
            }
            currentFile_ = copy.belongsTo;
            if (!copy.belongsTo.empty()) SaveDialog.fileName = copy.belongsTo;
            // Unsaved, as it was when the program ended; the copy is this program's now.
            StartAfresh(std::move(lines), false);
            SheetChanged();
            // This program's copy first, then the old one goes: at no moment is there none.
            WriteRecoveryNow();
            SheetRecovery::Discard(copy);
            restored = true;
            return;
        }
    });
    return restored;
}

// ---------------------------------------------------------------------------------------------
void TFormQuelor::LayoutCards()
{
    platform::MeasuringCanvas canvas;
    area_ = document_.LayOut(canvas);
    SizePaintBox();
}

// Needed after each layout and each resize of the viewport. The two scroll bars depend on each
// other, as one takes room from the other direction, so the vertical one is judged again once the
// horizontal one is known.
void TFormQuelor::SizePaintBox()
{
    if (!paintBox_ || !scrollBox_) return;
    // Never smaller than the visible part of the card area, which is what remains beside the
    // scroll bars the cards need: a bar appears only for cards taller or wider than that.
    const QSize full = scrollBox_->maximumViewportSize();
    const int barWidth = scrollBox_->verticalScrollBar()->sizeHint().width();
    const int barHeight = scrollBox_->horizontalScrollBar()->sizeHint().height();
    bool vertical = area_.height > full.height();
    const bool horizontal = area_.horizontalRange > full.width() - (vertical ? barWidth : 0);
    // With 900 by 600 available, bars of 16 and cards of 910 by 590, the height fits at first. The
    // width does not, and the horizontal bar leaves 584, so the vertical one is needed after all.
    // The visible part is then 884 by 584 and the paint area 910 by 590.
    if (horizontal) vertical = area_.height > full.height() - barHeight;
    const int width = full.width() - (vertical ? barWidth : 0);
    const int height = full.height() - (horizontal ? barHeight : 0);
    paintBox_->resize(std::max(area_.horizontalRange, width), std::max(area_.height, height));
}

void TFormQuelor::RepaintCards()
{
    if (paintBox_) paintBox_->update();
}

void TFormQuelor::PaintBoxMonstresPaint(QPainter& painter, const QRect& clip)
{
    platform::PainterCanvas canvas(painter, {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    PaintSheet(canvas, Sheet(), document_.CardTops(), area_.height, document_.Looks());
    if (Sheet().empty()) PaintEmptySheetHint(canvas);
    if (!paintBox_->hasFocus() || currentCard_ < 0) return;
    const QRect frame = CardRect(currentCard_).adjusted(3, 1, -3, -1);
    if (!frame.intersects(clip)) return;
    // The paper stays white whatever the theme: the highlight, dark enough to show on it.
    QColor colour = paintBox_->palette().color(QPalette::Highlight);
    while (colour.lightness() > 100) colour = colour.darker(120);
    painter.save();
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.restore();
}

QRect TFormQuelor::CardRect(int i) const
{
    const int count = static_cast<int>(Sheet().size());
    if (i < 0 || i >= count || !paintBox_) return {};
    const std::size_t card = static_cast<std::size_t>(i);
    return {0, document_.CardTop(card), paintBox_->width(), document_.CardHeight(card)};
}

void TFormQuelor::SetCurrentCard(int i, CardChoice how)
{
    const int count = static_cast<int>(Sheet().size());
    if (i >= count) i = count - 1;
    if (i < -1) i = -1;
    const int was = currentCard_;
    currentCard_ = i;
    if (paintBox_ && was != i) {
        paintBox_->update(CardRect(was));
        paintBox_->update(CardRect(i));
    }
    // The totals panel speaks of the current item's zone.
    if (was != i && !document_.Zones().empty()) UpdateTotals();
    if (how == CardChoice::Keys) {
        keysLast_ = true;
        ShowReadyStatus(i);
    } else if (how == CardChoice::Added && keysLast_) {
        ShowReadyStatus(i); // what the keys went on from is gone: say what they go on from now
    }
    if (i >= 0 && scrollBox_ && (how == CardChoice::Keys || (how == CardChoice::Added && paintBox_->hasFocus()))) {
        const QRect card = CardRect(i);
        scrollBox_->ensureVisible(10, card.center().y(), 10, card.height() / 2 + 1);
    }
    if (how != CardChoice::Sheet || was != i) AnnounceCurrentCard(paintBox_, i);
}

void TFormQuelor::ShowReadyStatus(int i)
{
    if (i < 0 || i >= static_cast<int>(Sheet().size())) {
        statusPanels_[0]->clear();
        return;
    }
    const RecordView line(Sheet()[static_cast<std::size_t>(i)]);
    if (!line.IsCard()) {
        statusPanels_[0]->setText(Q("Zone"));
        return;
    }
    statusPanels_[0]->setText(line.IsReady() ? Q("Monstre prêt") : Q("Monstre non prêt"));
}

bool TFormQuelor::PaintBoxMonstresKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers pressed = modifiers & ~Qt::KeypadModifier;
    const bool plain = pressed == Qt::NoModifier;
    const int count = static_cast<int>(Sheet().size());
    const int current = std::min(currentCard_, count - 1);
    // Only lines that show are reached: not the party, nor the cards of a folded zone.
    auto go = [&](int i) {
        if (count == 0) return true;
        i = std::clamp(i, 0, count - 1);
        if (!document_.Shown(static_cast<std::size_t>(i))) {
            const int after = NextShown(i, i >= current ? 1 : -1);
            i = after >= 0 ? after : NextShown(i, i >= current ? -1 : 1);
        }
        if (i >= 0) SetCurrentCard(i, CardChoice::Keys);
        return true;
    };
    auto step = [&](int from, int by) {
        const int next = NextShown(from, by);
        return next >= 0 ? next : (current >= 0 ? current : NextShown(-1, 1));
    };
    // A page on from card `from`, by the cards' tops (they need not be equally high): down, the
    // last card whose top is at most a view's height below its top; up, the first one at most
    // that far above; at least one card on.
    auto page = [&](int from, bool down) {
        const std::vector<int>& tops = document_.CardTops();
        if (from < 0 || from >= static_cast<int>(tops.size())) return from;
        const int view = scrollBox_->viewport()->height();
        const int top = tops[static_cast<std::size_t>(from)];
        if (down) {
            const auto to = std::upper_bound(tops.begin(), tops.end(), top + view) - tops.begin() - 1;
            return std::max(static_cast<int>(to), from + 1);
        }
        const auto to = std::lower_bound(tops.begin(), tops.end(), top - view) - tops.begin();
        return std::min(static_cast<int>(to), from - 1);
    };
    switch (key) {
    case Qt::Key_Up:
        return plain && go(current < 0 ? step(-1, 1) : step(current, -1));
    case Qt::Key_Down:
        return plain && go(step(current, 1));
    case Qt::Key_PageUp:
        return plain && go(page(current, false));
    case Qt::Key_PageDown:
        return plain && go(page(std::max(current, 0), true));
    case Qt::Key_Home:
        return (plain || pressed == Qt::ControlModifier) && go(step(-1, 1));
    case Qt::Key_End:
        return (plain || pressed == Qt::ControlModifier) && go(step(count, -1));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressed == Qt::ControlModifier) {
            keysLast_ = true;
            if (current >= 0) platform::Guarded([&] { EditNote(current); });
            return true;
        }
        if (!plain) return false;
        keysLast_ = true;
        if (IsZoneLine(current)) {
            platform::Guarded([&] { RenameZone(current); });
            return true;
        }
        // As a left click on its title.
        if (current >= 0) {
            // Prepared or not, the panel says what the card now is.
            platform::Guarded([&] { EditSheetMonster(current); });
        }
        return true;
    case Qt::Key_Delete:
        if (!plain) return false;
        keysLast_ = true;
        if (current >= 0) {
            DeleteCard(current);
            SetCurrentCard(currentCard_, CardChoice::Keys);
        }
        return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (key == Qt::Key_Menu ? !plain : pressed != Qt::ShiftModifier) return false;
        keysLast_ = true;
        menuCard_ = current;
        if (current >= 0) {
            QMenu* menu = MenuOf(current);
            SetCurrentCard(current, CardChoice::Keys); // in sight, for the menu to open on it
            const QRect card = CardRect(current);
            menu->popup(paintBox_->mapToGlobal(QPoint(20, card.center().y())));
            // Opened with the keys: Enter prepares the card, or renames the zone.
            menu->setActiveAction(menu == popupMenu_ ? editer1_ : menu->actions().front());
        } else {
            EnableCardMenu(current);
            popupMenu_->popup(scrollBox_->viewport()->mapToGlobal(QPoint(20, 20)));
        }
        return true;
    default:
        return false;
    }
}

void TFormQuelor::PaintBoxMonstresEnter(Qt::FocusReason reason)
{
    if (!paintBox_) return;
    // The first card, the first time the cards have the focus.
    const int i = currentCard_ < 0 && !Sheet().empty() ? NextShown(-1, 1) : currentCard_;
    const bool byKeys
        = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    SetCurrentCard(i, byKeys && i >= 0 ? CardChoice::Keys : CardChoice::Pointer);
    paintBox_->update(CardRect(currentCard_));
}

void TFormQuelor::PaintBoxMonstresExit()
{
    // Repainted without the focus, the card loses its frame. paintBox_ is null when the focus is
    // lost because the window is being destroyed.
    if (paintBox_) paintBox_->update(CardRect(currentCard_));
}

void TFormQuelor::EnableCardMenu(int i)
{
    editer1_->setEnabled(i != -1);
    supprimer1_->setEnabled(i != -1);
    dupliquer1_->setEnabled(i != -1);
    monter1_->setEnabled(i > static_cast<int>(FirstPlace(Sheet())));
    descendre1_->setEnabled(i != -1 && i + 1 < static_cast<int>(Sheet().size()));
    noteCarte1_->setEnabled(i != -1);
    deplacerVersZone1_->setEnabled(i != -1 && !document_.Zones().empty());
}

void TFormQuelor::EnableZoneMenu(int zoneLine)
{
    const ZoneLines& zones = document_.Zones();
    const bool zone = IsZoneLine(zoneLine);
    monterZone1_->setEnabled(zone && static_cast<std::size_t>(zoneLine) != zones.front());
    descendreZone1_->setEnabled(zone && static_cast<std::size_t>(zoneLine) != zones.back());
    replierZone1_->setText(zone && document_.Folded(static_cast<std::size_t>(zoneLine)) ? Q("Déplier") : Q("Replier"));
}

QMenu* TFormQuelor::MenuOf(int i)
{
    if (IsZoneLine(i)) {
        EnableZoneMenu(i);
        return zonePopup_;
    }
    EnableCardMenu(i);
    return popupMenu_;
}

void TFormQuelor::PaintBoxMonstresMouseMove(int x, int y)
{
    const int i = document_.CardAt(x, y);
    hoverIndex_ = i;
    keysLast_ = false;
    if (i < 0) {
        paintBox_->setCursor(platform::ScreenCursor(platform::crDefault));
        statusPanels_[0]->clear();
        return;
    }
    paintBox_->setCursor(platform::ScreenCursor(platform::crHandPoint));
    ShowReadyStatus(i);
}

void TFormQuelor::PaintBoxMonstresMouseLeave()
{
    // Off the cards, the panel would go on saying whether a monster is ready; after the keys it
    // speaks of the current card, which the pointer leaving (a menu, a dialog opening) leaves so.
    if (!keysLast_) statusPanels_[0]->clear();
    // With no card hovered, Ctrl+Up and Ctrl+Down fall back to the current card when the cards
    // have the focus.
    hoverIndex_ = -1;
}

void TFormQuelor::PaintBoxMonstresMouseDown(Qt::MouseButton button, int x, int y)
{
    const int i = document_.CardAt(x, y);
    MenuOf(i);
    if (i == -1) {
        if (button == Qt::RightButton) menuCard_ = i;
        return;
    }
    // The card clicked is the one the keys go on from.
    if (button == Qt::LeftButton || button == Qt::RightButton) SetCurrentCard(i, CardChoice::Pointer);
    if (button == Qt::LeftButton) {
        // A header's fold sign folds; the rest of it only makes it current.
        if (IsZoneLine(i)) {
            if (x < document_.Box(static_cast<std::size_t>(i)).left + 28) platform::Guarded([&] { ToggleFold(i); });
        } else {
            platform::Guarded([&] { EditSheetMonster(i); });
        }
    } else if (button == Qt::RightButton) {
        menuCard_ = i;
    }
}

void TFormQuelor::PaintBoxMonstresMouseUp(Qt::MouseButton button, int, int, const QPoint& globalPos)
{
    if (button == Qt::RightButton) (IsZoneLine(menuCard_) ? zonePopup_ : popupMenu_)->popup(globalPos);
}
