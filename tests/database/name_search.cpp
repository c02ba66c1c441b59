// Search by part of a name: the typed text as a key, and the names that hold it.
#include "common/FrenchOrder.h"
#include "database/NameSearch.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>
#include <vector>

using platform::Ansi;

TEST(NameSearch, TypedTextLosesItsOuterSpacesAndFolds)
{
    // Each typed text searches as the plain lower-case text beside it.
    const std::pair<const char*, const char*> cases[] = {
        {"gob", "gob"},
        {"GoB", "gob"},
        {"ÉLÉ", "ele"},
        {"œ", "oe"},
        {"  orc  ", "orc"},
        {"\t\u00a0orc\u00a0", "orc"}, // a tab and no-break spaces are spaces too
        {" oine squel ", "oine squel"}, // the inner space stays
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [typed, plain] : cases) EXPECT_EQ(NameSearchKey(Ansi(typed)), FrenchSearchKey(plain)) << typed;
}

TEST(NameSearch, NamesHoldingTheText)
{
    const char* names[] = {"Gobelin", "Hobgobelin", "Élémentaire d'eau", "Moine squelette", "Cœur de lion", "Straße"};
    // Folded here, and taken from sort keys as the chooser does: the same search.
    FoldedNames byName, byKey;
    for (const char* name : names) {
        byName.AppendName(Ansi(name));
        byKey.AppendSortKey(FrenchSortKey(Ansi(name)));
    }
    struct Case {
        const char* typed;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"gob", {0, 1}},
        {"ELEMENT", {2}},
        {"d'eau", {2}},
        {"oine squel", {3}},
        {"ette", {3}},
        {"t", {2, 3, 5}}, // a name that holds it twice is found once
        {"oe", {4}},
        {"œur", {4}},
        {"ss", {5}},
        {"linh", {}}, // never across two names
        {"lin", {0, 1}},
        {"zzz", {}},
        {" ", {0, 1, 2, 3, 4, 5}}, // nothing typed but spaces: every name
        {"", {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const std::string key = NameSearchKey(Ansi(c.typed));
        EXPECT_EQ(byName.Find(key), c.found) << c.typed;
        EXPECT_EQ(byKey.Find(key), c.found) << c.typed;
    }

    byName.clear();
    EXPECT_EQ(byName.size(), 0u);
    EXPECT_EQ(byName.Find(""), std::vector<int>{});
    byName.AppendName("Orc");
    EXPECT_EQ(byName.Find(NameSearchKey("gob")), std::vector<int>{});
    EXPECT_EQ(byName.Find(NameSearchKey("orc")), std::vector<int>{0});
}
