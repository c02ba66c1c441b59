#pragma once
// A canvas with fixed metrics for tests: every character of a font of S points at R pixels per
// inch is (S * R / 72) / 2 pixels wide (+1 when bold) and S * R / 72 pixels high, so layouts can
// be asserted to the pixel. It records what is drawn.
#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace platform {

class FixedMetricsCanvas : public Canvas {
public:
    struct Op {
        enum Kind { Text, Line, Fill } kind;
        int x = 0, y = 0, x2 = 0, y2 = 0; // Text: at (x, y); Line: (x, y)-(x2, y2); Fill: rect
        std::string text;
        std::string fontName;
        int fontSize = 0;
        unsigned fontStyle = 0;
        Color color = 0; // font colour for Text, pen for Line, brush for Fill
    };

    explicit FixedMetricsCanvas(int pixelsPerInch = 96, Rect clip = {0, 0, 100000, 100000000});

    void setFontName(const std::string& name) override { fontName_ = name; }
    void setFontSize(int points) override { fontSize_ = points; }
    void setFontStyle(unsigned style) override { fontStyle_ = style; }
    void setFontColor(Color color) override { fontColor_ = color; }
    void setPenColor(Color color) override { penColor_ = color; }
    void setBrushColor(Color color) override { brushColor_ = color; }

    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;
    void textOut(int x, int y, const std::string& text) override;
    void moveTo(int x, int y) override
    {
        penX_ = x;
        penY_ = y;
    }
    void lineTo(int x, int y) override;
    void fillRect(const Rect& rect) override;
    Rect clipRect() const override { return clip_; }

    void setClipRect(const Rect& clip) { clip_ = clip; }
    int charWidth() const;
    int fontPixels() const;

    std::vector<Op> ops;

private:
    int ppi_;
    Rect clip_;
    std::string fontName_ = "Arial";
    int fontSize_ = 10;
    unsigned fontStyle_ = 0;
    Color fontColor_ = clBlack, penColor_ = clBlack, brushColor_ = clWhite;
    int penX_ = 0, penY_ = 0;
};

} // namespace platform
