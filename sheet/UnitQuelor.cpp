#include "sheet/UnitQuelor.h"

#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
#include "about/UnitAPropos.h"
#include "database/DatabaseCommands.h"
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "encounters/EncounterCommands.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitTable.h"
#include "preparation/UnitMonstre.h"
#include "printing/PrintCommands.h"
#include "platform/Cp1252.h"
#include "platform/Cursors.h"
#include "platform/ErrorGuard.h"
#include "platform/Errors.h"
#include "platform/PainterCanvas.h"
#include "platform/Text.h"
#include "sheet/ToolIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::Ansi;
using platform::Q;
using platform::ToQ;

std::string JoinCommandLine(const QStringList& arguments) { return platform::FromQ(arguments.join(QLatin1Char(' '))); }

// ---------------------------------------------------------------------------------------------
TPaintBoxMonstres::TPaintBoxMonstres(TFormQuelor& owner, QWidget* parent)
    : QWidget(parent)
    , owner_(owner)
{
    setObjectName("PaintBoxMonstres");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

// ---------------------------------------------------------------------------------------------
TFormQuelor::TFormQuelor(const std::string& executablePath, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , commandLineFile_(arguments.isEmpty() ? std::string() : JoinCommandLine(arguments))
{
    setObjectName("FormQuelor");
    setWindowTitle(Q("Feuille de Monstres"));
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

    BuildMenus();
    BuildToolBar();
    BuildCardArea();
    BuildStatusBar();

    FormCreate(executablePath);
    CreateDialogs();
}

TFormQuelor::~TFormQuelor() = default;

void TFormQuelor::FormCreate(const std::string& executablePath)
{
    SetProgramDirectory(platform::DirectoryOf(executablePath));
    platform::SetApplicationHelpFile(platform::JoinPath(ProgramDirectory(), "Quelor.hlp"));

    Modified = false;
    Sheet.clear();
    MonsterDatabase.clear();

    // A file that cannot be read is reported as missing; one refused for its size, or a lack of
    // memory, says so. Either way the start goes on without it.
    try {
        EncounterTables = platform::ReadDataLines(platform::JoinPath(ProgramDirectory(), "Quelor.Dat"));
    } catch (const platform::EFOpenError&) {
        EncounterTables.clear();
        ReportMissingFile("Quelor.Dat");
    } catch (...) {
        EncounterTables.clear();
        platform::ShowCurrentException();
    }
    try {
        MonsterDatabase.assign(platform::ReadDataLines(platform::JoinPath(ProgramDirectory(), "Monstres.Dat")));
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

template <class TDialog>
TDialog* TFormQuelor::Dialog(TDialog*& slot)
{
    // A dialog that fails to set itself up is reported and the command goes on without it.
    if (!slot) platform::Guarded([this, &slot] { slot = new TDialog(this); });
    return slot;
}

void TFormQuelor::ReportMissingFile(const std::string& name)
{
    platform::MessageDlg("Impossible de trouver le fichier " + platform::JoinPath(ProgramDirectory(), name),
        platform::MsgKind::Error, platform::mbOK);
}

void TFormQuelor::LoadHandCursor()
{
    platform::SetLastError(0);
    auto cursor = platform::LoadCursorFromFile(platform::JoinPath(ProgramDirectory(), "Main.cur"));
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
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void TFormQuelor::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* fichier = bar->addMenu(Q("&Fichier"));
    AddAction(fichier, "Nouveau1", "&Nouveau", &TFormQuelor::Nouveau1Click);
    AddAction(fichier, "Ouvrir1", "&Ouvrir", &TFormQuelor::Ouvrir1Click, QKeySequence(Qt::Key_F3));
    AddAction(fichier, "Sauver1", "&Sauver", &TFormQuelor::Sauver1Click, QKeySequence(Qt::Key_F2));
    fichier->addSeparator();
    AddAction(fichier, "Aperuavantimpression1", "Aperçu avant impression...", &TFormQuelor::Aperuavantimpression1Click);
    AddAction(fichier, "Imprimer1", "&Imprimer", &TFormQuelor::Imprimer1Click);
    fichier->addSeparator();
    AddAction(fichier, "Quitter1", "&Quitter", &TFormQuelor::Quitter1Click, QKeySequence(Qt::ALT | Qt::Key_X));

    QMenu* monstres = bar->addMenu(Q("&Monstres"));
    AddAction(monstres, "Choisir1", "&Choisir", &TFormQuelor::SpeedButtonChoisirClick, QKeySequence(Qt::Key_F5));
    AddAction(monstres, "Quelor1", "&Quelor", &TFormQuelor::Quelor1Click, QKeySequence(Qt::Key_F4));

    QMenu* config = bar->addMenu(Q("&Configuration"));
    AddAction(config, "ConfigMonstres", "&Monstres", &TFormQuelor::ConfigMonstresClick);
    AddAction(config, "Tables1", "&Tables", &TFormQuelor::Tables1Click);

    QMenu* aide = bar->addMenu(Q("&Aide"));
    AddAction(aide, "Aide2", "&Aide", &TFormQuelor::Aide2Click);
    aide->addSeparator();
    AddAction(aide, "Apropos1", "A &propos...", &TFormQuelor::Apropos1Click);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu");
    editer1_ = AddAction(popupMenu_, "Editer1", "Editer", &TFormQuelor::Editer1Click);
    supprimer1_ = AddAction(popupMenu_, "Supprimer1", "Supprimer", &TFormQuelor::Supprimer1Click);
    popupMenu_->addSeparator();
    AddAction(popupMenu_, "Annuler1", "Annuler", nullptr);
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
        QAction* action = findChild<QAction*>(QString::fromLatin1(b.action));
        if (!action) continue;
        action->setIcon(ToolIcon(QString::fromLatin1(b.icon)));
        action->setIconVisibleInMenu(false); // the menus stay as they are
        action->setToolTip(Q(b.hint));
        panelTop_->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(panelTop_->widgetForAction(action))) {
            button->setObjectName(b.name);
            button->setAutoRaise(true);
            button->setFixedSize(32, 32);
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
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setBackgroundRole(QPalette::Base);
    paintBox_ = new TPaintBoxMonstres(*this, scrollBox_);
    paintBox_->setContextMenuPolicy(Qt::PreventContextMenu);
    scrollBox_->setWidget(paintBox_);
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
}

QString TFormQuelor::StatusText(int panel) const { return statusPanels_[panel]->text(); }
QWidget* TFormQuelor::PaintBox() const { return paintBox_; }

// ---------------------------------------------------------------------------------------------
bool TFormQuelor::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(event);
}

void TFormQuelor::FormActivate()
{
    if (activated_) return;
    activated_ = true;
    if (commandLineFile_.empty()) return;
    OpenDialog.fileName = commandLineFile_;
    platform::Guarded([this] { OpenSheetFile(); });
}

void TFormQuelor::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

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
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
bool TFormQuelor::SaveQuestion()
{
    if (!Modified) return true;
    const auto answer = platform::MessageDlg(Ansi("Le fichier a été modifié, désirez-vous le sauver ?"),
        platform::MsgKind::Warning, platform::mbYesNoCancel);
    if (answer == platform::ModalResult::No) return true;
    if (answer != platform::ModalResult::Yes) return false;
    if (!platform::Dialogs().saveFile(SaveDialog)) return false;
    WriteSheet(SaveDialog.fileName); // a failure stops the command
    Modified = false; // the sheet now matches that file
    return true;
}

void TFormQuelor::WriteSheet(const std::string& path)
{
    platform::WriteLines(path, Sheet);
    statusPanels_[1]->setText(ToQ(Ansi("Feuille sauvée : ") + platform::FileNameOf(path)));
}

void TFormQuelor::OpenSheetFile()
{
    // Read whole before the sheet is touched: a file that cannot be read leaves the sheet, its
    // flag and the proposed name as they were.
    platform::Lines lines = platform::ReadDataLines(OpenDialog.fileName, MaxSheetCards);
    if (!LooksLikeSheet(lines))
        throw platform::Exception("Le fichier " + OpenDialog.fileName + " n'est pas une feuille de monstres.");
    Sheet = std::move(lines);
    SaveDialog.fileName = OpenDialog.fileName;
    Modified = false;
    LayoutCards();
    RepaintCards();
}

void TFormQuelor::Nouveau1Click()
{
    platform::Guarded([this] {
        if (!SaveQuestion()) return;
        Sheet.clear();
        Modified = false;
        RepaintCards();
    });
}

void TFormQuelor::Ouvrir1Click()
{
    platform::Guarded([this] {
        if (!SaveQuestion()) return;
        if (!platform::Dialogs().openFile(OpenDialog)) return;
        OpenSheetFile();
    });
}

void TFormQuelor::Sauver1Click()
{
    platform::Guarded([this] {
        if (!platform::Dialogs().saveFile(SaveDialog)) return;
        WriteSheet(SaveDialog.fileName);
        Modified = false;
    });
}

void TFormQuelor::Quitter1Click() { close(); }

void TFormQuelor::Aperuavantimpression1Click()
{
    if (!Dialog(FormPreview) || !Dialog(FormDlgImprimante)) return;
    ShowPrintPreview(
        Sheet, *FormPreview, *FormDlgImprimante, LabelStatusPanel(*statusPanels_[1]), [this] { RepaintCards(); });
}

void TFormQuelor::Imprimer1Click()
{
    if (!Dialog(FormDlgImprimante)) return;
    PrintSheet(Sheet, *FormDlgImprimante, LabelStatusPanel(*statusPanels_[1]), [this] { RepaintCards(); });
}

void TFormQuelor::Aide2Click()
{
    platform::Guarded([] { platform::ShowHelp("IDH_Generalites"); });
}

bool TFormQuelor::SheetHasRoom()
{
    if (Sheet.size() < MaxSheetCards) return true;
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
        if (FormChoixMonstre->ShowModal() != platform::ModalResult::OK) return;
        Sheet.push_back(FormChoixMonstre->GetChosenRecord());
        Modified = true;
        LayoutCards();
        RepaintCards();
    });
}

void TFormQuelor::Quelor1Click()
{
    platform::Guarded([this] {
        // Errors inside the draw are shown there; what was appended stays and is laid out.
        std::string said;
        if (Dialog(FormTable)
            && RunEncounterDraw(*FormTable, EncounterTables, MonsterDatabase, Sheet, Modified, MaxSheetCards, &said)) {
            statusPanels_[1]->setText(ToQ(said));
            LayoutCards();
            RepaintCards();
        }
    });
}

void TFormQuelor::Tables1Click()
{
    platform::Guarded([this] {
        if (Dialog(FormConfigTables)) RunTableEditor(*FormConfigTables, EncounterTables, MonsterDatabase);
    });
}

void TFormQuelor::ConfigMonstresClick()
{
    platform::Guarded([this] {
        if (Dialog(FormConfigMonstres)) RunDatabaseEditor(*FormConfigMonstres, MonsterDatabase);
    });
}

void TFormQuelor::Apropos1Click()
{
    platform::Guarded([this] {
        if (Dialog(FormAPropos)) FormAPropos->ShowModal();
    });
}

bool TFormQuelor::EditSheetMonster(int i)
{
    if (!FormMonstre || i < 0 || i >= static_cast<int>(Sheet.size())) return false;
    TFormMonstre& form = *FormMonstre;
    std::string& line = Sheet[static_cast<std::size_t>(i)];
    form.setWindowTitle(platform::ToQ("Monstre : " + GetField(line, field::Name)));
    for (int n = 0; n < 21; ++n) form.FieldEdits[n]->setText(ToQ(GetField(line, field::FirstStandard + n)));
    const bool ready = GetField(line, field::Ready) == "O";
    for (int n = 0; n < 9; ++n)
        form.ParticularEdits[n]->setText(ready ? ToQ(GetField(line, field::Number + n)) : QString());

    if (form.ShowModal() != platform::ModalResult::OK) return false;

    const std::string before = line;
    if (IsInteger(platform::FromQ(form.EditNombre->text()))) {
        line = SetField(line, field::Ready, "O");
        for (int n = 0; n < 9; ++n)
            line = SetField(line, field::Number + n, platform::FieldFromQ(form.ParticularEdits[n]->text()));
    } else {
        line = SetField(line, field::Ready, "N");
        for (int n = 0; n < 9; ++n) line = SetField(line, field::Number + n, " ");
    }
    for (int n = 0; n < 21; ++n)
        line = SetField(line, field::FirstStandard + n, platform::FieldFromQ(form.FieldEdits[n]->text()));
    const bool changed = line != before;
    if (changed) Modified = true;
    LayoutCards();
    RepaintCards();
    return changed;
}

void TFormQuelor::Editer1Click()
{
    platform::Guarded([this] { EditSheetMonster(PopupIndex); });
}

void TFormQuelor::Supprimer1Click()
{
    platform::Guarded([this] {
        if (PopupIndex < 0 || PopupIndex >= static_cast<int>(Sheet.size())) return;
        const std::string question
            = "Supprimer le monstre " + CardLabel(Sheet, static_cast<std::size_t>(PopupIndex)) + " ?";
        if (platform::MessageDlg(question, platform::MsgKind::Confirmation, platform::mbYesNoCancel)
            != platform::ModalResult::Yes)
            return;
        Sheet.erase(Sheet.begin() + PopupIndex);
        Modified = true;
        LayoutCards();
        RepaintCards();
    });
}

// ---------------------------------------------------------------------------------------------
void TFormQuelor::LayoutCards()
{
    platform::MeasuringCanvas canvas;
    area_ = ::LayoutCards(canvas, Sheet);
    SizePaintBox();
}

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
    PaintCards(canvas, Sheet);
}

