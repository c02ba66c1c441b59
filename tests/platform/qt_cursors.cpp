// The .cur reader: the shipped hand, the image kinds a cursor file holds, and files that must be
// refused without harm.
#include "platform/Cursors.h"

#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include <sys/stat.h>

// The address sanitizer's allocation hooks, absent from a build without it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*)(const volatile void*, std::size_t), void (*)(const volatile void*)) __attribute__((weak));

using namespace platform;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Writes the low byte first, as cursor files and bitmaps store numbers; bits above the sixteenth
// are dropped. 0x1234 becomes the bytes 34 12.
void Put16(std::string& s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8 & 0xFF));
}

// Low half first, so the four bytes come out in little-endian order.
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Overwrites four bytes in place, so everything behind them keeps its offset. `at` must leave four
// bytes before the end: nearer to it the string would grow, and past it replace() throws.
void Poke32(std::string& s, std::size_t at, std::uint32_t v)
{
    std::string bytes;
    Put32(bytes, v);
    s.replace(at, 4, bytes);
}

// A DIB as cursor files hold it. pixel(x, y) (y from the top) is a palette index for 1, 4 and
// 8 bits, 0xAARRGGBB otherwise; masked(x, y) sets the AND bit.
struct DibLayout {
    // The defaults give two-colour rows of 8 pixels, and `height` counts the visible rows only;
    // Dib() doubles it for the header.
    int width = 8, height = 4, bits = 1;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::function<std::uint32_t(int, int)> pixel = [](int, int) { return 0u; };
    std::function<bool(int, int)> masked = [](int, int) { return false; };
    // Goes into the header as it stands and is not derived from `palette`, so a test can make the
    // two agree or differ. 0 stands for the full table of the depth: 2, 16 or 256 entries.
    std::uint32_t colorsUsed = 0;
};

// Lays out the 40-byte header, the palette, the colour rows and then the mask rows. Tests patch
// the result by offset: header size at 0, width at 4, doubled height at 8, bit count at 14,
// compression at 16.
std::string Dib(const DibLayout& d)
{
    std::string s;
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(d.width));
    // The header's height covers the colour rows and the mask rows together, so an image of 4 rows
    // says 8.
    Put32(s, static_cast<std::uint32_t>(d.height * 2));
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(d.bits));
    Put32(s, 0); // BI_RGB
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, d.colorsUsed);
    Put32(s, 0);
    // Palette entries take four bytes: blue, green, red and a zero.
    for (std::uint32_t c : d.palette) {
        s.push_back(static_cast<char>(c & 0xFF));
        s.push_back(static_cast<char>(c >> 8 & 0xFF));
        s.push_back(static_cast<char>(c >> 16 & 0xFF));
        s.push_back(0);
    }
    // Rows are padded to a multiple of 4 bytes. Width 9 takes 4 bytes at 1 bit, 8 at 4 bits and 12
    // at 8 bits; width 5 at 24 bits takes 16 bytes for 15 of colour.
    const std::size_t stride = (static_cast<std::size_t>(d.width) * d.bits + 31) / 32 * 4;
    // The bottom row is stored first, while pixel() and masked() count y from the top.
    for (int y = d.height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < d.width; ++x) {
            const std::uint32_t p = d.pixel(x, y);
            switch (d.bits) {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0, and x
                // = 8 starts the next byte.
                row[x / 8] = static_cast<char>(row[x / 8] | (p & 1) << (7 - x % 8));
                break;
            case 4:
                // Two pixels share a byte, the even x in the high half.
                row[x / 2] = static_cast<char>(row[x / 2] | (p & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<char>(p);
                break;
            default:
                // Lowest byte first, so 0x00FF8000 is stored as 00 80 FF: blue, green, red. At 32
                // bits the alpha byte follows as the fourth.
                for (int k = 0; k < d.bits / 8; ++k) row[x * (d.bits / 8) + k] = static_cast<char>(p >> (8 * k) & 0xFF);
            }
        }
        s += row;
    }
    // The mask has one bit per pixel whatever the colour depth, so its rows have their own
    // padding: 4 bytes for a width of up to 32.
    const std::size_t maskStride = (static_cast<std::size_t>(d.width) + 31) / 32 * 4;
    for (int y = d.height - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < d.width; ++x)
            if (d.masked(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
        s += row;
    }
    return s;
}

// One directory entry with the bytes it points to. The size here is independent of the one inside
// the payload, which lets a test make them disagree.
struct Image {
    int width, height; // as the directory says
    unsigned hotX, hotY;
    std::string payload;
};

// Builds the 6-byte file header, one 16-byte entry for each image, then the payloads in the same
// order. Type 2 is a cursor, type 1 an icon.
std::string Cur(const std::vector<Image>& images, unsigned type = 2)
{
    std::string s;
    Put16(s, 0);
    Put16(s, type);
    Put16(s, static_cast<unsigned>(images.size()));
    // The first payload begins right behind the directory: at 22 for one image, at 38 for two.
    // Each entry then moves the offset on by its payload's size.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Image& i : images) {
        // The directory has a single byte for each dimension, and 0 stands for 256; a width of 256
        // also ends up as 0 here.
        s.push_back(static_cast<char>(i.width & 0xFF));
        s.push_back(static_cast<char>(i.height & 0xFF));
        s.push_back(0);
        s.push_back(0);
        // A cursor keeps its hot spot in the two fields where an icon has its planes and bit
        // count.
        Put16(s, i.hotX);
        Put16(s, i.hotY);
        Put32(s, static_cast<std::uint32_t>(i.payload.size()));
        Put32(s, offset);
        offset += static_cast<std::uint32_t>(i.payload.size());
    }
    for (const Image& i : images) s += i.payload;
    return s;
}

