#pragma once
// The list of monster names of the database editor: rows as high as its font needs (16 pixels
// at the least, as designed), each painted by its form; keyboard search by a name's first
// letters; double click anywhere in it.
#include <QElapsedTimer>
#include <QListView>
#include <functional>
#include <string>

class QPainter;
class QStyleOptionViewItem;

class TListBoxMonstres : public QListView {
    Q_OBJECT
public:
    explicit TListBoxMonstres(QWidget* parent = nullptr);
    void keyboardSearch(const QString& search) override;

    int RowHeight() const;
    // Runs after the font changed (a style sheet gives it at polish time) and the rows with it.
    std::function<void()> FontFitted;

    // Paints a row (the form's DrawItem handler).
    std::function<void(QPainter&, const QStyleOptionViewItem&, int)> DrawItem;
    // The row to select for the text typed so far, from the current row; -1 for none.
    std::function<int(const std::string&, int)> Search;
    // Selects a row as a click does.
    std::function<void(int)> SelectRow;

    // The rows' look: the rectangle filled with the background (the selection colour when
    // selected) and outlined in the list's background (white on the light theme), the name at its
    // left edge one pixel below its top.
    static void PaintRow(QPainter& painter, const QStyleOptionViewItem& option, const QString& name);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString search_;
    QElapsedTimer lastKey_;
};
