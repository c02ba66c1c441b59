/*
 * Turns Windows-1252 text into sort keys, so that a plain byte comparison gives French order. A
 * table built once maps each byte to one or two base characters, an accent and a case, and gives
 * each base character a weight. A key holds three levels in turn: base weights, accents, case,
 * with a zero byte after the first two. A later level therefore counts only when the earlier ones
 * are equal. The search key is the first level cut out of the full key.
 */
#include "common/FrenchOrder.h"

#include <array>
#include <cstdint>

namespace {

// Accent weights: none first, as the French dictionaries order them.
enum : std::uint8_t { None = 1, Acute, Grave, Circumflex, Ring, Diaeresis, Tilde, Cedilla, Caron, Stroke, Other };

// A zero in base[1] means a single base character. A ligature fills both and then writes two bytes
// in every level of the key.
struct Letter {
    char base[2] = {0, 0}; // one or two base characters (ligatures)
    std::uint8_t accent = None;
    bool upper = false;
};

struct Tables {
    std::array<Letter, 256> letters;
    std::array<std::uint8_t, 256> weight{}; // of a base character; 0 for none
};

Letter Plain(char c, bool upper)
{
    Letter l;
    l.base[0] = c;
    l.upper = upper;
    return l;
}
Letter Accented(char c, std::uint8_t accent, bool upper)
{
    Letter l = Plain(c, upper);
    l.accent = accent;
    return l;
}
// The accent Other puts "œ" after "oe" when the base letters are equal; with None the two would
// get the same key.
Letter Pair(char a, char b, bool upper)
{
    Letter l = Plain(a, upper);
    l.base[1] = b;
    l.accent = Other;
    return l;
}

Tables MakeTables()
{
    Tables t;
    // Each byte first stands for itself, so one that no later line changes still has a base
    // character and gets a weight.
    for (int b = 0; b < 256; ++b) t.letters[b] = Plain(static_cast<char>(b), false);
    for (char c = 'A'; c <= 'Z'; ++c)
        t.letters[static_cast<unsigned char>(c)] = Plain(static_cast<char>(c - 'A' + 'a'), true);

    auto set = [&](unsigned char b, Letter l) { t.letters[b] = l; };
    // Upper case at 0xC0.., lower case 0x20 above.
    struct Row {
        unsigned char upper;
        char base;
        std::uint8_t accent;
    };
    const Row rows[] = {
        {0xC0, 'a', Grave},
        {0xC1, 'a', Acute},
        {0xC2, 'a', Circumflex},
        {0xC3, 'a', Tilde},
        {0xC4, 'a', Diaeresis},
        {0xC5, 'a', Ring},
        {0xC7, 'c', Cedilla},
        {0xC8, 'e', Grave},
        {0xC9, 'e', Acute},
        {0xCA, 'e', Circumflex},
        {0xCB, 'e', Diaeresis},
        {0xCC, 'i', Grave},
        {0xCD, 'i', Acute},
        {0xCE, 'i', Circumflex},
        {0xCF, 'i', Diaeresis},
        {0xD0, 'd', Stroke},
        {0xD1, 'n', Tilde},
        {0xD2, 'o', Grave},
        {0xD3, 'o', Acute},
        {0xD4, 'o', Circumflex},
        {0xD5, 'o', Tilde},
        {0xD6, 'o', Diaeresis},
        {0xD8, 'o', Stroke},
        {0xD9, 'u', Grave},
        {0xDA, 'u', Acute},
        {0xDB, 'u', Circumflex},
        {0xDC, 'u', Diaeresis},
        {0xDD, 'y', Acute},
    };
    // 0xC9 (É) also sets 0xE9 (é). 0xD7 and 0xF7 (× and ÷) have no row and stay signs; 0xDF (ß) is
    // set apart because it has no capital 0x20 below it.
    for (const Row& r : rows) {
        set(r.upper, Accented(r.base, r.accent, true));
        set(static_cast<unsigned char>(r.upper + 0x20), Accented(r.base, r.accent, false));
    }
    set(0xC6, Pair('a', 'e', true));
    set(0xE6, Pair('a', 'e', false)); // Æ æ
    set(0x8C, Pair('o', 'e', true));
    set(0x9C, Pair('o', 'e', false)); // Œ œ
    set(0xDE, Pair('t', 'h', true));
    set(0xFE, Pair('t', 'h', false)); // Þ þ
    set(0xDF, Pair('s', 's', false)); // ß
    set(0x8A, Accented('s', Caron, true));
    set(0x9A, Accented('s', Caron, false));
    set(0x8E, Accented('z', Caron, true));
    set(0x9E, Accented('z', Caron, false));
    set(0x9F, Accented('y', Diaeresis, true));
    set(0xFF, Accented('y', Diaeresis, false));
    set(0x83, Accented('f', Other, false)); // ƒ
    set(0xAA, Accented('a', Other, false)); // ª
    set(0xBA, Accented('o', Other, false)); // º
    set(0xB9, Accented('1', Other, false)); // ¹
    set(0xB2, Accented('2', Other, false)); // ²
    set(0xB3, Accented('3', Other, false)); // ³
    // Typographic variants sort with the plain sign.
    set(0xA0, Accented(' ', Other, false));
    set(0x91, Accented('\'', Other, false));
    set(0x92, Accented('\'', Other, false));
    set(0x93, Accented('"', Other, false));
    set(0x94, Accented('"', Other, false));
    set(0x84, Accented('"', Other, false));
    set(0x82, Accented(',', Other, false));
    set(0x96, Accented('-', Other, false));
    set(0x97, Accented('-', Other, false));

    // Weights of the base characters: controls, the space, the other signs in code order, then
    // digits, then letters. 0 stays free to end a level.
    std::array<bool, 256> isBase{};
    for (const Letter& l : t.letters)
        for (char c : l.base)
            if (c) isBase[static_cast<unsigned char>(c)] = true;
    // The loop above skips zero, since it also marks an unused base[1].
    isBase[0] = true; // a NUL in a name still sorts
    auto alnum = [](int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    // The weights fit in a byte: the 26 capitals are nobody's base character, so at most 230 are
    // given out. The 32 controls take 1 to 32 and the space 33.
    int w = 1;
    for (int c = 0; c < 32; ++c)
        if (isBase[c]) t.weight[c] = static_cast<std::uint8_t>(w++);
    t.weight[' '] = static_cast<std::uint8_t>(w++);
    for (int c = 33; c < 256; ++c)
        if (isBase[c] && !alnum(c)) t.weight[c] = static_cast<std::uint8_t>(w++);
    for (int c = '0'; c <= '9'; ++c) t.weight[c] = static_cast<std::uint8_t>(w++);
    for (int c = 'a'; c <= 'z'; ++c) t.weight[c] = static_cast<std::uint8_t>(w++);
    return t;
}

const Tables& TheTables()
{
    // Built on the first call, so a key can be asked for even while other globals are being
    // initialised.
    static const Tables tables = MakeTables();
    return tables;
}

} // namespace

// The text must not point into key, which is emptied before the text is read. "Été" gives the
// weights of e, t, e, then 0, the accents 2 1 2, then 0, the cases 2 1 1. std::string compares its
// bytes as unsigned, so weights above 127 keep their order.
void FrenchSortKey(std::string_view text, std::string& key)
{
    const Tables& t = TheTables();
    key.clear();
    key.reserve(text.size() * 3 + 2);
    for (char c : text) {
        const Letter& l = t.letters[static_cast<unsigned char>(c)];
        key += static_cast<char>(t.weight[static_cast<unsigned char>(l.base[0])]);
        if (l.base[1]) key += static_cast<char>(t.weight[static_cast<unsigned char>(l.base[1])]);
    }
    // Zero is below every weight, so a text sorts before a longer one that begins with it: "mer"
    // before "merle", whatever their accents.
    key += '\0';
    for (char c : text) {
        const Letter& l = t.letters[static_cast<unsigned char>(c)];
        key += static_cast<char>(l.accent);
        // Written twice for a ligature, to keep this level in step with the base letters: the "u"
        // of "œuf" is then compared with the "u" of "oeuf".
        if (l.base[1]) key += static_cast<char>(l.accent);
    }
    key += '\0';
    for (char c : text) {
        const Letter& l = t.letters[static_cast<unsigned char>(c)];
        const char caseWeight = l.upper ? 2 : 1;
        key += caseWeight;
        if (l.base[1]) key += caseWeight;
    }
}

std::string FrenchSortKey(std::string_view text)
{
    std::string key;
    FrenchSortKey(text, key);
    return key;
}

std::string FrenchSearchKey(std::string_view text)
{
    std::string key = FrenchSortKey(text);
    // The first zero is the end of the first level, because no character of the text has a weight
    // of zero.
    return key.substr(0, key.find('\0'));
}