std::string Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The CRC that PNG chunks carry, worked out bit by bit: it starts from all ones, shifts right and
// is inverted at the end.
std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    // The bytes must be unsigned: a negative char would be sign-extended and disturb the upper 24
    // bits of the sum.
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// PNG stores its numbers highest byte first, the reverse of Put32().
std::string Be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
        static_cast<char>(v & 0xFF)};
}

// A chunk with its CRC; `claimed` replaces the true length when given.
std::string Chunk(std::string_view type, std::string_view data, std::optional<std::uint32_t> claimed = {})
{
    // The CRC covers the type and the data but not the length. A chunk with a false `claimed`
    // length thus still carries the right CRC for the bytes it really holds.
    const std::string typed = std::string(type) + std::string(data);
    return Be32(claimed.value_or(static_cast<std::uint32_t>(data.size()))) + typed + Be32(Crc32(typed));
}

// The PNG with one more chunk right after its header chunk.
std::string WithChunkAfterHeader(const std::string& png, const std::string& chunk)
{
    // The signature takes 8 bytes; the header chunk takes 12 for its length, type and CRC, and 13
    // for its data. The new chunk goes in at offset 33, so `png` must be at least that long.
    constexpr std::size_t afterHeader = 8 + 12 + 13;
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

// Atomic because the hooks run on whichever thread allocates, not just on the one being measured.
std::atomic<bool> watchingAllocations{false};
std::atomic<std::size_t> largestAllocation{0};

// Runs inside the allocator, so it must not allocate itself. It records nothing while no
// measurement is on.
void OnMalloc(const volatile void*, std::size_t size)
{
    if (!watchingAllocations) return;
    std::size_t seen = largestAllocation;
    // A failed exchange reloads `seen`, so the loop ends once this size is stored or another
    // thread has stored one at least as large.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) { }
}

// Installed only because the hooks come as a pair; frees have no bearing on the largest single
// allocation.
void OnFree(const volatile void*) { }

// The largest single allocation made while `run` runs; nullopt without the sanitizer's hooks.
std::optional<std::size_t> LargestAllocation(const std::function<void()>& run)
{
    // The weak symbol is null without the sanitizer, so it is tested before the call. Being
    // static, the hooks are installed once and stay in place; watchingAllocations decides when
    // they count.
    static const bool hooked
        = __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    if (!hooked) return std::nullopt;
    // Cleared before watching starts, so that an earlier measurement cannot leak into this one.
    largestAllocation = 0;
    watchingAllocations = true;
    run();
    watchingAllocations = false;
    return largestAllocation.load();
}

// Gives the tests one pixel format with plain, non-premultiplied colours, whatever format the
// pixmap uses. QPixmap needs a QGuiApplication to exist by then.
QImage ImageOf(const QCursor& cursor) { return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

std::string MainCurPath() { return std::string(QUELOR_SOURCE_DIR) + "/data/Main.cur"; }

std::string MainCur() { return testing_support::ReadBytes(MainCurPath()); }

} // namespace

TEST(CursorFile, ShippedHandHasItsHotSpotAtTheFingerTip)
{
    const std::string bytes = MainCur();
    // An empty read stops the test here, so it is not mistaken for a parsing failure.
    ASSERT_FALSE(bytes.empty());
    const std::optional<QCursor> cursor = ParseCursorFile(bytes);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot(), QPoint(9, 1));
    const QImage image = ImageOf(*cursor);
    ASSERT_EQ(image.size(), QSize(32, 32));
    // The tip is drawn (black outline); the corners are see-through.
    EXPECT_EQ(image.pixel(9, 1), qRgba(0, 0, 0, 255));
    // The pixel right above the hot spot is clear, so the hot spot is on the topmost drawn pixel
    // of its column.
    EXPECT_EQ(qAlpha(image.pixel(9, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(image.pixel(31, 0)), 0);
    // White inside the finger.
    EXPECT_EQ(image.pixel(9, 5), qRgba(255, 255, 255, 255));
}

TEST(CursorFile, PaletteImagesAreReadTopDownWithTheirMask)
{
    // Index 1 on the top row only: a reader that forgets rows are stored bottom-up paints it at
    // the bottom. The right column is masked out.
    const std::vector<std::uint32_t> sixteen = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x101010,
        0x202020, 0x303030, 0x404040, 0x505050, 0x606060, 0x707070, 0x909090, 0xA0A0A0, 0xB0B0B0};
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        DibLayout d;
        d.width = 9; // not a multiple of 8: rows carry padding
        d.height = 3;
        d.bits = bits;
        // With colorsUsed left at 0 the table must be complete for the depth: 2 entries at 1 bit,
        // 16 at 4 bits and, after the resize below, 256 at 8 bits.
        d.palette.assign(sixteen.begin(), sixteen.begin() + (bits == 1 ? 2 : 16));
        if (bits == 8) d.palette.resize(256, 0x000000);
        // Index 2 (red) appears at x = 4 below the top row, but only where the depth can hold it;
        // a 1-bit image has just 0 and 1.
        d.pixel = [bits](int x, int y) { return y == 0 ? 1u : bits > 1 && x == 4 ? 2u : 0u; };
        d.masked = [](int x, int) { return x == 8; };
        const std::optional<QCursor> cursor = ParseCursorFile(Cur({{9, 3, 2, 1, Dib(d)}}));
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->hotSpot(), QPoint(2, 1));
        const QImage image = ImageOf(*cursor);
        ASSERT_EQ(image.size(), QSize(9, 3));
        EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
        EXPECT_EQ(image.pixel(0, 2), qRgba(0, 0, 0, 255));
        // Red at 4 and 8 bits shows that the row padding and the order of pixels within a byte are
        // right; at 1 bit this pixel is index 0, black.
        EXPECT_EQ(image.pixel(4, 1), bits > 1 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 0, 255));
        // Index 0 is black here, and a masked black pixel is see-through.
        EXPECT_EQ(qAlpha(image.pixel(8, 1)), 0);
    }
}