void TFormQuelor::PaintBoxMonstresMouseMove(int x, int y)
{
    const int i = CardAtPoint(Sheet, x, y);
    if (i < 0) {
        paintBox_->setCursor(platform::ScreenCursor(platform::crDefault));
        statusPanels_[0]->clear();
        return;
    }
    paintBox_->setCursor(platform::ScreenCursor(platform::crHandPoint));
    statusPanels_[0]->setText(GetField(Sheet[i], field::Ready) == "O" ? Q("Monstre prêt") : Q("Monstre non prêt"));
}

void TFormQuelor::PaintBoxMonstresMouseLeave()
{
    // Off the cards, the panel would go on saying whether a monster is ready.
    statusPanels_[0]->clear();
}

void TFormQuelor::PaintBoxMonstresMouseDown(Qt::MouseButton button, int x, int y)
{
    const int i = CardAtPoint(Sheet, x, y);
    editer1_->setEnabled(i != -1);
    supprimer1_->setEnabled(i != -1);
    if (i == -1) {
        if (button == Qt::RightButton) PopupIndex = i;
        return;
    }
    if (button == Qt::LeftButton) {
        platform::Guarded([&] { EditSheetMonster(i); });
    } else if (button == Qt::RightButton) {
        PopupIndex = i;
    }
}

void TFormQuelor::PaintBoxMonstresMouseUp(Qt::MouseButton button, int, int, const QPoint& globalPos)
{
    if (button == Qt::RightButton) popupMenu_->popup(globalPos);
}
