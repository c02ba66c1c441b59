// The text measures kept per font and text for the Qt canvases: each font measures as a font made
// for the occasion would, on every canvas and whatever the order of the changes, and the memory
// kept stays within its budget.
#include "platform/PageMetafile.h"
#include "platform/PainterCanvas.h"
#include "platform/TextMeasures.h"
#include "tests/support/MeasureBudget.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using testing_support::MeasureBudget;

namespace {

QImage Page(int dpi)
{
    QImage image(10, 10, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

struct FontCase {
    const char* name;
    int points;
    unsigned style;
};

int Width(const QFontMetricsF& metrics, const std::string& text)
{
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromLatin1(text))));
}

int Height(const QFontMetricsF& metrics)
{
    return static_cast<int>(std::ceil(metrics.ascent())) + static_cast<int>(std::ceil(metrics.descent()));
}

// A canvas of each kind, and the metrics a font made afresh for it has.
class Surfaces {
public:
    struct Surface {
        const char* what;
        Canvas* canvas;
        std::function<QFontMetricsF(const FontCase&)> metrics;
    };

    Surfaces()
    {
        all = {
            {"screen measuring", &measuring_,
                [](const FontCase& f) { return QFontMetricsF(MakeFont(f.name, f.points, f.style)); }},
            {"image at 96 dpi", &at96_,
                [this](const FontCase& f) { return QFontMetricsF(MakeFont(f.name, f.points, f.style), &image96_); }},
            {"image at 600 dpi", &at600_,
                [this](const FontCase& f) { return QFontMetricsF(MakeFont(f.name, f.points, f.style), &image600_); }},
            {"recorded page", &recorded_,
                [this](const FontCase& f) {
                    QFont font = MakeFont(f.name, f.points, f.style);
                    font.setPixelSize(MetafileFontPixels(f.points));
                    font.setHintingPreference(QFont::PreferNoHinting);
                    return QFontMetricsF(font, &image300_);
                }},
        };
    }

    std::vector<Surface> all;

private:
    QImage image96_ = Page(96), image300_ = Page(300), image600_ = Page(600);
    QPainter painter96_{&image96_}, painter600_{&image600_};
    MeasuringCanvas measuring_;
    PainterCanvas at96_{painter96_, {0, 0, 10, 10}};
    PainterCanvas at600_{painter600_, {0, 0, 10, 10}};
    PageMetafile picture_;
    PageMetafileCanvas recorded_{picture_};
};

const std::string Text = "Gob\xE9"
                         "lin arm\xE9";

TEST(TextMeasures, AFontChangeBetweenTwoMeasuresOfOneTextMeasuresInTheNewFont)
{
    // Each step changes one setting of the one before, and only that one is set; the canvases
    // take turns, so that each reads what the others left in the cache.
    const FontCase steps[] = {
        {"Arial", 10, 0},
        {"Times New Roman", 10, 0},
        {"Times New Roman", 10, fsBold},
        {"Times New Roman", 14, fsBold},
        {"Times New Roman", 14, fsItalic},
        {"Arial", 14, fsItalic},
        {"Arial", 12, fsItalic},
        {"Arial", 12, fsBold},
        {"Arial", 10, fsBold},
        {"Arial", 10, 0},
        {"Times New Roman", 10, 0},
    };
    for (std::size_t budget : {TextMeasureCache::DefaultBudget, std::size_t{0}}) {
        MeasureBudget scope(budget);
        Surfaces surfaces;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const FontCase& f = steps[i];
            for (auto& s : surfaces.all) {
                SCOPED_TRACE(::testing::Message()
                    << "budget " << budget << ", " << s.what << ", " << f.name << " " << f.points << " " << f.style);
                if (i > 0 && f.name != std::string(steps[i - 1].name)) s.canvas->setFontName(f.name);
                if (i > 0 && f.points != steps[i - 1].points) s.canvas->setFontSize(f.points);
                if (i > 0 && f.style != steps[i - 1].style) s.canvas->setFontStyle(f.style);
                const QFontMetricsF metrics = s.metrics(f);
                if (i > 0) {
                    ASSERT_NE(Width(metrics, Text), Width(s.metrics(steps[i - 1]), Text)) << "steps alike";
                }
                for (int twice = 0; twice < 2; ++twice) {
                    EXPECT_EQ(s.canvas->textWidth(Text), Width(metrics, Text));
                    EXPECT_EQ(s.canvas->textHeight(Text), Height(metrics));
                }
            }
        }
        if (budget == 0) {
            EXPECT_EQ(TextMeasures().fonts(), 0u);
            EXPECT_EQ(TextMeasures().texts(), 0u);
        } else {
            EXPECT_GT(TextMeasures().texts(), 0u);
        }
    }
}

TEST(TextMeasures, KeepNoMoreTextsThanTheirBudget)
{
    constexpr std::size_t most = 20;
    const std::size_t budget = most * (TextMeasureCache::TextOverhead + 10);
    MeasureBudget scope(budget);
    MeasuringCanvas canvas;
    canvas.setFontName("Times New Roman");
    const QFontMetricsF metrics(MakeFont("Times New Roman", 10, 0));
    std::size_t held = 0;
    for (int i = 0; i < 500; ++i) {
        const std::string text = "Orque " + std::to_string(i); // 7 to 9 bytes
        SCOPED_TRACE(text);
        for (int twice = 0; twice < 2; ++twice) ASSERT_EQ(canvas.textWidth(text), Width(metrics, text));
        ASSERT_LE(TextMeasures().bytes(), budget);
        ASSERT_LE(TextMeasures().texts(), most);
        held = std::max(held, TextMeasures().texts());
    }
    EXPECT_EQ(held, most) << "the budget was not used";
    // A text that costs more than the whole budget is measured, not kept.
    const std::string huge(budget, 'm');
    const std::size_t before = TextMeasures().texts();
    EXPECT_EQ(canvas.textWidth(huge), Width(metrics, huge));
    EXPECT_EQ(TextMeasures().texts(), before);
    EXPECT_LE(TextMeasures().bytes(), budget);
}

TEST(TextMeasures, KeepNoMoreFontsThanTheirLimitAndCanvasesMeasureOnAfterward)
{
    MeasureBudget scope(TextMeasureCache::DefaultBudget);
    MeasuringCanvas held;
    held.setFontName("Times New Roman");
    held.setFontSize(9);
    const QFontMetricsF metrics(MakeFont("Times New Roman", 9, 0));
    ASSERT_EQ(held.textWidth(Text), Width(metrics, Text));
    // Another canvas goes through more sizes than the cache keeps fonts: it starts again from
    // none, the font the first canvas was measuring in included.
    MeasuringCanvas other;
    for (int points = 1; points <= static_cast<int>(2 * TextMeasureCache::MaxFonts); ++points) {
        other.setFontSize(points);
        ASSERT_EQ(other.textWidth(Text), Width(QFontMetricsF(MakeFont("Arial", points, 0)), Text));
        ASSERT_LE(TextMeasures().fonts(), TextMeasureCache::MaxFonts);
    }
    EXPECT_EQ(held.textWidth(Text), Width(metrics, Text));
    EXPECT_EQ(held.textHeight(Text), Height(metrics));
}

} // namespace