TEST(CursorFile, ShortPaletteIsHonoured)
{
    DibLayout d;
    d.bits = 8;
    // Two entries take 8 bytes where a full table takes 1024. A reader that assumed 256 colours
    // would look for the pixels 1016 bytes too far on.
    d.colorsUsed = 2;
    d.palette = {0x123456, 0xABCDEF};
    d.pixel = [](int x, int) { return x % 2 ? 1u : 0u; };
    const std::optional<QCursor> cursor = ParseCursorFile(Cur({{8, 4, 0, 0, Dib(d)}}));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(ImageOf(*cursor).pixel(1, 0), qRgba(0xAB, 0xCD, 0xEF, 255));
    EXPECT_EQ(ImageOf(*cursor).pixel(0, 3), qRgba(0x12, 0x34, 0x56, 255));
}

TEST(CursorFile, TrueColourImages)
{
    // 24 bits: colour from the pixel, transparency from the mask.
    DibLayout d24;
    d24.width = 5;
    d24.bits = 24;
    d24.pixel = [](int x, int y) { return y == 0 ? 0x00FF8000u : 0x000000FFu; };
    // Masks one blue pixel in the bottom-left corner, the case of a mask bit over a colour.
    d24.masked = [](int x, int y) { return x == 0 && y == 3; };
    std::optional<QCursor> cursor = ParseCursorFile(Cur({{5, 4, 0, 0, Dib(d24)}}));
    ASSERT_TRUE(cursor);
    QImage image = ImageOf(*cursor);
    EXPECT_EQ(image.pixel(2, 0), qRgba(0xFF, 0x80, 0x00, 255));
    EXPECT_EQ(image.pixel(2, 3), qRgba(0, 0, 0xFF, 255));
    // A masked pixel with colour would invert the screen: drawn black, not left out.
    EXPECT_EQ(image.pixel(0, 3), qRgba(0, 0, 0, 255));

    // 32 bits with alpha: the alpha channel rules and the mask is ignored.
    DibLayout d32;
    d32.width = 4;
    d32.bits = 32;
    // By column: fully clear, half-transparent red, then opaque green.
    d32.pixel = [](int x, int) { return x == 0 ? 0x00000000u : x == 1 ? 0x80FF0000u : 0xFF00FF00u; };
    // Every pixel is masked, so any use of the mask would show in the colours expected below.
    d32.masked = [](int, int) { return true; };
    cursor = ParseCursorFile(Cur({{4, 4, 3, 3, Dib(d32)}}));
    ASSERT_TRUE(cursor);
    image = ImageOf(*cursor);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0x80);
    EXPECT_EQ(qRed(image.pixel(1, 0)), 0xFF);
    EXPECT_EQ(image.pixel(2, 2), qRgba(0, 0xFF, 0, 0xFF));

    // 32 bits without any alpha: the mask gives the transparency.
    d32.pixel = [](int, int) { return 0x00000000u; };
    d32.masked = [](int x, int) { return x == 3; };
    cursor = ParseCursorFile(Cur({{4, 4, 0, 0, Dib(d32)}}));
    ASSERT_TRUE(cursor);
    image = ImageOf(*cursor);
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0);
}

