#pragma once
// What screen readers see of the card area: a list with one item per card, named by its title
// and whether the monster is ready, described by its count, hit points and treasure, the current
// card being the focused and selected item. A change of a name or description a reader has read
// is told to it.
// The items are made when a reader asks for them, by index: a long sheet costs nothing until then.
#include <QString>
#include <functional>
#include <string>

class QAccessibleEvent;

class TPaintBoxMonstres;

// Makes the card area's interface known to Qt; once is enough, more does no harm.
void InstallCardAccessibility();

// "Gobelin, non prêt": how a reader names the card of this sheet line.
QString CardAccessibleName(const std::string& line);

// After a change of the sheet: items beyond its end are dropped and the readers told, also of the
// cards whose name or description is now another.
void AnnounceCardsChanged(TPaintBoxMonstres* area);
// Card i (-1: none) is now the current card.
void AnnounceCurrentCard(TPaintBoxMonstres* area, int i);

// Where those announcements go: by default to Qt, and only when a reader listens, so that
// nothing is made for nobody. Tests listen here (the offscreen platform has no reader). Returns
// the sink it replaces; an empty one gives Qt back.
using ReaderEventSink = std::function<void(QAccessibleEvent&)>;
ReaderEventSink SetReaderEventSink(ReaderEventSink sink);
