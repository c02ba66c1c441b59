/*
 * Pins down the functions that read and change separated fields in a string, through tables of
 * small cases. Field indexes start at 0 and a text with n separators has n + 1 fields, so an empty
 * text has one empty field. Reading outside the fields gives an empty string, SetField adds the
 * missing separators, and DeleteField leaves the text alone when the index is out of range.
 */
#include "common/FieldStrings.h"

#include <gtest/gtest.h>

namespace {
// "a E b": E is the separator, so the tables read like the texts they stand for.
std::string T(std::string s)
{
    // Only a capital E is replaced, so a text passed through T can't contain one as a letter.
    for (char& c : s)
        if (c == 'E') c = FieldSeparator;
    return s;
}
} // namespace

// The result is the offset just after the separator asked for, which is where the field of that
// index starts: in "aEbEc", 2 gives 4, the offset of c. A count of zero or less gives 0, and too
// few separators give -1.
TEST(FieldStrings, FindSeparator)
{
    struct Case {
        std::string text;
        int count;
        int position;
    };
    const Case cases[] = {
        {T("abEc"), 1, 3},
        {T("abEc"), 0, 0},
        {T("abEc"), -2, 0},
        {T("abEc"), 2, -1},
        {T("EE"), 2, 2},
        {"", 1, -1},
        {"", 0, 0},
        {T("aEbEc"), 2, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSeparator(FieldSeparator, c.text, c.count), c.position) << c.text << " " << c.count;
}

TEST(FieldStrings, FieldCount)
{
    struct Case {
        std::string text;
        int count;
    };
    const Case cases[] = {{"", 1}, {T("E"), 2}, {T("aEEc"), 3}, {"abc", 1}, {T("aEbE"), 3}};
    for (const auto& c : cases) EXPECT_EQ(FieldCount(c.text), c.count) << c.text;
    EXPECT_EQ(FieldCount("3-5-9", '-'), 3);
    EXPECT_EQ(FieldCount(T("aEb"), '-'), 1) << "ESC is ordinary with another separator";
}

TEST(FieldStrings, GetFieldAndFieldView)
{
    struct Case {
        std::string text;
        int index;
        std::string field;
    };
    const Case cases[] = {
        {T("aEb"), 0, "a"},
        {T("aEb"), 1, "b"},
        {T("aEb"), 2, ""},
        {T("aEb"), 5, ""},
        {T("aEb"), -1, ""},
        {"", 0, ""},
        {"", 3, ""},
        {"", -1, ""},
        {T("aEEc"), 1, ""},
        {T("aEEc"), 2, "c"},
        {T("aEbE"), 2, ""},
        {T("EaE"), 1, "a"},
        {"abc", 0, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetField(c.text, c.index), c.field) << c.text << " " << c.index;
        EXPECT_EQ(FieldView(c.text, c.index), c.field) << c.text << " " << c.index;
    }
    EXPECT_EQ(GetField("3-5", 0, '-'), "3");
    EXPECT_EQ(GetField("3-5", 1, '-'), "5");
    EXPECT_EQ(GetField(T("aEb-c"), 1, '-'), "c");
    EXPECT_EQ(GetField(T("aEb-c"), 0, '-'), T("aEb"));
    // Where plain char is signed, '\xE0' is negative, so a comparison with an unsigned byte value
    // would miss it.
    EXPECT_EQ(GetField("Jour 1 \xE0 7 h", 1, '\xE0'), " 7 h") << "a separator above 127";

    // A named string, because the view must not outlive the text it points into.
    std::string text = T("nomEclimat");
    std::string_view view = FieldView(text, 1);
    EXPECT_EQ(view.data(), text.data() + 4) << "the view points into the text";
}

// Padding example: "aEb" has fields 0 and 1, so setting field 3 adds two separators and leaves
// field 2 empty. A negative index changes nothing.
TEST(FieldStrings, SetField)
{
    struct Case {
        std::string text;
        int index;
        std::string value;
        std::string result;
    };
    const Case cases[] = {
        {"", 0, "v", "v"},
        {"", 2, "v", T("EEv")},
        {T("aEbEc"), 1, "v", T("aEvEc")},
        {T("aEbEc"), 0, "v", T("vEbEc")},
        {T("aEbEc"), 2, "v", T("aEbEv")},
        {T("aEbEc"), 1, "", T("aEEc")},
        {T("aEb"), 3, "v", T("aEbEEv")},
        {T("aEb"), 2, "v", T("aEbEv")},
        {T("aEb"), -1, "v", T("aEb")},
        {T("aE"), 1, "v", T("aEv")},
    };
    for (const auto& c : cases) {
        std::string result = SetField(c.text, c.index, c.value);
        EXPECT_EQ(result, c.result) << c.text << " " << c.index;
    }
    EXPECT_EQ(FieldCount(SetField(T("aEbEc"), 1, "")), 3) << "an empty value keeps the field";
    EXPECT_EQ(SetField("3-5", 1, "8", '-'), "3-8");
}

// One separator goes with the field: "aEEc" without field 0 is "Ec", without field 2 it is "aE".
// Deleting the sole field of "abc" leaves "", which still counts as one field.
TEST(FieldStrings, DeleteField)
{
    struct Case {
        std::string text;
        int index;
        std::string result;
    };
    const Case cases[] = {
        {T("aEEc"), 0, T("Ec")},
        {T("aEEc"), 1, T("aEc")},
        {T("aEEc"), 2, T("aE")},
        {"abc", 0, ""},
        {"", 0, ""},
        {T("aEb"), -1, T("aEb")},
        {T("aEb"), 1, "a"},
        {T("aEb"), 2, T("aEb")}, // beyond the last field: unchanged
        {T("aEb"), 9, T("aEb")},
    };
    for (const auto& c : cases) EXPECT_EQ(DeleteField(c.text, c.index), c.result) << c.text << " " << c.index;
    EXPECT_EQ(DeleteField("3-5-9", 1, '-'), "3-9");
}