TEST(CursorFile, LessCommonBitmapLayoutsKeepTheirPixels)
{
    // Layouts an image reader easily gets wrong; each must give the pixels its bytes say.
    struct Probe {
        int x, y;
        QRgb colour;
    };
    struct Case {
        const char* name;
        std::string file;
        QSize size;
        std::vector<Probe> probes;
    };
    // The two outcomes of a mask bit: over black the pixel is clear, over any other colour it is
    // drawn black.
    const QRgb clear = qRgba(0, 0, 0, 0), black = qRgb(0, 0, 0);

    // Red, green and black columns; the red and the last (black) ones are masked.
    DibLayout sixteen;
    sixteen.width = 6;
    sixteen.height = 3;
    sixteen.bits = 4;
    sixteen.palette.assign(16, 0x000000);
    sixteen.palette[1] = 0xFF0000;
    sixteen.palette[2] = 0x00FF00;
    sixteen.pixel = [](int x, int) { return x == 0 ? 1u : x == 1 ? 2u : 0u; };
    sixteen.masked = [](int x, int) { return x == 0 || x == 5; };
    const std::vector<Probe> sixteenProbes = {{0, 0, black}, {1, 2, qRgb(0, 0xFF, 0)}, {4, 1, black}, {5, 1, clear}};
    std::string longHeader = Dib(sixteen);
    // 40 + 84 = 124 bytes of header, with filler between the usual fields and the palette. A
    // reader that took the palette from byte 40 would find only 0x55 greys there.
    longHeader.insert(40, std::string(84, '\x55'));
    Poke32(longHeader, 0, 124);

    DibLayout oneColour;
    oneColour.bits = 1;
    // One entry where the depth allows two. The default pixel() gives index 0 throughout, so the
    // image is green apart from its masked corner.
    oneColour.colorsUsed = 1;
    oneColour.palette = {0x00FF00};
    oneColour.masked = [](int x, int y) { return x == 7 && y == 0; };

    DibLayout withTable;
    withTable.width = 3;
    withTable.bits = 24;
    // True-colour pixels do not use a table, but its 8 bytes still lie before them and have to be
    // skipped.
    withTable.colorsUsed = 2;
    withTable.palette = {0x111111, 0x222222};
    withTable.pixel = [](int x, int) { return x == 2 ? 0x0000FFu : 0x804020u; };

    // No pixel has alpha: the colours stay, the mask cuts.
    DibLayout noAlpha;
    noAlpha.width = 4;
    noAlpha.bits = 32;
    // Column 0 has a colour with an alpha byte of 0, the others are plain zero. Masking columns 0
    // and 3 in row 1 thus gives one black and one clear pixel.
    noAlpha.pixel = [](int x, int) { return x == 0 ? 0x00123456u : 0x00000000u; };
    noAlpha.masked = [](int x, int y) { return y == 1 && (x == 0 || x == 3); };

    DibLayout grey;
    // The bitmap is 10 x 3 although its directory entry says 4 x 4; the bitmap's own size must
    // win.
    grey.width = 10;
    grey.height = 3;
    grey.bits = 8;
    for (std::uint32_t i = 0; i < 256; ++i) grey.palette.push_back(i * 0x010101u);
    // Each pixel has its own grey: (4, 1) is 20 * 4 + 1 = 81 and (9, 2) is 182, the highest index
    // used. A misplaced row or column therefore changes the value.
    grey.pixel = [](int x, int y) { return static_cast<std::uint32_t>(20 * x + y); };

    const std::vector<Case> cases = {
        {"palette image with a masked colour", Cur({{6, 3, 0, 0, Dib(sixteen)}}), {6, 3}, sixteenProbes},
        {"header longer than 40 bytes", Cur({{6, 3, 0, 0, longHeader}}), {6, 3}, sixteenProbes},
        {"1 bit with a one-colour palette", Cur({{8, 4, 0, 0, Dib(oneColour)}}), {8, 4},
            {{0, 0, qRgb(0, 0xFF, 0)}, {7, 3, qRgb(0, 0xFF, 0)}, {7, 0, black}}},
        {"colour table before true-colour pixels", Cur({{3, 4, 0, 0, Dib(withTable)}}), {3, 4},
            {{0, 0, qRgb(0x80, 0x40, 0x20)}, {2, 3, qRgb(0, 0, 0xFF)}}},
        {"32 bits without alpha", Cur({{4, 4, 0, 0, Dib(noAlpha)}}), {4, 4},
            {{0, 0, qRgb(0x12, 0x34, 0x56)}, {0, 1, black}, {3, 1, clear}, {3, 0, black}}},
        {"directory size unlike the bitmap's", Cur({{4, 4, 0, 0, Dib(grey)}}), {10, 3},
            {{0, 0, qRgb(0, 0, 0)}, {9, 2, qRgb(182, 182, 182)}, {4, 1, qRgb(81, 81, 81)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QCursor> cursor = ParseCursorFile(c.file);
        ASSERT_TRUE(cursor);
        const QImage image = ImageOf(*cursor);
        ASSERT_EQ(image.size(), c.size);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            EXPECT_EQ(image.pixel(p.x, p.y), p.colour);
        }
    }
}

TEST(CursorFile, PngPayload)
{
    QImage png(16, 12, QImage::Format_ARGB32);
    png.fill(qRgba(10, 20, 30, 255));
    png.setPixel(15, 11, qRgba(0, 0, 0, 0));
    // The hot spot's y of 11 is the last row of a 12-row image, the edge of what is allowed.
    const std::optional<QCursor> cursor = ParseCursorFile(Cur({{16, 12, 7, 11, Png(png)}}));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot(), QPoint(7, 11));
    const QImage image = ImageOf(*cursor);
    ASSERT_EQ(image.size(), QSize(16, 12));
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(qAlpha(image.pixel(15, 11)), 0);
}

TEST(CursorFile, PalettePngKeepsItsTransparency)
{
    QImage indexed(6, 5, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 100, 50, 255)});
    indexed.fill(1);
    indexed.setPixel(0, 0, 0);
    const std::string png = Png(indexed);
    // Makes sure the encoder kept a palette with a transparency chunk; otherwise the test would
    // pass without trying that form.
    ASSERT_NE(png.find("tRNS"), std::string::npos);
    const std::optional<QCursor> cursor = ParseCursorFile(Cur({{6, 5, 1, 1, png}}));
    ASSERT_TRUE(cursor);
    const QImage image = ImageOf(*cursor);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(5, 4), qRgba(200, 100, 50, 255));
}

