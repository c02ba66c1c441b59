#pragma once
// The print preview: the sheet cut into pages, one page at a time at its real size.
#include "platform/Form.h"
#include "platform/LineFile.h"
#include "platform/PageMetafile.h"
#include "platform/Printers.h"
#include "printing/PageLayout.h"

#include <QWidget>
#include <functional>
#include <string>

class QPushButton;
class QScrollArea;
class TFormPreview;

// A panel of the main window's status bar: its text, and setting it (shown at once).
// Texts are Windows-1252.
struct StatusPanel {
    std::function<std::string()> text;
    std::function<void(const std::string&)> setText;

    void append(const std::string& more) const
    {
        if (setText) setText((text ? text() : std::string()) + more);
    }
    void set(const std::string& value) const
    {
        if (setText) setText(value);
    }
};

// The hourglass over every window of the program while it lives.
class HourGlass {
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};

// The sheet cut into pages for the current printer. The preview and the print run both cut it
// here, so the preview shows page for page what that printer gets.
struct PrinterPages {
    platform::PrinterPage page;
    platform::Lines entries; // one "first ESC last" per page
};
// The picture takes the size of the printer's page; beforePage runs before each page is measured;
// a progress that is stopped throws platform::ECancelled.
PrinterPages PaginateForPrinter(const platform::Lines& sheet, platform::PageMetafile& picture,
    const std::function<void()>& beforePage = {}, platform::Progress* progress = nullptr,
    const PrintOptions& options = {});

// "Fichier PDF, A4 portrait": the printer and the paper, as the preview names them.
std::string PrinterPageText(const platform::PrinterPage& page);

// The page, drawn by the preview's handler.
class TPaintBoxPreview : public QWidget {
    Q_OBJECT
public:
    TPaintBoxPreview(TFormPreview& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFormPreview& owner_;
};

class TFormPreview : public platform::Form {
    Q_OBJECT
public:
    explicit TFormPreview(QWidget* parent = nullptr);
    ~TFormPreview() override;

    // Copied in before each showing: the sheet, what the pages add to it (the print dialog's
    // layout, the zones' totals), and the panel where the pagination's dots go while it runs.
    platform::Lines Sheet;
    PrintOptions Options;
    StatusPanel Status;

    // One entry "first ESC last" per page; the page shown; the recorded page; the printer's page
    // they were cut for.
    platform::Lines PageList;
    std::vector<PageCards> PageCardList; // the monsters of each page, for the caption
    int CurrentPage = 0;
    platform::PageMetafile PageMetafile;
    platform::PrinterPage PrinterPage;
    // Printer pixels per inch over the paint box's.
    double Ratio = 1.0;

    QWidget* PanelTop = nullptr;
    QPushButton *BitBtnPagePrecedente = nullptr, *BitBtnFirst = nullptr, *BitBtnImprimer = nullptr,
                *BitBtnAnnuler = nullptr, *BitBtnLast = nullptr, *BitBtnPageSuivante = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TPaintBoxPreview* PaintBoxPreview = nullptr;
    QPushButton *BitBtnPageEntiere = nullptr, *BitBtnPleineLargeur = nullptr;

    // The page's size on screen over its real size: Ctrl++ / Ctrl+- / Ctrl+wheel, "Page entière"
    // (the whole page in the window), "Pleine largeur" (the page as wide as the window). Kept from
    // one showing to the next.
    double Zoom = 1.0;
    static constexpr double MinZoom = 0.2, MaxZoom = 5.0, ZoomStep = 1.25;
    void SetZoom(double zoom);
    void ZoomIn() { SetZoom(Zoom * ZoomStep); }
    void ZoomOut() { SetZoom(Zoom / ZoomStep); }
    void FitWholePage();
    void FitWidth();

    // Back to the top of the first page of the sheet cut again for the current printer.
    void FormActivate() override;
    void BitBtnPagePrecedenteClick();
    void BitBtnFirstClick();
    void BitBtnLastClick();
    void BitBtnPageSuivanteClick();
    void UpdatePageButtons();
    // Records the current page and draws it over the whole paint box; sets the caption, which
    // names the printer and the paper.
    void PaintBoxPreviewPaint(QPainter& painter);

    // Fills the page list from the sheet for the current printer and sizes the paint box to the
    // page's real size, under a progress box; platform::ECancelled when the user stops it.
    void Paginate();
    // The pagination of this showing was cancelled: the preview closes as soon as it can, and
    // nothing is printed from it.
    bool Cancelled = false;
    int PageCount() const { return static_cast<int>(PageList.size()); }

protected:
    // Its size is kept for the next showing and the next run.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void ShowPage();
    void SizePaintBox();
    // Ctrl++ / Ctrl+- and PageDown / PageUp; false for another key.
    bool PreviewKey(const QKeyEvent& key);
};
