#include "platform/Cursors.h"

#include "platform/LineFile.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <cstring>
#include <map>

namespace platform {

namespace {

unsigned lastError = 0;

// No cursor image is larger; this also bounds every allocation made for a file.
constexpr int MaxCursorSide = 256;
// Far more than any real cursor file (a 256x256 image in 32 bits is about 270 KB).
constexpr std::size_t MaxCursorFileSize = 16 * 1024 * 1024;

// Little-endian reads over a byte range; every read is checked by the caller with has().
class Bytes {
public:
    explicit Bytes(std::string_view bytes)
        : b_(bytes)
    {
    }
    std::size_t size() const { return b_.size(); }
    bool has(std::size_t offset, std::size_t count) const { return offset <= b_.size() && count <= b_.size() - offset; }
    unsigned u8(std::size_t at) const { return static_cast<unsigned char>(b_[at]); }
    unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    std::int32_t i32(std::size_t at) const
    {
        std::int32_t value;
        const std::uint32_t raw = u32(at);
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    std::uint32_t be32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(u8(at)) << 24 | u8(at + 1) << 16 | u8(at + 2) << 8 | u8(at + 3);
    }
    std::string_view view() const { return b_; }

private:
    std::string_view b_;
};

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

// The chunks that make the picture. The decoder allocates whatever length a chunk claims before
// reading it, and inflates compressed text as far as it goes: the others are left out.
bool IsPictureChunk(std::string_view type)
{
    return type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND";
}

std::optional<QImage> DecodePng(const Bytes& data)
{
    // The size comes from the header chunk, checked before anything is decoded.
    if (!data.has(0, 24) || data.view().substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t width = data.be32(16);
    const std::uint32_t height = data.be32(20);
    if (width == 0 || height == 0 || width > MaxCursorSide || height > MaxCursorSide) return std::nullopt;
    // Every chunk up to the end chunk must lie within the data, its length and CRC included.
    std::string picture(PngSignature, 8);
    for (std::size_t at = 8;;) {
        if (!data.has(at, 8)) return std::nullopt;
        const std::size_t length = data.be32(at);
        const std::string_view type = data.view().substr(at + 4, 4);
        if (!data.has(at + 8, length) || !data.has(at + 8 + length, 4)) return std::nullopt;
        if (IsPictureChunk(type)) picture.append(data.view().substr(at, 12 + length));
        if (type == "IEND") break;
        at += 12 + length;
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture.data()), static_cast<int>(picture.size()), "PNG"))
        return std::nullopt;
    if (image.width() != static_cast<int>(width) || image.height() != static_cast<int>(height)) return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A device-independent bitmap as icon files hold it: the header, the palette, the colour
// (XOR) rows and the 1-bit transparency (AND) rows, both bottom-up, the height counting both.
std::optional<QImage> DecodeDib(const Bytes& data)
{
    if (!data.has(0, 40)) return std::nullopt;
    const std::uint32_t headerSize = data.u32(0);
    const std::int32_t width = data.i32(4);
    const std::int32_t doubledHeight = data.i32(8);
    const unsigned planes = data.u16(12);
    const unsigned bits = data.u16(14);
    const std::uint32_t compression = data.u32(16);
    const std::uint32_t colorsUsed = data.u32(32);
    if (headerSize < 40 || !data.has(0, headerSize)) return std::nullopt;
    if (width <= 0 || width > MaxCursorSide || doubledHeight <= 0 || doubledHeight % 2 != 0
        || doubledHeight / 2 > MaxCursorSide)
        return std::nullopt;
    if (planes != 1 || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int w = width;
    const int h = doubledHeight / 2;

    std::size_t paletteSize = 0;
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        if (colorsUsed > full) return std::nullopt;
        paletteSize = colorsUsed ? colorsUsed : full;
    } else if (colorsUsed > 256) {
        return std::nullopt;
    } else {
        paletteSize = colorsUsed; // an optional table before the pixels, unused here
    }
    const std::size_t paletteAt = headerSize;
    const std::size_t xorStride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
    const std::size_t andStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
    if (!data.has(paletteAt, paletteSize * 4)) return std::nullopt;
    const std::size_t xorAt = paletteAt + paletteSize * 4;
    if (!data.has(xorAt, xorStride * h)) return std::nullopt;
    const std::size_t andAt = xorAt + xorStride * h;
    if (!data.has(andAt, andStride * h)) return std::nullopt;

    bool alphaChannel = false;
    if (bits == 32)
        for (int r = 0; r < h && !alphaChannel; ++r)
            for (int x = 0; x < w; ++x)
                if (data.u8(xorAt + r * xorStride + x * 4 + 3) != 0) {
                    alphaChannel = true;
                    break;
                }

    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    for (int r = 0; r < h; ++r) {
        const std::size_t row = xorAt + r * xorStride;
        const std::size_t maskRow = andAt + r * andStride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - r));
        for (int x = 0; x < w; ++x) {
            unsigned red = 0, green = 0, blue = 0, alpha = 255;
            if (bits <= 8) {
                unsigned index;
                if (bits == 1)
                    index = data.u8(row + x / 8) >> (7 - x % 8) & 1;
                else if (bits == 4)
                    index = x % 2 == 0 ? data.u8(row + x / 2) >> 4 : data.u8(row + x / 2) & 0x0F;
                else
                    index = data.u8(row + x);
                if (index >= paletteSize) return std::nullopt;
                const std::size_t entry = paletteAt + index * 4;
                blue = data.u8(entry);
                green = data.u8(entry + 1);
                red = data.u8(entry + 2);
            } else {
                const std::size_t at = row + x * (bits / 8);
                blue = data.u8(at);
                green = data.u8(at + 1);
                red = data.u8(at + 2);
                if (alphaChannel) alpha = data.u8(at + 3);
            }
            const bool masked = data.u8(maskRow + x / 8) >> (7 - x % 8) & 1;
            if (!alphaChannel && masked) {
                // A masked pixel with colour inverts the screen under it; Qt cannot do that,
                // so it is drawn black, which shows on the light backgrounds it is used over.
                if (red || green || blue)
                    red = green = blue = 0;
                else
                    alpha = 0;
            }
            line[x] = qRgba(
                static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue), static_cast<int>(alpha));
        }
    }
    return image;
}