TEST(CursorFile, PngChunksCannotMakeTheReaderAllocateMuch)
{
    // A 256 x 256 picture in 32 bits takes 256 KB: reading a cursor needs nothing much larger,
    // whatever sizes the chunks claim or inflate to.
    constexpr std::size_t Bound = 1 << 20;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 255));
    const std::string png = Png(picture);
    // Six MiB of zeros shrink to a small stream, yet inflate to six times the bound.
    const QByteArray zeros = qCompress(QByteArray(6 << 20, '\0'), 9);
    // A zTXt chunk holds a keyword, a zero byte, the compression method (0) and a zlib stream.
    // qCompress() puts a 4-byte length before its stream, which is cut off here.
    const std::string inflating = "Comment" + std::string(2, '\0') + zeros.toStdString().substr(4);
    // Needs 256 * 256 * 4 = 262144 bytes decoded, a quarter of the bound. Its directory entry
    // below writes both sizes as 0, meaning 256.
    QImage large(256, 256, QImage::Format_ARGB32);
    large.fill(qRgba(9, 8, 7, 255));

    struct Case {
        const char* name;
        std::string file;
        // Whether the file must still give a cursor; the memory bound holds either way.
        bool read;
    };
    const std::string lying = WithChunkAfterHeader(png, Chunk("tEXt", "Title", 0x60000000u));
    const std::vector<Case> cases = {
        {"256 x 256", Cur({{0, 0, 0, 0, Png(large)}}), true},
        // A small file whose text chunk claims 1.5 GiB.
        {"length past the end", Cur({{16, 16, 0, 0, lying}}), false},
        {"text inflating to 6 MB", Cur({{16, 16, 0, 0, WithChunkAfterHeader(png, Chunk("zTXt", inflating))}}), true},
    };
    // An empty run tells whether the hooks work, so the loop below can dereference the result.
    if (!LargestAllocation([] {})) GTEST_SKIP() << "no allocation hooks in this build (it needs the address sanitizer)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QCursor> cursor;
        // Only the parsing is measured: the files were built beforehand, and the 6 MiB buffer
        // above does not count.
        EXPECT_LE(*LargestAllocation([&] { cursor = ParseCursorFile(c.file); }), Bound);
        EXPECT_EQ(cursor.has_value(), c.read);
    }
}

