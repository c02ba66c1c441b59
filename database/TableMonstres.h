#pragma once
// The chooser's list of monsters as a table: a row per monster, rows as high as the font needs,
// a click on a header sorts by that column (again: the other way); keyboard search by a name's
// first letters; double click anywhere in it.
#include <QElapsedTimer>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

class TTableMonstres : public QTableView {
    Q_OBJECT
public:
    explicit TTableMonstres(QWidget* parent = nullptr);
    void keyboardSearch(const QString& search) override;

    // A row's height: the font's line and a margin.
    int RowHeight() const;
    // What the table is high beyond its rows: the header above them, the scroll bar below.
    int HeightBesideRows() const;

    // The row to select for the text typed so far, from the current row; -1 for none.
    std::function<int(const std::string&, int)> Search;
    // Selects a row as a click does.
    std::function<void(int)> SelectRow;
    // Told when the rows were fitted to a new font.
    std::function<void()> FontFitted;

    // The columns' widths in letters of the font: made again with the font, unless widened or
    // narrowed by hand.
    void SetColumnLetters(std::vector<int> letters);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitRowsToFont();
    void FitColumnsToFont();
    std::vector<int> letters_;
    std::vector<int> fitted_; // the widths the letters gave with the last font
    QString search_;
    QElapsedTimer lastKey_;
};
