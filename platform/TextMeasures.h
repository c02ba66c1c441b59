#pragma once
// The measures of texts on the Qt canvases, kept per font and text: a layout pass measures the
// same labels, words and numbers again and again, and each measure is a full shaping of the text.
// One cache for the whole program, used from the GUI thread only; its memory is bounded.
#include <QFont>
#include <QFontMetricsF>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class QPaintDevice;

namespace platform {

// What decides a font's measures on a canvas.
struct FontKey {
    std::string name;
    int points = 10; // at least 1
    unsigned style = 0; // FontStyle bits
    // Pixels per inch of the device measured on; negative for the screen's default, whose
    // resolution is the magnitude, so that no device shares those measures.
    int resolution = 0;
    // Sized in pixels at 300 per inch and unhinted, for the recorded page.
    bool pagePixels = false;

    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const;
};

// The resolution a canvas over that device measures in, as FontKey::resolution wants it.
int MeasuringResolution(const QPaintDevice* device);

// The font, its metrics (made once) and the widths of the texts measured in it.
struct FontMeasures {
    FontMeasures(const FontKey& key, const QPaintDevice* device);

    QFont font;
    QFontMetricsF metrics;
    // Whole pixels, rounded up: the glyphs' ink stays inside the box that was measured.
    int ascent = 0;
    int height = 0;
    std::unordered_map<std::string, int> widths;
};

class TextMeasureCache {
public:
    // Enough for every label and word of a sheet and a few thousand titles: about 2 MB.
    static constexpr std::size_t DefaultBudget = 2u << 20;
    // What a text is charged: its bytes and about what a node of the table costs.
    static constexpr std::size_t TextOverhead = 96;
    // More fonts than the program uses; past them the fonts start again from none.
    static constexpr std::size_t MaxFonts = 64;

    // The font's measures, made when first asked for. The reference holds until generation()
    // changes.
    FontMeasures& font(const FontKey& key, const QPaintDevice* device);
    // The text's width in that font, from the cache when it was measured before. When a new
    // text would pass the budget, every text is forgotten first.
    int width(FontMeasures& font, const std::string& text);

    // A budget of 0 keeps nothing: every font and text is measured afresh.
    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t bytes);
    std::size_t bytes() const { return bytes_; } // what the texts held are charged
    std::size_t texts() const { return texts_; }
    std::size_t fonts() const { return fonts_.size(); }
    std::uint64_t generation() const { return generation_; }
    void clear(); // every font and text

private:
    void clearTexts();
    std::unordered_map<FontKey, FontMeasures, FontKeyHash> fonts_;
    std::size_t budget_ = DefaultBudget;
    std::size_t bytes_ = 0;
    std::size_t texts_ = 0;
    std::uint64_t generation_ = 0;
};

TextMeasureCache& TextMeasures();

// The measure itself, without any cache.
int MeasureTextWidth(const QFontMetricsF& metrics, const std::string& text);

} // namespace platform
