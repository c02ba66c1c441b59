#pragma once
// The main window: the sheet as cards, the document commands, the data loaded at start.
#include "common/MonsterRecord.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"
#include "sheet/Cards.h"

#include <QMainWindow>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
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

// The paint area of the cards; its events go to the main window's handlers.
class TPaintBoxMonstres : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBoxMonstres(TFormQuelor& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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

    // The window's lists and flag.
    platform::Lines Sheet;
    TMonsterDatabase MonsterDatabase;
    platform::Lines EncounterTables;
    bool Modified = false;
    int PopupIndex = -1;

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
    void Sauver1Click();
    void Quitter1Click();
    void Aperuavantimpression1Click();
    void Imprimer1Click();
    void Aide2Click();
    void SpeedButtonChoisirClick();
    void Quelor1Click();
    void Tables1Click();
    void ConfigMonstresClick();
    void Apropos1Click();
    void Editer1Click();
    void Supprimer1Click();
    void PaintBoxMonstresMouseMove(int x, int y);
    void PaintBoxMonstresMouseLeave();
    void PaintBoxMonstresMouseDown(Qt::MouseButton button, int x, int y);
    void PaintBoxMonstresMouseUp(Qt::MouseButton button, int x, int y, const QPoint& globalPos);
    void PaintBoxMonstresPaint(QPainter& painter, const QRect& clip);

    void OpenSheetFile();
    // Opens sheet line i in the preparation dialog and writes the results back on OK; sets the
    // modified flag and answers true when that changed the line.
    bool EditSheetMonster(int i);
    // The layout pass and a repaint of the card area.
    void LayoutCards();
    void RepaintCards();

    // The joined command line (empty when there was no argument).
    const std::string& CommandLineFile() const { return commandLineFile_; }
    QString StatusText(int panel) const;
    QWidget* PaintBox() const;
    QMenu* Popup() const { return popupMenu_; }
    const CardArea& Area() const { return area_; }

protected:
    void closeEvent(QCloseEvent* event) override;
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
    // False, with a message, when the sheet holds MaxSheetCards cards already.
    bool SheetHasRoom();
    void WriteSheet(const std::string& path);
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
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    QMenu* popupMenu_ = nullptr;
    QAction* editer1_ = nullptr;
    QAction* supprimer1_ = nullptr;
};

// All arguments joined with one space: one file name.
std::string JoinCommandLine(const QStringList& arguments);
