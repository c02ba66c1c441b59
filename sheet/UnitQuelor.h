#pragma once
// The main window: the sheet as cards, the document commands, the data loaded at start.
#include "common/MonsterRecord.h"
#include "encounters/EncounterCommands.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"
#include "sheet/Cards.h"
#include "sheet/Recovery.h"
#include "sheet/SheetChange.h"
#include "sheet/SheetDocument.h"

#include <QMainWindow>
#include <QStringList>
#include <QWidget>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QTimer;
class QToolButton;
class TFormQuelor;
class TFormChoixMonstre;
class TFormMonstre;
class TFormPreview;
class TFormTable;
class TFormConfigTables;
class TFormAPropos;
class TFormConfigMonstres;
class TFormDlgImprimante;

// The paint area of the cards; its events go to the main window's handlers. It takes the
// keyboard focus: the keys work on the window's current card.
class TPaintBoxMonstres : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBoxMonstres(TFormQuelor& owner, QWidget* parent);
    TFormQuelor& Owner() const { return owner_; }
    // The current card's rectangle: what the scroll area and magnifiers keep in sight.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TFormQuelor& owner_;
};

class TFormQuelor : public QMainWindow {
    Q_OBJECT
public:
    // executablePath: where the program runs from (its folder holds the data files);
    // arguments: the command line without the program name.
    TFormQuelor(const std::string& executablePath, const QStringList& arguments, QWidget* parent = nullptr);
    ~TFormQuelor() override;

    // The sheet and its history. Tests set it up with Document().Reset, the reset New, Open and
    // a recovered copy use.
    SheetDocument& Document() { return document_; }
    const SheetDocument& Document() const { return document_; }
    const platform::Lines& Sheet() const { return document_.Lines(); }
    // Whether the sheet differs from its file, as its history says.
    bool Modified() const { return document_.Modified(); }

    // The window's lists.
    TMonsterDatabase MonsterDatabase;
    platform::Lines EncounterTables;

    // The dialogs, each made once (the preparation dialog at start, the others when first asked
    // for) and kept for the whole run (owned by the window); null until then or when it failed.
    TFormChoixMonstre* FormChoixMonstre = nullptr;
    TFormMonstre* FormMonstre = nullptr;
    TFormTable* FormTable = nullptr;
    TFormConfigTables* FormConfigTables = nullptr;
    TFormAPropos* FormAPropos = nullptr;
    TFormPreview* FormPreview = nullptr;
    TFormDlgImprimante* FormDlgImprimante = nullptr;
    TFormConfigMonstres* FormConfigMonstres = nullptr;

    platform::FileDialogRequest OpenDialog;
    platform::FileDialogRequest SaveDialog;

