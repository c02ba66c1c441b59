/*
 * Adapts a Qt table to numbering in which the title row is row 0. Title texts live in the header
 * items and the others in the table items, one row lower, so the count and cell methods shift by
 * one. Call CommitEditor before reading cells, or text still being typed is missed.
 */
#include "encounters/StringGrid.h"

#include "platform/Text.h"

#include <QHeaderView>

TStringGrid::TStringGrid(int columns, int rows, QWidget* parent)
    : QTableWidget(std::max(rows - 1, 0), columns, parent)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(16);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The cell editor opens on the current cell at once; Tab moves from cell to cell.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // SetCell uses the title items without a null test, so they must all exist from the start.
    for (int c = 0; c < columns; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem);
}

// SetRowCount(12) leaves 11 table rows under the title.
void TStringGrid::SetRowCount(int rows) { setRowCount(std::max(rows - 1, 0)); }

std::string TStringGrid::Cell(int column, int row) const
{
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(column) : item(row - 1, column);
    return cell ? platform::FieldFromQ(cell->text()) : std::string();
}

void TStringGrid::SetCell(int column, int row, const std::string& text)
{
    if (row == 0) {
        horizontalHeaderItem(column)->setText(platform::ToQ(text));
        return;
    }
    QTableWidgetItem* cell = item(row - 1, column);
    if (!cell) {
        if (text.empty()) return; // an absent cell already reads empty
        cell = new QTableWidgetItem;
        // The table takes ownership of the item.
        setItem(row - 1, column, cell);
    }
    cell->setText(platform::ToQ(text));
}

void TStringGrid::CommitEditor()
{
    // With no editor open there is nothing to write back.
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
}

int TStringGrid::HeightForRows(int rows) const
{
    // Here rows leaves out the title row, whose height is added separately.
    return 2 * frameWidth() + horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize();
}
