/*
 * Shows the sheet page by page as laid out for the current printer, with zoom and page buttons,
 * and closes with OK or Cancel. FormActivate runs Paginate, which goes through the whole sheet
 * once and keeps the page entries, the cards of each page and the printer's page; each paint then
 * lays out the current page alone into PageMetafile and stretches it over the paint box. Sheet,
 * Options and Status are read on the way, so they must be in place before the form is shown.
 * CurrentPage counts from 0. Ratio, the printer's pixels per screen pixel, and Zoom together give
 * the paint box its size.
 */
#include "printing/UnitPreview.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/Text.h"
#include "platform/WindowState.h"
#include "printing/PageLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::Q;

namespace {

// An empty icon, as the two fitting buttons pass, gives a button with its caption alone.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const QIcon& icon)
{
    auto* button = new QPushButton(icon, Q(caption), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// The picture takes the printer's page size before anything is laid out, because the size given to
// the pagination is read back from it. It keeps that size afterwards, and the preview relies on
// this both to size its paint box and to lay out a single page again.
PrinterPages PaginateForPrinter(const platform::Lines& sheet, platform::PageMetafile& picture,
    const std::function<void()>& beforePage, platform::Progress* progress, const PrintOptions& options)
{
    PrinterPages pages;
    pages.page = platform::Printer().page();
    picture.setWidth(pages.page.width);
    picture.setHeight(pages.page.height);
    platform::PageMetafileCanvas canvas(picture);
    pages.entries = Paginate(canvas, sheet, PageSize{picture.width(), picture.height()}, beforePage, progress, options);
    return pages;
}

// For a printer "Laser" with "A4" paper on its side, this gives "Laser, A4 paysage".
std::string PrinterPageText(const platform::PrinterPage& page)
{
    return page.printer + ", " + page.paper + (page.landscape ? " paysage" : " portrait");
}

// Qt stacks override cursors, so each one set needs one restore. Tying the pair to an object's
// life restores the cursor on an exception too, and lets these objects nest.
HourGlass::HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourGlass::~HourGlass() { QApplication::restoreOverrideCursor(); }

// ---------------------------------------------------------------------------------------------
TPaintBoxPreview::TPaintBoxPreview(TFormPreview& owner, QWidget* parent)
    : QWidget(parent)
    , owner_(owner)
{
    setObjectName("PaintBoxPreview");
    // Qt no longer erases the background before a paint, so the painting must cover the whole box
    // itself. PaintBoxPreviewPaint does so by filling it with white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBoxPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    owner_.PaintBoxPreviewPaint(painter);
}

// ---------------------------------------------------------------------------------------------
TFormPreview::TFormPreview(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormPreview::~TFormPreview() = default;

void TFormPreview::FormCreate()
{
    setObjectName("FormPreview");
    setHelpContext("IDH_Generalites"); // F1: it has no help button
    setWindowTitle(Q("Aperçu avant impression..."));
    // Large the first time (most of the screen), then as the user left it.
    if (!platform::RestoreFormSize(*this, QStringLiteral("Apercu"))) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, 1024 by 768 is assumed, which makes a form of 921 by 691. The product
        // comes before the division because 9 / 10 alone is 0 in integers.
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        resize(room.width() * 9 / 10, room.height() * 9 / 10);
    }

    QStyle* s = style();
    PanelTop = new QWidget(this);
    PanelTop->setObjectName("PanelTop");
    BitBtnPagePrecedente
        = MakeButton(PanelTop, "BitBtnPagePrecedente", "Page précédente", s->standardIcon(QStyle::SP_ArrowBack));
    BitBtnFirst = MakeButton(PanelTop, "BitBtnFirst", "Première Page", s->standardIcon(QStyle::SP_MediaSkipBackward));
    BitBtnImprimer = MakeButton(PanelTop, "BitBtnImprimer", "Imprimer",
        QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_DialogOkButton)));
    BitBtnAnnuler = MakeButton(PanelTop, "BitBtnAnnuler", "Annuler", s->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtnLast = MakeButton(PanelTop, "BitBtnLast", "Dernière Page", s->standardIcon(QStyle::SP_MediaSkipForward));
    BitBtnPageSuivante
        = MakeButton(PanelTop, "BitBtnPageSuivante", "Page Suivante", s->standardIcon(QStyle::SP_ArrowForward));
    BitBtnImprimer->setDefault(true);

    auto* row = new QHBoxLayout(PanelTop);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    for (QPushButton* b :
        {BitBtnPagePrecedente, BitBtnFirst, BitBtnImprimer, BitBtnAnnuler, BitBtnLast, BitBtnPageSuivante})
        row->addWidget(b);
    BitBtnPageEntiere = MakeButton(PanelTop, "BitBtnPageEntiere", "Page entière", QIcon());
    BitBtnPleineLargeur = MakeButton(PanelTop, "BitBtnPleineLargeur", "Pleine largeur", QIcon());
    row->addWidget(BitBtnPageEntiere);
    row->addWidget(BitBtnPleineLargeur);
    row->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // SizePaintBox decides the size of the paint box from the page and the zoom; a resizable
    // widget would be fitted to the viewport instead.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PaintBoxPreview = new TPaintBoxPreview(*this, ScrollBox1);
    ScrollBox1->setWidget(PaintBoxPreview);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(PanelTop);
    column->addWidget(ScrollBox1, 1);

    connect(BitBtnPagePrecedente, &QPushButton::clicked, this, &TFormPreview::BitBtnPagePrecedenteClick);
    connect(BitBtnFirst, &QPushButton::clicked, this, &TFormPreview::BitBtnFirstClick);
    // Nothing is printed from here: the result OK tells the caller to go on to printing.
    connect(BitBtnImprimer, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(BitBtnAnnuler, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });
    connect(BitBtnLast, &QPushButton::clicked, this, &TFormPreview::BitBtnLastClick);
    connect(BitBtnPageSuivante, &QPushButton::clicked, this, &TFormPreview::BitBtnPageSuivanteClick);
    connect(BitBtnPageEntiere, &QPushButton::clicked, this, &TFormPreview::FitWholePage);
    connect(BitBtnPleineLargeur, &QPushButton::clicked, this, &TFormPreview::FitWidth);
    // The scroll box would take PageUp and PageDown to scroll by a screen: they are the form's.
    ScrollBox1->installEventFilter(this);
    // Two filters are needed: keys reach the scroll box itself, while wheel turns reach its
    // viewport.
    ScrollBox1->viewport()->installEventFilter(this);
}

// Each showing starts again at page 0 with a new pagination, but Zoom is left as it was. The wait
// cursor lasts until the method ends. Only a cancelled pagination is handled here; another error
// goes on to the caller.
void TFormPreview::FormActivate()
{
    HourGlass wait;
    CurrentPage = 0;
    Cancelled = false;
    try {
        Paginate();
    } catch (const platform::ECancelled&) {
        Cancelled = true;
        // The cancel came before Paginate replaced the lists, so they may still hold the pages of
        // an earlier showing, which must not be shown for this sheet.
        PageList.clear();
        PageCardList.clear();
        // Not from inside the showing that runs this: the dialog would stay open.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This runs later, from the event loop. By then the form may already have been
                // closed, and its result is then left alone.
                if (isVisible()) setModalResult(platform::ModalResult::Cancel);
            },
            Qt::QueuedConnection);
    }
    UpdatePageButtons();
    // Each showing starts at the top of the first page, wherever the last one was left.
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox1->horizontalScrollBar()->setValue(0);
}

