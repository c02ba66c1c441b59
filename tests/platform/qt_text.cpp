// Texts crossing into Qt and back.
#include "platform/Text.h"

#include <gtest/gtest.h>

using platform::FromQ;
using platform::ToQ;

TEST(QtText, AccentsAndTheWindowsOnlyCharactersCrossBothWays)
{
    const std::vector<std::pair<std::string, QString>> cases = {
        {"", QString()},
        {"Orque", QStringLiteral("Orque")},
        {"Tr\xE9sor \xE0 \xC9lfe \xE7\xE0 \xFF", QStringLiteral(u"Trésor à Élfe çà ÿ")},
        {"\x9C\x80", QStringLiteral(u"œ€")},
        {"\x85\x92\x8C\x9F", QStringLiteral(u"…’ŒŸ")},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ToQ(bytes), text);
        EXPECT_EQ(FromQ(text), bytes);
    }
}

TEST(QtText, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToQ(all).size(), 256);
    EXPECT_EQ(FromQ(ToQ(all)), all);
}

TEST(QtText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // One '?' per character, a character beyond the 16-bit plane included.
    EXPECT_EQ(FromQ(QStringLiteral(u"a\u0151b\u65E5\u672C")), "a?b??");
    EXPECT_EQ(FromQ(QString::fromUtf8("x\xF0\x9F\x90\x89y")), "x?y");
    // A lone surrogate half is no character either.
    EXPECT_EQ(FromQ(QString(QChar(0xD800))), "?");
}
