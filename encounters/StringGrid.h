#pragma once
// A grid of texts whose row 0 is its fixed title row (shown as the header), as the table and
// hour grids of the table editor use it. Rows and cells are numbered with the title row
// included; texts are Windows-1252.
#include <QTableWidget>
#include <string>

class QKeyEvent;

class TStringGrid;

// How a reader names cell (column, row) of the grid: "Rencontre, ligne 3"; the column's title
// alone when the grid has one row.
QString CellName(const TStringGrid& grid, int column, int row);

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    TStringGrid(int columns, int rows, QWidget* parent = nullptr);

    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows); // at least the title row
    int ColWidth(int column) const { return columnWidth(column); }
    void SetColWidth(int column, int width) { setColumnWidth(column, width); }

    // As record bytes: control characters read as spaces.
    std::string Cell(int column, int row) const;
    void SetCell(int column, int row, const std::string& text);

    // Writes back what the open cell editor holds, so that reading the cells sees it.
    void CommitEditor();
    // The height that shows the title row and that many rows without scrolling.
    int HeightForRows(int rows) const;

    // The keys that leave the grid or move inside it, from a cell editor or the grid itself:
    // Tab and Shift+Tab (Ctrl too) go to the next or the previous control, Enter and
    // Shift+Enter to the next or the previous cell; arrows move as the table moves them. False
    // for any other key.
    bool Navigate(const QKeyEvent& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CloseEditor();
};
