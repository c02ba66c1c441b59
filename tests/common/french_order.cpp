// The order of names in every list a person reads: French alphabetical order of Windows-1252 texts.
#include "common/FrenchOrder.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using platform::Ansi;

namespace {

std::vector<std::string> Sorted(std::vector<const char*> utf8)
{
    std::vector<std::string> texts;
    for (const char* t : utf8) texts.push_back(Ansi(t));
    std::stable_sort(texts.begin(), texts.end(),
        [](const std::string& a, const std::string& b) { return FrenchSortKey(a) < FrenchSortKey(b); });
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(platform::Cp1252ToUtf8(t));
    return out;
}

} // namespace

TEST(FrenchOrder, PairsInOrder)
{
    // Each first text sorts strictly before the second.
    const std::pair<const char*, const char*> pairs[] = {
        {"aigle", "Basilic"}, // case does not put capitals first
        {"Zèbre", "Zombie"}, // an accented letter sorts with its letter
        {"Âne", "Basilic"}, // ... even at the start
        {"Éléphant", "Elfe"}, // the letters decide before the accents
        {"Élan", "Zombie"}, // not after z
        {"cote", "coté"}, // then unaccented first
        {"coté", "côte"}, // accents from the left
        {"orc", "Orc"}, // then lower case first
        {"Orc", "Orcs"}, // a prefix first
        {"Orc", "Orc chef"},
        {"Orc chef", "Orcade"}, // a space before letters
        {"2 têtes", "Abeille"}, // digits before letters
        {"Oeuf", "Œuf"}, // a ligature reads as its two letters, then after them
        {"Œuf", "Ogre"},
        {"Çà", "Cafard"},
        {"Ça", "Cb"},
        {"Garou", "Garou-Loup"},
        {"Strige", "Stryge"},
        {"Ÿs", "Yt"},
        {"rose", "rosé"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_LT(FrenchSortKey(Ansi(a)), FrenchSortKey(Ansi(b))) << a << " < " << b;
        EXPECT_FALSE(FrenchSortKey(Ansi(b)) < FrenchSortKey(Ansi(a))) << a << " < " << b;
    }
    EXPECT_EQ(FrenchSortKey(Ansi("Orc")), FrenchSortKey(Ansi("Orc")));
}

TEST(FrenchOrder, AShuffledBestiary)
{
    EXPECT_EQ(Sorted({"Zombie", "élémentaire", "Elfe", "Orque", "Éléphant", "ours", "Ogre", "basilic", "Âne", "Aigle",
                  "Œil flottant", "Écorcheur", "Zèbre"}),
        (std::vector<std::string>{"Aigle", "Âne", "basilic", "Écorcheur", "élémentaire", "Éléphant", "Elfe",
            "Œil flottant", "Ogre", "Orque", "ours", "Zèbre", "Zombie"}));
}

TEST(FrenchOrder, SearchKeyIsAPrefixOfEveryMatchingName)
{
    const std::string name = FrenchSortKey(Ansi("Élémentaire de feu"));
    for (const char* typed : {"ele", "ELE", "élé", "Élémentaire d", "e"})
        EXPECT_EQ(name.compare(0, FrenchSearchKey(Ansi(typed)).size(), FrenchSearchKey(Ansi(typed))), 0) << typed;
    const std::string key = FrenchSearchKey("elf");
    EXPECT_NE(name.compare(0, key.size(), key), 0);
    EXPECT_EQ(FrenchSearchKey(""), "");
}

TEST(FrenchOrder, EveryByteHasAPlace)
{
    // No byte vanishes or ends a level early: a text and the same text with any byte added differ.
    for (int b = 0; b < 256; ++b) {
        const std::string with = std::string("a") + static_cast<char>(b);
        EXPECT_LT(FrenchSortKey("a"), FrenchSortKey(with)) << b;
        EXPECT_EQ(FrenchSortKey(with).find('\0'), FrenchSearchKey(with).size()) << b;
    }
}
