/*
 * Shows the monsters in a table whose row heights and column widths follow the font. A font change
 * refits the rows, then the columns, and only then calls FontFitted, so the owner reads the new
 * sizes. Typed characters gather in search_ until a pause; the owner's Search and SelectRow turn
 * them into a selection, which the first arrow press also uses.
 */
#include "database/TableMonstres.h"

#include "platform/Text.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

using platform::FromQ;

TTableMonstres::TTableMonstres(QWidget* parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Always there, so that the rows that fit are whole whatever the columns' widths.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false); // Tab goes on to the next control
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    FitRowsToFont();
}

int TTableMonstres::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

int TTableMonstres::HeightBesideRows() const
{
    return horizontalHeader()->sizeHint().height() + horizontalScrollBar()->sizeHint().height();
}

void TTableMonstres::FitRowsToFont()
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

// The model must be set before this call, since the header has no sections to resize without its
// columns. Emptying fitted_ makes the new widths apply to every column, even one resized by hand.
void TTableMonstres::SetColumnLetters(std::vector<int> letters)
{
    letters_ = std::move(letters);
    fitted_.clear();
    FitColumnsToFont();
}

void TTableMonstres::FitColumnsToFont()
{
    QHeaderView* header = horizontalHeader();
    const int letter = fontMetrics().averageCharWidth();
    std::vector<int> widths;
    for (std::size_t c = 0; c < letters_.size(); ++c) {
        widths.push_back(letters_[c] * letter + 12);
        const int section = static_cast<int>(c);
        // A column still at the width last computed follows the font; one that differs was resized
        // since and is left alone. With 20 letters of 7 pixels the width is 152; when the letters
        // grow to 8 it becomes 172, but a column dragged to 200 stays at 200.
        if (fitted_.empty() || header->sectionSize(section) == fitted_[c])
            header->resizeSection(section, widths.back());
    }
    fitted_ = std::move(widths);
}

void TTableMonstres::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        FitRowsToFont();
        FitColumnsToFont();
        if (FontFitted) FontFitted();
    }
    QTableView::changeEvent(event);
}

void TTableMonstres::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || !Search) return;
    // The timer is invalid before the first key; after that, a pause longer than the keyboard
    // interval starts a new search text.
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval()) search_.clear();
    lastKey_.restart();
    search_ += search;
    const int row = Search(FromQ(search_), currentIndex().row());
    if (row >= 0 && SelectRow) SelectRow(row);
}

void TTableMonstres::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick(); // on a row or not
}

void TTableMonstres::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected, the first arrow press selects the row under the cursor (the first
    // row right after opening) instead of moving past it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && event->modifiers() == Qt::NoModifier && model() && model()->rowCount() > 0
        && !selectionModel()->hasSelection() && SelectRow) {
        SelectRow(currentIndex().isValid() ? currentIndex().row() : 0);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
