/*
 * Shows a list whose owner paints its rows and moves its selection through callbacks. The delegate
 * passes each paint to DrawItem and takes the height from RowHeight, so a new font needs a fresh
 * layout before FontFitted is told. Typed characters gather in search_ as long as they follow one
 * another quickly; Search turns them into a row and SelectRow goes there. An arrow key pressed
 * with nothing selected uses SelectRow too. A callback left unset only switches its own feature
 * off.
 */
#include "database/ListBoxMonstres.h"

#include "platform/Text.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

using platform::FromQ;

namespace {

class TMonsterRowDelegate : public QStyledItemDelegate {
public:
    explicit TMonsterRowDelegate(TListBoxMonstres& list)
        : QStyledItemDelegate(&list)
        , list_(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (list_.DrawItem) list_.DrawItem(*painter, option, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The option may come without a usable rectangle, and the width then falls back to 100.
        // The height is the same for every row, as setUniformItemSizes requires.
        return {option.rect.width() > 0 ? option.rect.width() : 100, list_.RowHeight()};
    }

private:
    TListBoxMonstres& list_;
};

} // namespace

TListBoxMonstres::TListBoxMonstres(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new TMonsterRowDelegate(*this));
}

// A font 12 pixels high gives 14, raised to 16; one 20 pixels high gives 22.
int TListBoxMonstres::RowHeight() const { return std::max(16, fontMetrics().height() + 2); }

void TListBoxMonstres::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    doItemsLayout(); // the rows' height is asked again
    if (FontFitted) FontFitted();
}

void TListBoxMonstres::PaintRow(QPainter& painter, const QStyleOptionViewItem& option, const QString& name)
{
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                                ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    painter.save();
    painter.fillRect(r, option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
    // Outlined in the list's own background: the white of the light theme, no box on a dark one.
    painter.setPen(option.palette.color(group, QPalette::Base));
    // With a pen one pixel wide, drawRect reaches one pixel beyond the width and height it is
    // given. Taking one off both keeps the outline inside the row.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(option.font);
    painter.drawText(QRect(r.left(), r.top() + 1, r.width(), r.height() - 1), Qt::AlignLeft | Qt::AlignTop, name);
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        // The keyboard's place while nothing is selected.
        QPen dots(option.palette.color(group, QPalette::Text), 1, Qt::DotLine);
        painter.setPen(dots);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

void TListBoxMonstres::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || !Search) return;
    // The timer is invalid before the first key. After a pause longer than the platform's keyboard
    // interval the text starts again: "g", then quickly "o", searches "go", but a late "o"
    // searches "o" alone.
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval()) search_.clear();
    lastKey_.restart();
    search_ += search;
    const int row = Search(FromQ(search_), currentIndex().row());
    if (row >= 0 && SelectRow) SelectRow(row);
}

void TListBoxMonstres::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    emit DblClick(); // on a row or not
}

void TListBoxMonstres::keyPressEvent(QKeyEvent* event)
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
    QListView::keyPressEvent(event);
}
