#pragma once
// A drawing surface: current font, pen and brush, integer device coordinates, y downward.
// Texts are Windows-1252 bytes.
#include <cstdint>
#include <string>

namespace platform {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

using Color = std::uint32_t; // 0xRRGGBB
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clRed = 0xFF0000;
// The red of titles on paper white: the hue of clRed, dark enough to read at 4.5:1 (5.7:1).
constexpr Color clTitleRed = 0xD00000;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool intersectsRows(int top_, int bottom_) const { return top_ < bottom && bottom_ > top; }
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setFontName(const std::string& name) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setFontStyle(unsigned style) = 0; // FontStyle bits
    virtual void setFontColor(Color color) = 0;
    virtual void setPenColor(Color color) = 0;
    virtual void setBrushColor(Color color) = 0;

    virtual int textWidth(const std::string& text) = 0;
    virtual int textHeight(const std::string& text) = 0;
    // Top-left corner of the text at (x, y), in the font colour, background not painted.
    virtual void textOut(int x, int y, const std::string& text) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0; // with the pen, from the current position
    virtual void fillRect(const Rect& rect) = 0; // with the brush
    // The part of the surface that needs drawing.
    virtual Rect clipRect() const = 0;
};

} // namespace platform