void TFormPreview::Paginate()
{
    // The dots show the pagination going on; once it is done the panel holds what it held.
    const std::string before = Status.text ? Status.text() : std::string();
    const auto progress = platform::Dialogs().progress(platform::Ansi("Mise en page de l'aperçu"));
    PrinterPages pages;
    try {
        // The result goes into a local first, so a failure or a cancel leaves the members PageList
        // and PageCardList untouched.
        pages = PaginateForPrinter(
            Sheet, PageMetafile, [this] { Status.append("."); }, progress.get(), Options);
    } catch (...) {
        // The status text is put back on failure too, and the exception goes on so that
        // FormActivate can tell a cancel from an error.
        Status.set(before);
        throw;
    }
    Status.set(before);
    PageList = std::move(pages.entries);
    // The cards are worked out from the page list, so this must follow its assignment.
    PageCardList = CardsOfPages(Sheet, PageList);
    PrinterPage = pages.page;
    const int screen = PaintBoxPreview->logicalDpiX();
    // A printer at 600 pixels per inch and a screen at 96 give 6.25. Other code divides by Ratio,
    // so a missing resolution on either side gives 1 and not 0.
    Ratio = screen > 0 ? static_cast<double>(PrinterPage.pixelsPerInch) / screen : 1.0;
    if (Ratio <= 0) Ratio = 1.0;
    SizePaintBox();
}

