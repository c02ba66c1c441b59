#include "platform/Colours.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QPalette::ColorRole BaseRoleOf(QPalette::ColorRole text)
{
    switch (text) {
    case QPalette::Text:
        return QPalette::Base;
    case QPalette::ButtonText:
        return QPalette::Button;
    case QPalette::HighlightedText:
        return QPalette::Highlight;
    case QPalette::ToolTipText:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

// Lives on the coloured widget: keeps the designed colours and works them out again whenever the
// widget's palette changes (its own, its parent's, the application's or the style's).
class TextColours final : public QObject {
public:
    explicit TextColours(QWidget* widget)
        : QObject(widget)
        , widget_(widget)
    {
        widget->installEventFilter(this);
    }

    static TextColours* Of(QWidget* widget)
    {
        for (QObject* child : widget->children())
            if (auto* colours = dynamic_cast<TextColours*>(child)) return colours;
        return new TextColours(widget);
    }

    void Set(QPalette::ColorRole role, const QColor& designed)
    {
        auto same = std::find_if(designed_.begin(), designed_.end(), [role](const auto& d) { return d.first == role; });
        if (same != designed_.end())
            same->second = designed;
        else
            designed_.emplace_back(role, designed);
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application palette change reaches a child as PaletteChange, once its palette is resolved.
        if (watched == widget_ && event->type() == QEvent::PaletteChange && !applying_) Apply();
        return false;
    }

private:
    void Apply()
    {
        const QScopedValueRollback guard(applying_, true);
        QPalette palette = widget_->palette();
        for (const auto& [role, designed] : designed_)
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, role, ReadableColour(designed, palette.color(group, BaseRoleOf(role))));
        widget_->setPalette(palette);
    }

    QWidget* widget_;
    std::vector<std::pair<QPalette::ColorRole, QColor>> designed_;
    bool applying_ = false;
};

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColour(const QColor& designed, const QColor& base)
{
    if (!designed.isValid() || !base.isValid()) return designed;
    // Towards the end that stands out more on this base, which gives at least 4.58:1 even on a
    // middle grey.
    const bool darkBase = ContrastRatio(Qt::white, base) > ContrastRatio(Qt::black, base);
    const QColor end = darkBase ? QColor(Qt::white) : QColor(Qt::black);
    // Where even white stays under the dark base's aim, the least contrast keeps some hue.
    double aim = darkBase ? DarkBaseTextContrast : MinimumTextContrast;
    if (ContrastRatio(end, base) < aim) aim = MinimumTextContrast;
    if (ContrastRatio(designed, base) >= aim) return designed;
    const QColor hsl = designed.toHsl();
    const int step = darkBase ? 1 : -1;
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor tone = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, designed.alpha()).toRgb();
        if (ContrastRatio(tone, base) >= aim) return tone;
    }
    return end;
}

void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& designed)
{
    TextColours::Of(widget)->Set(role, designed);
}

} // namespace platform
