#pragma once
// The canvas over a QPainter (a widget's paint event, an image, a printer page).
#include "platform/Canvas.h"
#include "platform/TextMeasures.h"

#include <QFont>
#include <QPainter>
#include <cstdint>
#include <optional>

namespace platform {

// The font and its measures, shared by the Qt canvases so that they measure alike. Measures come
// from TextMeasures(): a font change costs a look-up, and a text measured before is not shaped
// again.
class QtFontCanvas : public Canvas {
public:
    void setFontName(const std::string& name) override;
    void setFontSize(int points) override;
    void setFontStyle(unsigned style) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;

protected:
    // device: whose pixels the measures are in; null for the screen's. pagePixels: fonts sized
    // in pixels at 300 per inch, unhinted (the recorded page).
    explicit QtFontCanvas(QPaintDevice* device, bool pagePixels = false);
    FontMeasures& measures();

private:
    QPaintDevice* device_;
    FontKey key_;
    FontMeasures* cached_ = nullptr; // in TextMeasures(), while its generation is cachedGeneration_
    std::uint64_t cachedGeneration_ = 0;
    std::optional<FontMeasures> own_; // when the cache keeps nothing
};

class PainterCanvas : public QtFontCanvas {
public:
    // clip: the region that needs painting, in the painter's coordinates.
    PainterCanvas(QPainter& painter, Rect clip);

    void setFontColor(Color color) override;
    void setPenColor(Color color) override;
    void setBrushColor(Color color) override;
    void textOut(int x, int y, const std::string& text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void fillRect(const Rect& rect) override;
    Rect clipRect() const override { return clip_; }

private:
    QPainter& painter_;
    Rect clip_;
    QColor fontColor_ = Qt::black, penColor_ = Qt::black, brushColor_ = Qt::white;
    int penX_ = 0, penY_ = 0;
};

// A canvas that only measures, over a widget's or the screen's font metrics (for layout passes
// outside a paint event). Drawing calls do nothing.
class MeasuringCanvas : public QtFontCanvas {
public:
    MeasuringCanvas()
        : QtFontCanvas(nullptr)
    {
    }
    void setFontColor(Color) override { }
    void setPenColor(Color) override { }
    void setBrushColor(Color) override { }
    void textOut(int, int, const std::string&) override { }
    void moveTo(int, int) override { }
    void lineTo(int, int) override { }
    void fillRect(const Rect&) override { }
    Rect clipRect() const override { return {}; }
};

// Same font mapping for both: name, point size, style bits.
QFont MakeFont(const std::string& name, int points, unsigned style);

} // namespace platform