// With a Ratio of 6.25, a page 4960 pixels wide takes 794 screen pixels at zoom 1 and 397 at zoom
// 0.5. A picture without a size still gets one pixel each way.
void TFormPreview::SizePaintBox()
{
    PaintBoxPreview->setFixedSize(std::max(1, static_cast<int>(std::lround(PageMetafile.width() / Ratio * Zoom))),
        std::max(1, static_cast<int>(std::lround(PageMetafile.height() / Ratio * Zoom))));
}

// The limits hold for the fitting buttons as well, so in a very small or very large window the
// page may not fit exactly.
void TFormPreview::SetZoom(double zoom)
{
    Zoom = std::clamp(zoom, MinZoom, MaxZoom);
    SizePaintBox();
    PaintBoxPreview->update();
}

// This is SizePaintBox's formula solved for the zoom, with the smaller result kept so that both
// sides fit. With a Ratio of 6.25, a page of 4960 by 7016 in a room of 1000 by 700 gives 1.26 for
// the width and 0.62 for the height, so 0.62. A picture without a size is left out, as it would
// divide by zero.
void TFormPreview::FitWholePage()
{
    const QSize room = ScrollBox1->viewport()->size();
    if (PageMetafile.width() <= 0 || PageMetafile.height() <= 0) return;
    SetZoom(std::min(room.width() * Ratio / PageMetafile.width(), room.height() * Ratio / PageMetafile.height()));
}

// A visible bar has already narrowed the viewport. A hidden one is allowed for in advance, since
// the enlarged page may bring it up and cover the right edge: a viewport of 1000 with a bar of 16
// counts as 984.
void TFormPreview::FitWidth()
{
    // The vertical scroll bar takes its room from the width.
    const int room = ScrollBox1->viewport()->width()
        - (ScrollBox1->verticalScrollBar()->isVisible() ? 0 : ScrollBox1->verticalScrollBar()->sizeHint().width());
    if (PageMetafile.width() <= 0) return;
    SetZoom(room * Ratio / PageMetafile.width());
}

void TFormPreview::hideEvent(QHideEvent* event)
{
    // The name must be the one FormCreate restores from. Saving on hiding covers every way of
    // closing the form.
    platform::SaveFormSize(*this, QStringLiteral("Apercu"));
    platform::Form::hideEvent(event);
}

// Returns true when the key is used up. Plus, equal and minus count only with Ctrl; equal is there
// because plus is often typed as Shift and that key. The page keys are used up even on the first
// or last page, so the scroll box does not scroll with them.
bool TFormPreview::PreviewKey(const QKeyEvent& key)
{
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (!control) return false;
        ZoomIn();
        return true;
    case Qt::Key_Minus:
        if (!control) return false;
        ZoomOut();
        return true;
    case Qt::Key_PageDown:
        BitBtnPageSuivanteClick();
        return true;
    case Qt::Key_PageUp:
        BitBtnPagePrecedenteClick();
        return true;
    default:
        return false;
    }
}