TEST(CursorFile, TheLargestImageIsTaken)
{
    DibLayout small;
    small.width = 16;
    small.height = 16;
    small.bits = 24;
    small.pixel = [](int, int) { return 0xFF0000u; };
    DibLayout large = small;
    large.width = 32;
    large.height = 32;
    large.pixel = [](int, int) { return 0x0000FFu; };
    // Both orders are tried, so that simply taking the first or the last entry fails one of them.
    for (bool largeFirst : {false, true}) {
        SCOPED_TRACE(largeFirst);
        std::vector<Image> images = {{16, 16, 1, 1, Dib(small)}, {32, 32, 2, 3, Dib(large)}};
        if (largeFirst) std::swap(images[0], images[1]);
        const std::optional<QCursor> cursor = ParseCursorFile(Cur(images));
        ASSERT_TRUE(cursor);
        // The hot spot has to come from the same entry as the picture, not from the smaller
        // image's (1, 1).
        EXPECT_EQ(cursor->hotSpot(), QPoint(2, 3));
        EXPECT_EQ(ImageOf(*cursor).size(), QSize(32, 32));
        EXPECT_EQ(ImageOf(*cursor).pixel(5, 5), qRgba(0, 0, 0xFF, 255));
    }
}

TEST(CursorFile, MalformedFilesAreRefused)
{
    const std::string good = MainCur();
    ASSERT_GT(good.size(), 100u);
    DibLayout d;
    const std::string goodDib = Dib(d);
    // Takes the bitmap by value, so patching one field leaves goodDib unchanged for the next case.
    auto withDib = [](std::string dib, std::size_t at, std::uint32_t value) {
        Poke32(dib, at, value);
        return Cur({{8, 4, 0, 0, dib}});
    };
    auto withBits = [&](unsigned bits) {
        std::string dib = goodDib;
        dib[14] = static_cast<char>(bits);
        return Cur({{8, 4, 0, 0, dib}});
    };
    // Here `at` counts from the start of the file: 6 + 8 is the first entry's payload size, 6 + 12
    // its offset. An offset of 0xFFFFFFF0 plus a size of 16 or more wraps to a small number in 32
    // bits, so a plain sum would look in range.
    auto withDirectory = [&](std::size_t at, std::uint32_t value) {
        std::string cur = good;
        Poke32(cur, at, value);
        return cur;
    };
    std::string iconType = good;
    iconType[2] = 1;
    std::string reserved = good;
    reserved[0] = 1;
    std::string noImage = good;
    noImage[4] = 0;
    // Keeps the file header and one entry, 22 bytes in all, while a count of 3 calls for 6 + 3 *
    // 16 = 54.
    std::string countPastEnd = good.substr(0, 6 + 16);
    countPastEnd[4] = 3;
    DibLayout badIndex;
    badIndex.bits = 4;
    badIndex.colorsUsed = 2;
    badIndex.palette = {0, 0xFFFFFF};
    // Index 5 fits in 4 bits but lies beyond the two colours of the palette.
    badIndex.pixel = [](int x, int) { return x == 3 ? 5u : 0u; };
    DibLayout tooManyColours;
    // One bit can address two colours, so a table of three contradicts the depth.
    tooManyColours.colorsUsed = 3;
    tooManyColours.palette = {0, 0xFFFFFF, 0x00FF00};
    // A PNG header claiming 5000 x 5000: refused before anything is decoded.
    std::string hugePng = Png(QImage(4, 4, QImage::Format_ARGB32));
    // Width and height follow the signature (8 bytes) and the chunk's length and type (4 each), at
    // 16 and 20. Highest byte first, 00 00 13 88 is 5000.
    hugePng[16] = 0, hugePng[17] = 0, hugePng[18] = 0x13, hugePng[19] = static_cast<char>(0x88);
    hugePng[20] = 0, hugePng[21] = 0, hugePng[22] = 0x13, hugePng[23] = static_cast<char>(0x88);
    // The header chunk ends at byte 33, so the cut falls 7 bytes into the next chunk, within its
    // type.
    std::string brokenPng = Png(QImage(4, 4, QImage::Format_ARGB32)).substr(0, 40);

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"header cut", good.substr(0, 5)},
        {"directory cut", good.substr(0, 6 + 15)},
        {"image header cut", good.substr(0, 22 + 39)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"icon, not cursor", iconType},
        {"reserved not zero", reserved},
        {"no image", noImage},
        {"more entries than the file holds", countPastEnd},
        {"offset past the end", withDirectory(6 + 12, static_cast<std::uint32_t>(good.size()))},
        {"size past the end", withDirectory(6 + 8, static_cast<std::uint32_t>(good.size()))},
        {"offset wraps around", withDirectory(6 + 12, 0xFFFFFFF0u)},
        {"size zero", withDirectory(6 + 8, 0)},
        {"hot spot outside", Cur({{8, 4, 8, 0, goodDib}})},
        {"width too large", withDib(goodDib, 4, 100000)},
        {"width negative", withDib(goodDib, 4, 0xFFFFFFF8u)},
        {"height huge", withDib(goodDib, 8, 0x40000000u)},
        {"height odd", withDib(goodDib, 8, 7)},
        {"height negative (top-down)", withDib(goodDib, 8, 0xFFFFFFF8u)},
        {"header size past the image", withDib(goodDib, 0, 1000)},
        {"header size too small", withDib(goodDib, 0, 12)},
        {"compressed", withDib(goodDib, 16, 1)},
        {"16 bits", withBits(16)},
        {"0 bits", withBits(0)},
        {"palette index beyond the palette", Cur({{8, 4, 0, 0, Dib(badIndex)}})},
        {"palette larger than the depth allows", Cur({{8, 4, 0, 0, Dib(tooManyColours)}})},
        {"huge PNG", Cur({{0, 0, 0, 0, hugePng}})},
        {"truncated PNG", Cur({{4, 4, 0, 0, brokenPng}})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ParseCursorFile(bytes));
    }
}

