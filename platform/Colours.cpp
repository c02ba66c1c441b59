#include "platform/Colours.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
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

// The tab widget whose page the widget sits on, through parents that paint no background of their
// own; null when there is none.
QTabWidget* TabPageOwner(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w != widget && w->autoFillBackground()) return nullptr;
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0) return tabs;
    }
    return nullptr;
}

// The colour the style paints a tab page in, for text of that group: of the points it paints, the
// one that gives text the least contrast (the lightest on a dark page, the darkest on a light one);
// invalid when it paints nothing there.
QColor PaintedTabPage(QTabWidget* tabs, QPalette::ColorGroup group)
{
    constexpr int Side = 64;
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.palette.setCurrentColorGroup(group);
    option.state |= QStyle::State_Active;
    if (group == QPalette::Inactive) option.state &= ~QStyle::State_Active;
    option.rect = QRect(0, 0, Side, Side);
    option.tabBarSize = QSize(0, 0);
    QImage picture(Side, Side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, tabs);
    }
    std::vector<QColor> painted;
    for (const int y : {Side / 4, Side / 2, Side * 3 / 4})
        for (const int x : {Side / 4, Side / 2, Side * 3 / 4})
            if (qAlpha(picture.pixel(x, y)) == 255) painted.emplace_back(picture.pixel(x, y));
    if (painted.empty()) return {};
    const QColor centre(picture.pixel(Side / 2, Side / 2));
    const bool dark = ContrastRatio(Qt::white, centre) > ContrastRatio(Qt::black, centre);
    return *std::max_element(painted.begin(), painted.end(), [dark](const QColor& a, const QColor& b) {
        return dark ? RelativeLuminance(a) < RelativeLuminance(b) : RelativeLuminance(a) > RelativeLuminance(b);
    });
}

// The same for every label of a page: painted once for a style, a palette and a group.
QColor TabPageColour(QTabWidget* tabs, QPalette::ColorGroup group)
{
    static std::map<std::tuple<const QStyle*, qint64, int>, QColor> painted;
    const auto key = std::tuple{tabs->style(), tabs->palette().cacheKey(), static_cast<int>(group)};
    if (const auto found = painted.find(key); found != painted.end()) return found->second;
    if (painted.size() > 64) painted.clear();
    return painted[key] = PaintedTabPage(tabs, group);
}

// What the text of that role is read on: the widget's base colour, but for a label on a tab page,
// the page as the style paints it (some styles paint it from the buttons' colour).
QColor Background(QWidget* widget, QPalette::ColorRole role, QPalette::ColorGroup group)
{
    const QColor base = widget->palette().color(group, BaseRoleOf(role));
    if (BaseRoleOf(role) != QPalette::Window || widget->autoFillBackground()) return base;
    if (QTabWidget* tabs = TabPageOwner(widget)) {
        const QColor page = TabPageColour(tabs, group);
        if (page.isValid()) return page;
    }
    return base;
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
        // Where the widget sits, and so what is behind it, is settled when it is polished to be shown.
        const auto type = event->type();
        if (watched == widget_ && !applying_
            && (type == QEvent::PaletteChange || type == QEvent::ParentChange || type == QEvent::StyleChange
                || type == QEvent::Polish))
            Apply();
        return false;
    }

private:
    void Apply()
    {
        const QScopedValueRollback guard(applying_, true);
        QPalette palette = widget_->palette();
        for (const auto& [role, designed] : designed_)
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, role, ReadableColour(designed, Background(widget_, role, group)));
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
