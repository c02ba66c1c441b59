#pragma once
// A recorded page picture: what a canvas drew, in printer pixels, replayed onto any painter, one
// to one on the printer page or stretched onto the preview.
#include "platform/PainterCanvas.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace platform {

// Fonts on the recording surface: S points are S * 300 / 72 pixels, whatever the device.
constexpr int MetafileFontResolution = 300;
int MetafileFontPixels(int points); // rounded to the nearest pixel: 42 for 10 points

class PageMetafile {
public:
    struct Op {
        enum Kind { Text, Line, Fill } kind = Text;
        QPointF at; // Text: the baseline's start; Line: from; Fill: top-left
        QPointF to; // Line: to; Fill: bottom-right
        QString text;
        QFont font;
        QColor color;
    };

    int width() const { return width_; }
    int height() const { return height_; }
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }

    void clear() { ops_.clear(); }
    const std::vector<Op>& ops() const { return ops_; }

    // One picture pixel to one device pixel, its top-left corner at (x, y).
    void draw(QPainter& painter, int x = 0, int y = 0) const;
    // Stretched so that (0, 0)-(width, height) covers the target.
    void stretchDraw(QPainter& painter, const QRect& target) const;

private:
    friend class PageMetafileCanvas;
    void play(QPainter& painter, bool cosmeticLines) const;
    std::vector<Op> ops_;
    int width_ = 0;
    int height_ = 0;
};

// The recording surface of one layout: replaces the picture's content with what it draws.
// Coordinates are printer pixels, the page rectangle (0, 0)-(width, height) of the picture;
// fonts measure at 300 pixels per inch.
class PageMetafileCanvas : public QtFontCanvas {
public:
    explicit PageMetafileCanvas(PageMetafile& picture);

    void setFontColor(Color color) override;
    void setPenColor(Color color) override;
    void setBrushColor(Color color) override;
    void textOut(int x, int y, const std::string& text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void fillRect(const Rect& rect) override;
    Rect clipRect() const override;

private:
    PageMetafile& picture_;
    QColor fontColor_ = Qt::black, penColor_ = Qt::black, brushColor_ = Qt::white;
    int penX_ = 0, penY_ = 0;
};

} // namespace platform
