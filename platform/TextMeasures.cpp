#include "platform/TextMeasures.h"

#include "platform/PageMetafile.h"
#include "platform/PainterCanvas.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

QFont FontOf(const FontKey& key)
{
    QFont font = MakeFont(key.name, key.points, key.style);
    if (key.pagePixels) {
        // Pixel-sized fonts keep their size on every device the page is played on, scaled or
        // not; without hinting, advances are the font's own on the printer and the screen alike.
        font.setPixelSize(MetafileFontPixels(key.points));
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    return font;
}

QFontMetricsF MetricsOf(const QFont& font, const QPaintDevice* device)
{
    // The device decides the pixels: a printer measures in its own resolution, a widget in the
    // screen's.
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// Fonts outlive nothing of Qt's: they go when the application does.
bool g_forgetRegistered = false;

void ForgetAll()
{
    g_forgetRegistered = false;
    TextMeasures().clear();
}

} // namespace

std::size_t FontKeyHash::operator()(const FontKey& key) const
{
    std::size_t h = std::hash<std::string>()(key.name);
    for (std::size_t part : {static_cast<std::size_t>(key.points), static_cast<std::size_t>(key.style),
             static_cast<std::size_t>(key.resolution), static_cast<std::size_t>(key.pagePixels)})
        h = h * 1000003u ^ part;
    return h;
}

int MeasuringResolution(const QPaintDevice* device)
{
    if (device) return device->logicalDpiY();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? -std::max(1, static_cast<int>(std::lround(screen->logicalDotsPerInchY()))) : -1;
}

FontMeasures::FontMeasures(const FontKey& key, const QPaintDevice* device)
    : font(FontOf(key))
    , metrics(MetricsOf(font, device))
    , ascent(static_cast<int>(std::ceil(metrics.ascent())))
    , height(ascent + static_cast<int>(std::ceil(metrics.descent())))
{
}

int MeasureTextWidth(const QFontMetricsF& metrics, const std::string& text)
{
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQ(text))));
}

FontMeasures& TextMeasureCache::font(const FontKey& key, const QPaintDevice* device)
{
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (fonts_.size() >= MaxFonts) clear();
    if (!g_forgetRegistered) {
        qAddPostRoutine(ForgetAll);
        g_forgetRegistered = true;
    }
    return fonts_.try_emplace(key, key, device).first->second;
}

int TextMeasureCache::width(FontMeasures& font, const std::string& text)
{
    auto it = font.widths.find(text);
    if (it != font.widths.end()) return it->second;
    const int measured = MeasureTextWidth(font.metrics, text);
    const std::size_t cost = TextOverhead + text.size();
    if (cost > budget_) return measured;
    if (bytes_ + cost > budget_) clearTexts();
    font.widths.emplace(text, measured);
    bytes_ += cost;
    ++texts_;
    return measured;
}

void TextMeasureCache::setBudget(std::size_t bytes)
{
    budget_ = bytes;
    clear();
}

void TextMeasureCache::clearTexts()
{
    // A fresh table, not a cleared one: clear() keeps the buckets of the largest it ever was.
    for (auto& [key, font] : fonts_) std::unordered_map<std::string, int>().swap(font.widths);
    bytes_ = 0;
    texts_ = 0;
}

void TextMeasureCache::clear()
{
    fonts_.clear();
    bytes_ = 0;
    texts_ = 0;
    ++generation_;
}

TextMeasureCache& TextMeasures()
{
    static TextMeasureCache cache;
    return cache;
}

} // namespace platform
