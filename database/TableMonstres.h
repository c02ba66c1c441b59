#pragma once
// The chooser's list of monsters as a table: a row per monster, rows as high as the font needs,
// a click on a header sorts by that column (again: the other way); keyboard search by a name's
// first letters; double click anywhere in it.
#include <QElapsedTimer>
#include <QTableView>
#include <functional>
#include <string>

class TTableMonstres : public QTableView {
    Q_OBJECT
public:
    explicit TTableMonstres(QWidget* parent = nullptr);
    void keyboardSearch(const QString& search) override;

    // A row's height: the font's line and a margin.
    int RowHeight() const;
    // The header's height above the rows.
    int HeaderHeight() const;

    // The row to select for the text typed so far, from the current row; -1 for none.
    std::function<int(const std::string&, int)> Search;
    // Selects a row as a click does.
    std::function<void(int)> SelectRow;

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitRowsToFont();
    QString search_;
    QElapsedTimer lastKey_;
};
