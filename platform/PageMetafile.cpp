/*
 * Records drawing calls as a list of text, line and fill operations and replays that list onto a
 * QPainter. The canvas appends to the picture it was given, storing the font, colour and positions
 * in force at the call, so later setter calls leave earlier operations alone. Both drawing methods
 * end in play(), one after a translation, the other after clipping and scaling. Fonts are measured
 * on a fixed 300 pixels per inch device, not on the painter's.
 */
#include "platform/PageMetafile.h"

#include "platform/Text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace platform {

namespace {

QColor ToQColor(Color color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

// A device of 300 pixels per inch that only measures.
class FontResolutionDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return MetafileFontResolution;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this one as fixed point, so a ratio of 1 is the scale factor itself.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }
};

QPaintDevice* FontResolution()
{
    static FontResolutionDevice device;
    return &device;
}

} // namespace

int MetafileFontPixels(int points)
{
    // Zero and negative sizes count as 1 point, which gives 4 pixels (4.17 rounded); 12 points
    // give 50.
    if (points < 1) points = 1;
    return static_cast<int>(std::lround(points * static_cast<double>(MetafileFontResolution) / 72.0));
}

// cosmeticLines: lines one device pixel wide, for a picture drawn smaller than its pixels, where
// a line one picture pixel wide would fall between the device's.
void PageMetafile::play(QPainter& painter, bool cosmeticLines) const
{
    // Recording order is painting order: a later fill covers earlier text. The painter's font and
    // pen are left changed, so callers wrap this in save() and restore().
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Op::Text:
            painter.setFont(op.font);
            painter.setPen(op.color);
            painter.drawText(op.at, op.text);
            break;
        case Op::Line: {
            QPen pen(op.color);
            pen.setWidth(1);
            pen.setCosmetic(cosmeticLines);
            painter.setPen(pen);
            painter.drawLine(op.at, op.to);
            break;
        }
        case Op::Fill:
            painter.fillRect(QRectF(op.at, op.to), op.color);
            break;
        }
    }
}

void PageMetafile::draw(QPainter& painter, int x, int y) const
{
    painter.save();
    painter.translate(x, y);
    play(painter, false);
    painter.restore();
}

void PageMetafile::stretchDraw(QPainter& painter, const QRect& target) const
{
    // Also keeps the divisions below from dividing by a zero page size.
    if (width_ <= 0 || height_ <= 0 || target.isEmpty()) return;
    painter.save();
    // Like paper: what runs past the page's edge is not seen.
    painter.setClipRect(target, Qt::IntersectClip);
    // Clip and translation come before the scale because the target is in the painter's unscaled
    // coordinates.
    painter.translate(target.topLeft());
    const double sx = static_cast<double>(target.width()) / width_;
    const double sy = static_cast<double>(target.height()) / height_;
    painter.scale(sx, sy);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Shrinking on either axis is enough: a 2000 pixel wide page on a 500 pixel target has sx
    // 0.25, so its lines stay one device pixel wide.
    play(painter, sx < 1 || sy < 1);
    painter.restore();
}

PageMetafileCanvas::PageMetafileCanvas(PageMetafile& picture)
    : QtFontCanvas(FontResolution(), true)
    , picture_(picture)
{
    // Only the operations go; the picture keeps its width and height.
    picture_.clear();
}

void PageMetafileCanvas::setFontColor(Color color) { fontColor_ = ToQColor(color); }

void PageMetafileCanvas::setPenColor(Color color) { penColor_ = ToQColor(color); }

void PageMetafileCanvas::setBrushColor(Color color) { brushColor_ = ToQColor(color); }

void PageMetafileCanvas::textOut(int x, int y, const std::string& text)
{
    PageMetafile::Op op;
    op.kind = PageMetafile::Op::Text;
    const FontMeasures& measured = measures();
    // Callers give the top of the text, drawText() wants the baseline: y 100 with an ascent of 38
    // is stored as 138.
    op.at = QPointF(x, y + measured.ascent);
    op.text = ToQ(text);
    op.font = measured.font;
    op.color = fontColor_;
    picture_.ops_.push_back(std::move(op));
}

void PageMetafileCanvas::moveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void PageMetafileCanvas::lineTo(int x, int y)
{
    PageMetafile::Op op;
    op.kind = PageMetafile::Op::Line;
    op.at = QPointF(penX_, penY_);
    op.to = QPointF(x, y);
    op.color = penColor_;
    picture_.ops_.push_back(std::move(op));
    // The end becomes the next start, so successive calls trace a connected path.
    penX_ = x;
    penY_ = y;
}

void PageMetafileCanvas::fillRect(const Rect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    PageMetafile::Op op;
    op.kind = PageMetafile::Op::Fill;
    op.at = QPointF(rect.left, rect.top);
    op.to = QPointF(rect.right, rect.bottom);
    op.color = brushColor_;
    picture_.ops_.push_back(std::move(op));
}

// Read from the picture at the call, so a size set after construction counts.
Rect PageMetafileCanvas::clipRect() const { return {0, 0, picture_.width(), picture_.height()}; }

} // namespace platform