TEST(CursorFile, LoadingSetsTheLastError)
{
    TempDir dir;
    // Success leaves the code as it was.
    SetLastError(77);
    EXPECT_TRUE(LoadCursorFromFile(MainCurPath()));
    EXPECT_EQ(GetLastError(), 77u);
    SetLastError(0);
    EXPECT_TRUE(LoadCursorFromFile(MainCurPath()));
    EXPECT_EQ(GetLastError(), 0u);

    WriteBytes(dir.file("texte.cur"), "pas un curseur");
    WriteBytes(dir.file("vide.cur"), "");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    WriteBytes(dir.file("menteur.cur"),
        Cur({{16, 16, 0, 0, WithChunkAfterHeader(Png(picture), Chunk("tEXt", "Title", 0x60000000u))}}));
    ASSERT_EQ(::mkfifo(dir.file("tube.cur").c_str(), 0644), 0); // would hang a blocking reader
    WriteBytes(dir.file("grand.cur"), "");
    // One byte over 16 MiB. resize_file() needs an existing file, hence the empty one written
    // first.
    std::filesystem::resize_file(dir.file("grand.cur"), (16u << 20) + 1);
    // Main.cur is not created in this directory, and a missing parent directory gives the same
    // code. The directory itself and the pipe are refused as things that cannot be read as files.
    const std::vector<std::pair<std::string, unsigned>> cases = {
        {dir.file("Main.cur"), ERROR_FILE_NOT_FOUND},
        {dir.file("tube.cur"), ERROR_ACCESS_DENIED},
        {dir.file("grand.cur"), ERROR_INVALID_DATA},
        {dir.file("absent/Main.cur"), ERROR_FILE_NOT_FOUND},
        {dir.file("texte.cur"), ERROR_INVALID_DATA},
        {dir.file("vide.cur"), ERROR_INVALID_DATA},
        {dir.file("menteur.cur"), ERROR_INVALID_DATA},
        {dir.path(), ERROR_ACCESS_DENIED},
    };
    for (const auto& [path, code] : cases) {
        SCOPED_TRACE(path);
        // Reset for each case, so a code left by the previous one cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(LoadCursorFromFile(path));
        EXPECT_EQ(GetLastError(), code);
    }
}

TEST(ScreenCursors, UnregisteredNumbersGiveTheArrow)
{
    EXPECT_EQ(ScreenCursor(crDefault).shape(), Qt::ArrowCursor);
    // A number nobody registered falls back to the arrow instead of failing.
    EXPECT_EQ(ScreenCursor(4711).shape(), Qt::ArrowCursor);

    const std::optional<QCursor> hand = ParseCursorFile(MainCur());
    ASSERT_TRUE(hand);
    SetScreenCursor(4712, *hand);
    // Qt reports BitmapCursor for a cursor made from a picture, so this tells the hand from the
    // fallback.
    EXPECT_EQ(ScreenCursor(4712).shape(), Qt::BitmapCursor);
    EXPECT_EQ(ScreenCursor(4712).hotSpot(), QPoint(9, 1));
    // Registering 4712 must not change what its neighbour gives.
    EXPECT_EQ(ScreenCursor(4711).shape(), Qt::ArrowCursor);
}