    // Handlers, connected to the menus, the tool bar and the card area.
    void FormActivate();
    void Nouveau1Click();
    void Ouvrir1Click();
    // Writes the sheet to its file without a dialog; the first time, as "Sauver".
    void Enregistrer1Click();
    // Always asks for the name: saving under another name.
    void Sauver1Click();
    void Annuler2Click();
    void Retablir1Click();
    // Opens one of the recent files (through the save question); a file gone leaves the list.
    void OpenRecentFile(const std::string& path);
    // Opens a file dropped on the window (through the save question).
    void OpenDroppedFile(const std::string& path);
    void EffacerRecentsClick();
    void Quitter1Click();
    void Aperuavantimpression1Click();
    void Imprimer1Click();
    // The sheet as CSV, Markdown or JSON, by the extension of the name chosen (SheetExport).
    void ExportPdfClick();
    void ExportSheetClick();
    void Aide2Click();
    void SpeedButtonChoisirClick();
    void Quelor1Click();
    void Tables1Click();
    void ConfigMonstresClick();
    void Apropos1Click();
    void Editer1Click();
    void Supprimer1Click();
    void Dupliquer1Click();
    void Monter1Click();
    void Descendre1Click();
    // The card the card menu was last opened on (-1: none, or off the cards).
    int MenuCard() const { return menuCard_; }
    // Keys: scrolled to and said in panel 0; Added: scrolled to when the cards have the focus;
    // Sheet: kept on the sheet after a change.
    enum class CardChoice { Keys, Pointer, Added, Sheet };
    // Makes card i current (-1: none) and tells the screen readers.
    void SetCurrentCard(int i, CardChoice how);
    // Zones, notes and the party. Each change is one step of the history.
    void NouvelleZone1Click();
    void Groupe1Click();
    void RenommerZone1Click();
    void NoteZone1Click();
    void SupprimerZone1Click();
    void MonterZone1Click();
    void DescendreZone1Click();
    void ReplierZone1Click();
    void NoteCarte1Click();
    void DeplacerVersZone1Click();
    // Asks for a name, and puts the zone above the current item (at the end without one).
    void NewZone();
    void RenameZone(int zoneLine);
    // The note of a card or a zone, in an input box of several lines.
    void EditNote(int i);
    void DeleteZone(int zoneLine);
    bool MoveZone(int zoneLine, bool up);
    // Folded or unfolded: on screen only.
    void ToggleFold(int zoneLine);
    // Asks which zone card i goes to.
    void MoveToZone(int i);
    void EditParty();
    QMenu* ZonePopup() const { return zonePopup_; }
    bool IsZoneLine(int i) const;
    // The card commands, on card i (the menu's items give them the card it was opened on).
    void DeleteCard(int i);
    void DuplicateCard(int i);
    // False when card i is not on the sheet or already at that end.
    bool MoveCard(int i, bool up);
    // Ctrl+Up / Ctrl+Down: the card under the pointer.
    void MoveHoveredCard(bool up);
    // Ctrl+Up / Ctrl+Down with the focus on the cards: the current card, which goes with it.
    void MoveCurrentCard(bool up);
    void PaintBoxMonstresMouseMove(int x, int y);
    void PaintBoxMonstresMouseLeave();
    void PaintBoxMonstresMouseDown(Qt::MouseButton button, int x, int y);
    void PaintBoxMonstresMouseUp(Qt::MouseButton button, int x, int y, const QPoint& globalPos);
    void PaintBoxMonstresPaint(QPainter& painter, const QRect& clip);
    // A key pressed in the card area; false when the area has no use for it.
    bool PaintBoxMonstresKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void PaintBoxMonstresEnter(Qt::FocusReason reason);
    void PaintBoxMonstresExit();

    void OpenSheetFile();
    // Opens sheet line i in the preparation dialog and writes the results back on OK, as one
    // change; answers true when that changed the line.
    bool EditSheetMonster(int i);
    // The layout pass and a repaint of the card area.
    void LayoutCards();
    void RepaintCards();
    // Makes the change through the history (it can be undone), then lays out and repaints.
    void ChangeSheet(SheetChange change);
    // Writes the recovery copy now (the timer does it at most a second after a change).
    void WriteRecoveryNow();
    // Offers the copies that programs ended without saving left; true when one was restored.
    bool OfferRecovery();
    // The window's size and place of the last run; false on the first run.
    bool RestoreWindowState();
    // Keeps the window's size and place for the next run, when they changed (the timer does it a
    // second after the window last moved or changed its size, closing when it had not yet).
    void SaveWindowState();

