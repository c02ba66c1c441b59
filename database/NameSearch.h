#pragma once
// Search by part of a name, accents and case aside: "gob" finds "Gobelin", "elementaire"
// "Élémentaire", "oine squel" "Moine squelette". A name is folded once, as the first level of
// its French sort key (each letter its base letter, "œ" as "oe"); a search only scans. No Qt.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a search looks for: the typed text without its leading and trailing spaces, folded.
// Empty when nothing but spaces was typed: then every name matches.
std::string NameSearchKey(std::string_view typed);

class FoldedNames {
public:
    void clear();
    void reserve(std::size_t names, std::size_t bytes);
    // Appends a name given by its full sort key (FrenchSortKey), which holds it folded.
    void AppendSortKey(std::string_view sortKey);
    // Appends a name, folded here.
    void AppendName(std::string_view name);
    std::size_t size() const { return starts_.size(); }

    // The positions of the names that contain the key (NameSearchKey), in increasing order;
    // every position for an empty key.
    std::vector<int> Find(std::string_view searchKey) const;

private:
    // Every name folded, each followed by a 0, which no folded letter is: a match never runs
    // from one name into the next.
    std::string folded_;
    std::vector<std::size_t> starts_;
};
