#include "encounters/StringGrid.h"

#include "platform/Text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

QString CellName(const TStringGrid& grid, int column, int row)
{
    QString title = platform::ToQ(grid.Cell(column, 0));
    if (title.isEmpty()) title = platform::Q("Colonne %1").arg(column + 1);
    if (grid.RowCount() <= 2) return title; // one row: its column says it all
    return platform::Q("%1, ligne %2").arg(title).arg(row);
}

namespace {

// A cell editor's keys go to the grid first: the line editor would otherwise take Tab to the
// next cell, round and round.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TStringGrid& grid)
        : QStyledItemDelegate(&grid)
        , grid_(grid)
    {
    }

    // A reader is told which cell it edits: its column's title and its row.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->setAccessibleName(CellName(grid_, index.column(), index.row() + 1));
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && grid_.Navigate(*static_cast<QKeyEvent*>(event))) return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TStringGrid& grid_;
};

} // namespace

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
    // The cell editor opens on the current cell at once; Tab leaves the grid, as in any
    // control, and Enter moves from cell to cell (Navigate).
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(false);
    setItemDelegate(new TCellDelegate(*this));
    setWordWrap(false);
    setCornerButtonEnabled(false);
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

void TStringGrid::CloseEditor()
{
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TStringGrid::Navigate(const QKeyEvent& key)
{
    const bool back = key.modifiers().testFlag(Qt::ShiftModifier);
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // From the grid, not from its editor: the editor comes right after the grid in the
        // focus chain, so going back from it would only reach the grid.
        CloseEditor();
        setFocus(Qt::OtherFocusReason);
        QTableWidget::focusNextPrevChild(key.key() == Qt::Key_Tab && !back);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        CloseEditor();
        const QModelIndex at = currentIndex();
        if (!at.isValid()) {
            if (rowCount() > 0 && columnCount() > 0) setCurrentCell(0, 0);
            return true;
        }
        // Reading order, without going round: the last cell stays where it is.
        int row = at.row(), column = at.column() + (back ? -1 : 1);
        if (column >= columnCount()) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columnCount() - 1;
            --row;
        }
        if (row >= 0 && row < rowCount())
            setCurrentCell(row, column);
        else
            edit(at); // the editor back on the cell
        return true;
    }
    default:
        return false;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    if (Navigate(*event)) return;
    QTableWidget::keyPressEvent(event);
}