    const SheetRecovery& Recovery() const { return recovery_; }
    // The file the sheet was opened from or last saved to (empty for a new sheet).
    const std::string& CurrentFile() const { return currentFile_; }
    QStringList RecentFiles() const;
    QMenu* RecentMenu() const { return recentMenu_; }
    // The joined command line (empty when there was no argument).
    const std::string& CommandLineFile() const { return commandLineFile_; }
    QString StatusText(int panel) const;
    QWidget* PaintBox() const;
    QMenu* Popup() const { return popupMenu_; }
    const CardArea& Area() const { return area_; }
    // The card the keys work on: -1 on an empty sheet, and until the card area first has the
    // focus with cards; then it stays on its card through the changes of the sheet.
    int CurrentCard() const { return currentCard_; }
    // Card i as a whole (both lines, the area's width), in the paint area's coordinates.
    QRect CardRect(int i) const;

protected:
    // No menu of the bars: the tool bar cannot be hidden.
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const std::string& executablePath);
    bool FormCloseQuery();
    void ReportMissingFile(const std::string& name);
    void LoadHandCursor();
    void CreateDialogs();
    // The dialog of this slot, made on first use; null, once reported, when it cannot be made.
    template <class TDialog>
    TDialog* Dialog(TDialog*& slot);
    // The question before unsaved changes are lost: true to go on, false to stop.
    bool SaveQuestion();
    // Writes the sheet to its own file, or asks where the first time (the save dialog): false
    // when that dialog is cancelled.
    bool SaveToItsFile();
    // The save dialog, then the sheet written to the file chosen: false when it is cancelled.
    bool SaveUnderChosenName();
    // After the history moved: the title's star and the undo and redo items.
    void HistoryMoved();
    // "*crypte.mst – Feuille de Monstres": the sheet's file, and a star while they differ.
    void UpdateTitle();
    // After a dialog: the keys work on the cards again, whatever window the system activated.
    void KeyboardBackToCards();
    // False, with a message, when the sheet holds MaxSheetCards cards already.
    bool SheetHasRoom();
    void WriteSheet(const std::string& path);
    // After the sheet was written to, or read from, that file: it matches the file.
    void SheetMatchesFile(const std::string& path);
    // A new, opened or recovered sheet: these lines, no history, no recovery copy.
    void StartAfresh(platform::Lines lines, bool clean = true);
    // The lines a draw met, as one change.
    void AddDrawn(platform::Lines drawn, const DrawSpan& span = {});
    void SheetChanged();
    // The status bar's totals; their detail waits for its tooltip to be asked for.
    void UpdateTotals();
    void ScheduleRecovery();
    void RememberFile(const std::string& path);
    void FillRecentMenu();
    void SetRecentFiles(const QStringList& files);
    // The last folder used, for the file dialogs.
    void PrepareFileDialog(platform::FileDialogRequest& request);
    // Keeps the current card on the same card through a change done (forward) or undone.
    void FollowChange(const SheetChange& change, bool forward);
    // The card menu's items as a right click on card i sets them.
    void EnableCardMenu(int i);
    void EnableZoneMenu(int zoneLine);
    // The menu of line i: the zone's for a header, the card's otherwise.
    QMenu* MenuOf(int i);
    // The next line from `from` that shows (step +1 or -1); -1 when there is none.
    int NextShown(int from, int step) const;
    // The current item as a line of the sheet (NoLine: none).
    std::size_t CurrentPlace() const;
    // Where choosing and drawing add: the end of the current zone.
    std::size_t AddingPlace() const;
    // The lines added at `at` as one change, the first made current.
    void AddLines(std::size_t at, platform::Lines lines, const std::string& what);
    void ShowReadyStatus(int i);
    void BuildMenus();
    void BuildToolBar();
    void BuildCardArea();
    void BuildStatusBar();
    void SizePaintBox();
    QAction* AddAction(QMenu* menu, const char* objectName, const char* caption, void (TFormQuelor::*handler)(),
        const QKeySequence& shortcut = {});

    std::string commandLineFile_;
    bool activated_ = false;
    CardArea area_;
    QToolBar* panelTop_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    TPaintBoxMonstres* paintBox_ = nullptr;
    QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
    bool totalsDetailStale_ = true;
    QMenu* popupMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* editer1_ = nullptr;
    QAction* supprimer1_ = nullptr;
    QAction* dupliquer1_ = nullptr;
    QAction* monter1_ = nullptr;
    QAction* descendre1_ = nullptr;
    QAction* noteCarte1_ = nullptr;
    QAction* deplacerVersZone1_ = nullptr;
    QMenu* zonePopup_ = nullptr;
    QAction* monterZone1_ = nullptr;
    QAction* descendreZone1_ = nullptr;
    QAction* replierZone1_ = nullptr;
    SheetDocument document_;
    QAction* annuler_ = nullptr;
    QAction* retablir_ = nullptr;
    SheetRecovery recovery_;
    QTimer* recoveryTimer_ = nullptr;
    QTimer* placeTimer_ = nullptr;
    std::string currentFile_;
    std::string lastFolder_;
    int hoverIndex_ = -1;
    int currentCard_ = -1;
    // Set by the right click or the menu key that opens the card menu.
    int menuCard_ = -1;
    // Whether the keys were used in the card area after the pointer last moved there: then
    // Ctrl+Up / Ctrl+Down work on the current card rather than on the one under the pointer.
    bool keysLast_ = false;
};

// All arguments joined with one space: one file name.
std::string JoinCommandLine(const QStringList& arguments);
