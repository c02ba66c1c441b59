#pragma once
// The print preview: the sheet cut into pages, one page at a time at its real size.
#include "platform/Form.h"
#include "platform/LineFile.h"
#include "platform/PageMetafile.h"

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

    // Copied in before each showing: the sheet, and the panel where the pagination's dots go
    // while it runs.
    platform::Lines Sheet;
    StatusPanel Status;

    // One entry "first ESC last" per page; the page shown; the recorded page.
    platform::Lines PageList;
    int CurrentPage = 0;
    platform::PageMetafile PageMetafile;
    // Printer pixels per inch over the paint box's.
    double Ratio = 1.0;

    QWidget* PanelTop = nullptr;
    QPushButton *BitBtnPagePrecedente = nullptr, *BitBtnFirst = nullptr, *BitBtnImprimer = nullptr,
                *BitBtnAnnuler = nullptr, *BitBtnLast = nullptr, *BitBtnPageSuivante = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TPaintBoxPreview* PaintBoxPreview = nullptr;

    // Back to the top of the first page of the sheet cut again for the current printer.
    void FormActivate() override;
    void BitBtnPagePrecedenteClick();
    void BitBtnFirstClick();
    void BitBtnLastClick();
    void BitBtnPageSuivanteClick();
    void UpdatePageButtons();
    // Records the current page and draws it over the whole paint box; sets the caption.
    void PaintBoxPreviewPaint(QPainter& painter);

    // Fills the page list from the sheet and sizes the paint box to the page's real size, under a
    // progress box; platform::ECancelled when the user stops it.
    void Paginate();
    // The pagination of this showing was cancelled: the preview closes as soon as it can, and
    // nothing is printed from it.
    bool Cancelled = false;
    int PageCount() const { return static_cast<int>(PageList.size()); }

private:
    void FormCreate();
    void SetPictureSize();
    void ShowPage();
};
