/*
 * Qt asks the factory for the accessible interface of a card area and gets a list whose children
 * are made on demand, one per sheet line. A child holds the area and its line's index, and reads
 * name, state and rectangle from the sheet at the moment of the question. The list remembers the
 * texts last given for its children, so that after a sheet change the announcing functions can
 * drop surplus children and report the texts that differ. Events go through one shared sink, or to
 * Qt when that is empty. InstallCardAccessibility has to run before Qt can build these lists.
 */
#include "sheet/CardAccessibility.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/RecordView.h"
#include "platform/Text.h"
#include "sheet/Cards.h"
#include "sheet/UnitQuelor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <unordered_map>
#include <utility>

namespace {

// Counts every sheet line, including zone headers and lines not shown, so a child's index is also
// its line's index in the sheet.
int CardCount(const TPaintBoxMonstres* area) { return static_cast<int>(area->Owner().Sheet().size()); }

ReaderEventSink& Sink()
{
    static ReaderEventSink sink;
    return sink;
}

// A sink counts as a listener even when no assistive technology is active.
bool Listened() { return Sink() || QAccessible::isActive(); }

void Tell(QAccessibleEvent& event)
{
    if (Sink())
        Sink()(event);
    else
        QAccessible::updateAccessibility(&event);
}

class CardListAccessible;
// The list of each card area, while Qt keeps one: a change of the sheet reaches it without
// making one.
std::unordered_map<const TPaintBoxMonstres*, CardListAccessible*>& Lists()
{
    // The pointers are borrowed: Qt's cache owns the lists, and each list removes its own entry
    // when destroyed.
    static std::unordered_map<const TPaintBoxMonstres*, CardListAccessible*> lists;
    return lists;
}

// One card, known by its place: it reads the sheet each time it is asked, so an edit or a move
// needs no update; only places beyond the end go.
class CardItemAccessible : public QAccessibleInterface {
public:
    CardItemAccessible(TPaintBoxMonstres* area, int index)
        : area_(area)
        , index_(index)
    {
    }

    // The index has no lower check here because child() refuses negative ones before making an
    // item.
    bool isValid() const override { return area_ && index_ < CardCount(area_); }
    QObject* object() const override { return nullptr; }
    // Null until the top-level widget has a native window.
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(area_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        // Guards the reads below: an item can outlive its area or its place in the sheet, and then
        // gives empty texts.
        if ((t != QAccessible::Name && t != QAccessible::Description) || !isValid()) return {};
        const SheetDocument& document = area_->Owner().Document();
        const std::size_t i = static_cast<std::size_t>(index_);
        const RecordView line(document.Line(i));
        if (t == QAccessible::Description)
            return line.IsCard() && document.Shown(i) ? platform::ToQ(CardDescription(document.Line(i))) : QString();
        // Tested before Shown, so a zone's header keeps its heading text whatever Shown says of
        // that line.
        if (line.IsZone()) return platform::ToQ(ZoneHeadingText(document, i));
        // Folding a zone thus empties its cards' names, which TellChangedTexts then sees as a
        // change.
        if (!document.Shown(i)) return {};
        QString name = CardAccessibleName(document.Line(i));
        // The note is read on one line: with the lines "a" and "b", a ready Gobelin gives
        // "Gobelin, prêt, note : a ; b".
        if (!line.Note().empty())
            name += platform::Q(", note : ")
                + platform::ToQ(NoteText(line.Note())).replace(QLatin1Char('\n'), QStringLiteral(" ; "));
        return name;
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid()) return {};
        // CardRect is in the area's coordinates while Qt expects screen ones, so the corner is
        // mapped and the size kept.
        const QRect card = area_->Owner().CardRect(index_);
        return {area_->mapToGlobal(card.topLeft()), card.size()};
    }

    // A zone's header reads as a heading among the cards.
    QAccessible::Role role() const override
    {
        return isValid() && area_->Owner().IsZoneLine(index_) ? QAccessible::Heading : QAccessible::ListItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The party and the cards of a folded zone are not shown, nor reached.
        if (!area_->Owner().Document().Shown(static_cast<std::size_t>(index_))) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        const bool current = area_->Owner().CurrentCard() == index_;
        // The current card stays selected when the area loses the keyboard focus; only the focused
        // flag goes.
        state.selected = current;
        state.focused = current && area_->hasFocus();
        state.offscreen = !area_->visibleRegion().intersects(area_->Owner().CardRect(index_));
        return state;
    }

    TPaintBoxMonstres* area() const { return area_.data(); }
    int index() const { return index_; }

private:
    // Becomes null by itself when the widget is destroyed, which turns the item invalid instead of
    // leaving it a dangling pointer.
    QPointer<TPaintBoxMonstres> area_;
    int index_;
};

// The card area as a list. Its items are registered with Qt's cache when first asked for and
// kept by place until the sheet no longer reaches that place.
class CardListAccessible : public QAccessibleWidget {
public:
    explicit CardListAccessible(TPaintBoxMonstres* area)
        : QAccessibleWidget(area, QAccessible::List)
        , area_(area)
    {
        Lists()[area_] = this;
    }