std::optional<QImage> DecodeImage(const Bytes& data)
{
    if (data.has(0, 8) && data.view().substr(0, 8) == std::string_view(PngSignature, 8)) return DecodePng(data);
    return DecodeDib(data);
}

std::map<int, QCursor>& CursorTable()
{
    // Never destroyed: the cursors' pixmaps must not outlive the application object.
    static auto* table = new std::map<int, QCursor>;
    return *table;
}

} // namespace

void SetLastError(unsigned code) { lastError = code; }

unsigned GetLastError() { return lastError; }

std::optional<QCursor> ParseCursorFile(std::string_view bytes)
{
    const Bytes file(bytes);
    if (!file.has(0, 6)) return std::nullopt;
    const unsigned reserved = file.u16(0);
    const unsigned type = file.u16(2);
    const unsigned count = file.u16(4);
    if (reserved != 0 || type != 2 || count == 0 || !file.has(6, std::size_t{16} * count)) return std::nullopt;

    struct Entry {
        int width, height;
        unsigned hotX, hotY;
        std::uint32_t size, offset;
    };
    std::optional<Entry> best;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t{16} * i;
        Entry e{file.u8(at) ? static_cast<int>(file.u8(at)) : 256,
            file.u8(at + 1) ? static_cast<int>(file.u8(at + 1)) : 256, file.u16(at + 4), file.u16(at + 6),
            file.u32(at + 8), file.u32(at + 12)};
        if (e.size == 0 || !file.has(e.offset, e.size)) return std::nullopt;
        if (!best || e.width * e.height > best->width * best->height) best = e;
    }

    const std::optional<QImage> image = DecodeImage(Bytes(bytes.substr(best->offset, best->size)));
    if (!image) return std::nullopt;
    if (best->hotX >= static_cast<unsigned>(image->width()) || best->hotY >= static_cast<unsigned>(image->height()))
        return std::nullopt;
    return QCursor(QPixmap::fromImage(*image), static_cast<int>(best->hotX), static_cast<int>(best->hotY));
}

std::optional<QCursor> LoadCursorFromFile(const std::string& path)
{
    const FileBytes file = ReadRegularFile(path, MaxCursorFileSize);
    switch (file.result) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    case FileRead::TooLarge:
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    default: // a folder, a pipe or a device is no file to read
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    std::optional<QCursor> cursor = ParseCursorFile(file.bytes);
    if (!cursor) SetLastError(ERROR_INVALID_DATA);
    return cursor;
}

void SetScreenCursor(int number, const QCursor& cursor) { CursorTable()[number] = cursor; }

QCursor ScreenCursor(int number)
{
    const auto& table = CursorTable();
    const auto found = table.find(number);
    return found == table.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

} // namespace platform
