// The shipped Monstres.Dat names every monster once: the chooser lists names alone, and a draw
// that meets a name can only ever give one of two monsters that share it.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The names held by more than one line, compared byte for byte, each once, in file order.
std::vector<std::string> NamesTwice(const platform::Lines& database)
{
    std::map<std::string, int> seen;
    std::vector<std::string> twice;
    for (const std::string& line : database)
        if (++seen[GetField(line, 0)] == 2) twice.push_back(GetField(line, 0));
    return twice;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + platform::Cp1252ToUtf8(name);
    return text;
}

const std::string E = "\x1b";

} // namespace

TEST(ShippedNames, OnlyExactCopiesOfANameCount)
{
    struct Case {
        const char* what;
        platform::Lines database;
        std::vector<std::string> twice;
    };
    const std::string skeleton = platform::Ansi("Squelette") + E + "Ruines";
    const Case cases[] = {
        {"the same name, other data", {skeleton, "Zombi", platform::Ansi("Squelette") + E + "Catacombes"},
            {"Squelette"}},
        {"a name alone on its line", {"Squelette", skeleton}, {"Squelette"}},
        {"three times is listed once", {"Orque", "Orque", "Orque"}, {"Orque"}},
        {"two empty lines", {"", "Orque", ""}, {""}},
        {"case counts", {skeleton, "squelette"}, {}},
        {"a trailing space counts", {skeleton, "Squelette "}, {}},
        {"accents count", {platform::Ansi("Blême"), "Bleme"}, {}},
        {"a longer name", {skeleton, platform::Ansi("Squelette des catacombes")}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NamesTwice(c.database), c.twice) << c.what;
}

TEST(ShippedNames, EveryShippedMonsterHasANameOfItsOwn)
{
    const platform::Lines database = platform::ReadLines(std::string(QUELOR_SOURCE_DIR) + "/data/Monstres.Dat");
    ASSERT_FALSE(database.empty());
    EXPECT_TRUE(NamesTwice(database).empty()) << "twice in Monstres.Dat: " << Listed(NamesTwice(database));
}