    int childCount() const override { return CardCount(area()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        const auto known = items_.find(index);
        // The lookup goes through the id because Qt's cache may no longer hold the interface; in
        // that case a new item is made and replaces the entry.
        if (known != items_.end())
            if (QAccessibleInterface* item = QAccessible::accessibleInterface(known->second.id)) return item;
        auto* item = new CardItemAccessible(area(), index);
        // Registering hands the item over to Qt's cache, so it is later freed through its id and
        // never with delete. Its present texts are stored as the base for the next comparison.
        items_[index] = {QAccessible::registerAccessibleInterface(item), item->text(QAccessible::Name),
            item->text(QAccessible::Description)};
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const CardItemAccessible*>(child);
        // An item of another area, or one whose place is gone, gives -1, as does a null or foreign
        // interface.
        return item && item->area() == area() && item->isValid() ? item->index() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = area()->mapFromGlobal(QPoint(x, y));
        if (!area()->rect().contains(p) || childCount() == 0) return nullptr;
        const int height = area()->Owner().CardRect(0).height();
        return height > 0 ? child(p.y() / height) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const int current = area()->Owner().CurrentCard();
        // The focus is reported on the current card although the widget itself holds it; without a
        // current card the base class answers.
        if (area()->hasFocus() && current >= 0) return child(current);
        return QAccessibleWidget::focusChild();
    }

    // Items of places the sheet no longer has.
    void DropItemsBeyondEnd()
    {
        // If the sheet shrinks from five lines to three, the items at 3 and 4 go and 0 to 2 stay,
        // now reading whatever lines stand there.
        const int count = childCount();
        for (auto it = items_.begin(); it != items_.end();) {
            if (it->first < count) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second.id);
            // erase gives the next valid iterator, which is why the loop header doesn't advance.
            it = items_.erase(it);
        }
    }

    // The items a reader has seen whose name or description the change made another: a reader
    // keeps what it read, so a card prepared would still read "non prêt".
    template <typename Told>
    void TellChangedTexts(const Told& tell)
    {
        for (auto& [index, item] : items_) {
            QAccessibleInterface* iface = QAccessible::accessibleInterface(item.id);
            if (!iface) continue;
            const QString name = iface->text(QAccessible::Name), description = iface->text(QAccessible::Description);
            if (name != item.name) tell(index, QAccessible::NameChanged);
            if (description != item.description) tell(index, QAccessible::DescriptionChanged);
            // Storing the new texts keeps the same change from being told again next time.
            item.name = name;
            item.description = description;
        }
    }

protected:
    ~CardListAccessible() override
    {
        Lists().erase(area_);
        // The items are registered separately from the list, so they have to be released here.
        for (const auto& [index, item] : items_) QAccessible::deleteAccessibleInterface(item.id);
    }

private:
    TPaintBoxMonstres* area() const { return static_cast<TPaintBoxMonstres*>(widget()); }

    const TPaintBoxMonstres* area_; // the key in Lists(), even once the widget is gone
    // Each item made, with the texts last given for it.
    struct Known {
        // An id rather than a pointer, so that an interface the cache has dropped is found missing
        // instead of being dereferenced.
        QAccessible::Id id;
        QString name, description;
    };
    // Mutable because child() is const in Qt's interface yet has to record the items it makes.
    mutable std::unordered_map<int, Known> items_;
};

QAccessibleInterface* CardAreaFactory(const QString& className, QObject* object)
{
    // Qt tries factories with the names of an object's class and its base classes; null leaves the
    // other widgets to their usual interfaces.
    if (className != QLatin1String("TPaintBoxMonstres")) return nullptr;
    auto* area = qobject_cast<TPaintBoxMonstres*>(object);
    return area ? new CardListAccessible(area) : nullptr;
}

} // namespace

void InstallCardAccessibility()
{
    // The static's initializer runs a single time, so repeated calls install the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(CardAreaFactory);
        return true;
    }();
    (void)installed;
}

QString CardAccessibleName(const std::string& line)
{
    const bool ready = RecordView(line).IsReady();
    // The title brings the encounter time along: time "12h" and name "Gobelin" on a ready card
    // give "12h - Gobelin, prêt". With neither, it reads "(sans nom), prêt".
    return platform::ToQ(CardTitle(line)) + platform::Q(ready ? ", prêt" : ", non prêt");
}

void AnnounceCardsChanged(TPaintBoxMonstres* area)
{
    if (!area) return;
    const auto list = Lists().find(area);
    // Done even when nobody listens, so that surplus items don't stay registered.
    if (list != Lists().end()) list->second->DropItemsBeyondEnd();
    if (!Listened()) return;
    QAccessibleEvent reorder(area, QAccessible::ObjectReorder);
    Tell(reorder);
    // No list means no item was ever read here, so there are no earlier texts to compare.
    if (list == Lists().end()) return;
    list->second->TellChangedTexts([area](int index, QAccessible::Event type) {
        QAccessibleEvent changed(area, type);
        // The event names the area plus a child index, which Qt resolves through the list's
        // child().
        changed.setChild(index);
        Tell(changed);
    });
}

void AnnounceCurrentCard(TPaintBoxMonstres* area, int i)
{
    // Index -1, no current card, ends here: nothing is announced when the selection is cleared.
    if (!area || i < 0 || i >= CardCount(area) || !Listened()) return;
    QAccessibleEvent selection(area, QAccessible::Selection);
    selection.setChild(i);
    Tell(selection);
    // Without the keyboard focus only the selection is told, in line with state(), which reports
    // no focused card then.
    if (!area->hasFocus()) return;
    QAccessibleEvent focus(area, QAccessible::Focus);
    focus.setChild(i);
    Tell(focus);
}

// Returning the former sink lets a caller put it back afterwards.
ReaderEventSink SetReaderEventSink(ReaderEventSink sink) { return std::exchange(Sink(), std::move(sink)); }