// Receives the keys pressed while the focus is outside the scroll box, on a button for instance. A
// key already used by the filter stops there, so a page is not turned twice.
void TFormPreview::keyPressEvent(QKeyEvent* event)
{
    if (!PreviewKey(*event)) platform::Form::keyPressEvent(event);
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox1 && event->type() == QEvent::KeyPress && PreviewKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without Ctrl the wheel goes on to the viewport and scrolls as usual. With it the turn is
        // used up, even a purely sideways one that changes no zoom.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0) ZoomIn();
            if (wheel->angleDelta().y() < 0) ZoomOut();
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

// With three pages, page index 2 disables the two forward buttons and leaves the backward ones
// enabled. With no page, 0 < -1 is false and all four are disabled.
void TFormPreview::UpdatePageButtons()
{
    BitBtnPageSuivante->setEnabled(CurrentPage < PageCount() - 1);
    BitBtnLast->setEnabled(BitBtnPageSuivante->isEnabled());
    BitBtnPagePrecedente->setEnabled(CurrentPage > 0);
    BitBtnFirst->setEnabled(BitBtnPagePrecedente->isEnabled());
}

// Another page is read from its top.
void TFormPreview::ShowPage()
{
    UpdatePageButtons();
    // The sideways position is kept, so a reader zoomed in on one column stays on it from page to
    // page.
    ScrollBox1->verticalScrollBar()->setValue(0);
    PaintBoxPreview->update();
}

void TFormPreview::BitBtnPagePrecedenteClick()
{
    // The limit is checked here as well as by the button's state, because the PageUp key calls
    // this method even when the button is disabled.
    if (CurrentPage > 0) --CurrentPage;
    ShowPage();
}

void TFormPreview::BitBtnFirstClick()
{
    CurrentPage = 0;
    ShowPage();
}

void TFormPreview::BitBtnLastClick()
{
    // Without pages this would be -1, but the button is disabled then, and the painting refuses a
    // negative page anyway.
    CurrentPage = PageCount() - 1;
    ShowPage();
}

void TFormPreview::BitBtnPageSuivanteClick()
{
    if (CurrentPage < PageCount() - 1) ++CurrentPage;
    ShowPage();
}

// Lays out the current page again at each paint, so a change of page or zoom needs only an
// update() of the paint box. The window's title is set here too and thus follows the page shown.
void TFormPreview::PaintBoxPreviewPaint(QPainter& painter)
{
    const QRect box(0, 0, PaintBoxPreview->width(), PaintBoxPreview->height());
    painter.fillRect(box, Qt::white);
    if (CurrentPage < 0 || CurrentPage >= PageCount()) return;
    // The monsters are counted over the sheet, zones and the party aside.
    const std::size_t page = static_cast<std::size_t>(CurrentPage);
    // A page with no entry in the card list counts as one without monsters, whose first card is 0.
    const PageCards cards = page < PageCardList.size() ? PageCardList[page] : PageCards{};
    const QString monsters = cards.first == 0
        ? Q("Aucun monstre")
        : Q("Monstres de %1 à %2").arg(static_cast<qulonglong>(cards.first)).arg(static_cast<qulonglong>(cards.last));
    // The two numbers are filled in first, then the two texts in a single arg call, so that a "%"
    // followed by a digit in a printer's name is not taken for a place to fill.
    setWindowTitle(Q("Aperçu avant impression -- Page %1/%2 -- %3 -- %4")
                       .arg(CurrentPage + 1)
                       .arg(PageCount())
                       .arg(monsters, platform::ToQ(PrinterPageText(PrinterPage))));
    // Entries are the pagination's own; one that does not read leaves the page blank, since an
    // error box must not open inside a paint.
    try {
        platform::PageMetafileCanvas canvas(PageMetafile);
        // The page size and options must be those of the pagination, or the page would break at
        // other places than the entries say.
        LayoutListedPage(canvas, Sheet, PageSize{PageMetafile.width(), PageMetafile.height()}, PageList, page, Options);
    } catch (const std::exception&) {
        painter.fillRect(box, Qt::white);
        return;
    }
    // The picture is in printer pixels; stretching it to the box applies Ratio and Zoom together.
    PageMetafile.stretchDraw(painter, box);
}
