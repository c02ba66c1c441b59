// Coloured text on the user's theme: the contrast of two colours, the readable tone of a designed
// colour, a widget that follows its palette, and the coloured labels and boxes of the real forms
// on light, dark and high-contrast palettes, built under one and switched to another.
#include "platform/Colours.h"

#include "about/UnitAPropos.h"
#include "common/DataFiles.h"
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "preparation/UnitMonstre.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using platform::ContrastRatio;
using platform::DarkBaseTextContrast;
using platform::MinimumTextContrast;
using platform::ReadableColour;
using platform::SetTextColour;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// On the grounds used below, Green is the borderline colour: its contrast is 5.14 on white, where
// it is kept, and 4.47 on #efefef, where it has to be darkened. Red gives 4.00 on white and is
// moved even there.
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Purple(0x80, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);

// Gives the three colour groups the same window, button, base and text colours, so that a test can
// compare Active and Inactive with one theme. The constructor fills the remaining roles from the
// window colour, and the loop then sets the roles that the tests read.
QPalette Themed(QColor window, QColor base, QColor text)
{
    QPalette palette(window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    // These two calls must follow the loop, which also writes the Disabled group and would put the
    // plain text colour back over the grey. The distinct grey lets a test tell disabled text from
    // active text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    return palette;
}

// Taken from the running style, so its exact colours are not fixed here. The tests compare with
// this palette itself and rely only on its window being light enough to keep Blue unchanged.
QPalette Light() { return QApplication::style()->standardPalette(); }
QPalette Dark() { return Themed(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a), Qt::white); }
QPalette BlackContrast() { return Themed(Qt::black, Qt::black, Qt::white); }
// A dark scheme whose buttons are lighter than its windows, as a desktop's colour schemes have it:
// the style paints tab pages from the buttons' colour, not the window's.
QPalette DarkWithLighterButtons()
{
    // Window and button differ on purpose. A label on a tab page has #222020 as its palette's
    // window but is painted over something near #5e5c5b, where white reaches a contrast of only
    // about 6.7. A tone chosen from the window colour alone could be too dark there.
    QPalette palette = Themed(QColor(0x22, 0x20, 0x20), QColor(0x3d, 0x3d, 0x3d), Qt::white);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Button, QColor(0x5e, 0x5c, 0x5b));
    return palette;
}
QPalette WhiteContrast() { return Themed(Qt::white, Qt::white, Qt::black); }

// Edit boxes draw their Text role on Base; any other role falls through to Window. That is right
// for WindowText, the one other role listed in these tests, but a new role such as ButtonText
// would need a case of its own.
QPalette::ColorRole BaseOf(QPalette::ColorRole role)
{
    return role == QPalette::Text ? QPalette::Base : QPalette::Window;
}

// Switches the application's palette as a theme change does; the forms hear of it when the
// posted change is delivered.
void SwitchTheme(const QPalette& palette)
{
    QApplication::setPalette(palette);
    // The null receiver means the events of every object. The type filter delivers the palette
    // change and leaves other posted events in the queue. No event loop runs between the steps of
    // a test, so without this call the next checks could read the colours of the former theme.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

std::string Name(const QColor& c) { return c.name().toStdString(); }

} // namespace

TEST(Contrast, RatiosOfKnownPairs)
{
    // The expected values follow the WCAG ratio, (lighter luminance + 0.05) / (darker luminance +
    // 0.05). Black and white give 1.05 / 0.05 = 21, and pure red, of luminance 0.2126, gives 1.05
    // / 0.2626 = 4.00. They are rounded to two decimals, hence the tolerance of 0.01.
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {Blue, Qt::white, 8.59},
        {Red, Qt::white, 4.00},
        {Green, Qt::white, 5.14},
        {Purple, Qt::white, 9.42},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {Qt::white, QColor(0x35, 0x35, 0x35), 12.27},
        {Green, QColor(0xef, 0xef, 0xef), 4.47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.a) + " on " + Name(c.b));
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
        // The ratio must not depend on the order of its arguments: the checks further down pass
        // the text first in some calls and the background second, or a fixed black or white
        // against a background.
        EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01);
    }
}

TEST(ReadableColour, KeepsWhatStandsOutAndMovesTheRestJustFarEnough)
{
    enum Move { Kept, Darker, Lighter };
    // Inside this test these two names hide the palette functions Light() and Dark(); here they
    // are the contrasts to reach. A base counts as dark only when white stands out on it strongly
    // enough: #353535, where white gives 12.27, takes the higher aim, while #5a5a5a, where white
    // gives 6.9, takes the lower one.
    const double Light = MinimumTextContrast, Dark = DarkBaseTextContrast;
    const struct {
        QColor designed, base;
        Move move;
        double aim;
    } cases[] = {
        {Blue, Qt::white, Kept, Light},
        {Blue, QColor(0xef, 0xef, 0xef), Kept, Light},
        {Purple, QColor(0xef, 0xef, 0xef), Kept, Light},
        {Maroon, QColor(0xef, 0xef, 0xef), Kept, Light},
        {Green, Qt::white, Kept, Light},
        {Qt::white, QColor(0x35, 0x35, 0x35), Kept, Dark},
        {QColor(0xff, 0xff, 0x80), Qt::black, Kept, Dark},
        {Red, Qt::white, Darker, Light},
        {Red, QColor(0xef, 0xef, 0xef), Darker, Light},
        {Green, QColor(0xef, 0xef, 0xef), Darker, Light},
        {QColor(0xff, 0xff, 0x00), Qt::white, Darker, Light},
        // Middle greys: black stands out more than white on the first two.
        {Blue, QColor(0x80, 0x80, 0x80), Darker, Light},
        {Blue, QColor(0x77, 0x77, 0x77), Darker, Light},
        {Blue, QColor(0x5a, 0x5a, 0x5a), Lighter, Light}, // white gives 6.9
        {Blue, QColor(0x2a, 0x2a, 0x2a), Lighter, Dark},
        {Blue, QColor(0x35, 0x35, 0x35), Lighter, Dark},
        {Red, QColor(0x35, 0x35, 0x35), Lighter, Dark},
        {Purple, QColor(0x35, 0x35, 0x35), Lighter, Dark},
        {Green, QColor(0x35, 0x35, 0x35), Lighter, Dark},
        {Maroon, QColor(0x35, 0x35, 0x35), Lighter, Dark},
        {QColor(0xaa, 0xaa, 0xaa), QColor(0x35, 0x35, 0x35), Lighter, Dark}, // 5.3: enough on a light base only
        {Blue, Qt::black, Lighter, Dark},
        {Blue, QColor(0x00, 0x00, 0x80), Lighter, Dark},
        {Maroon, QColor(0x60, 0x60, 0x60), Lighter, Light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.designed) + " on " + Name(c.base));
        const QColor readable = ReadableColour(c.designed, c.base);
        EXPECT_GE(ContrastRatio(readable, c.base), c.aim) << Name(readable);
        // A colour that already reaches the aim must come back exactly as designed. The checks
        // after this block suppose that the lightness has moved, so these rows have to leave the
        // loop here.
        if (c.move == Kept) {
            EXPECT_EQ(readable, c.designed) << Name(readable);
            continue;
        }
        const QColor designed = c.designed.toHsl();
        const QColor tone = readable.toHsl();
        // A grey has no hue and Qt reports -1 for it, so the #aaaaaa row compares -1 with -1. The
        // call to fromHsl below accepts that value too.
        EXPECT_EQ(tone.hslHue(), designed.hslHue()) << Name(readable);
        // The small tolerance allows for rounding when a colour goes between RGB and HSL in
        // whole-number components.
        EXPECT_NEAR(tone.hslSaturation(), designed.hslSaturation(), 2) << Name(readable);
        if (c.move == Darker) {
            EXPECT_LT(tone.lightness(), designed.lightness()) << Name(readable);
        } else {
            EXPECT_GT(tone.lightness(), designed.lightness()) << Name(readable);
        }
        // One step back towards the designed colour no longer reaches the aim.
        const int back = tone.lightness() + (c.move == Darker ? 1 : -1);
        // Built from the designed hue and saturation rather than from those of the tone, so that
        // rounding in the returned colour does not disturb the comparison.
        const QColor nearer = QColor::fromHsl(designed.hslHue(), designed.hslSaturation(), back);
        EXPECT_LT(ContrastRatio(nearer, c.base), c.aim) << Name(readable) << " " << Name(nearer);
    }
}

TEST(SetTextColour, FollowsTheParentsPaletteInActiveAndInactiveText)
{
    // The window owns the three widgets and is never shown: palettes pass from parent to child
    // without that. The colours are set before the first theme, so the later values must come from
    // recalculation at each palette change.
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Dés de vie"), &window);
    auto* edit = new QLineEdit(&window);
    auto* plain = new QLabel(QStringLiteral("Climat"), &window);
    SetTextColour(label, QPalette::WindowText, Red);
    SetTextColour(edit, QPalette::Text, Blue);

    const struct {
        const char* name;
        QPalette palette;
    } themes[] = {{"light", Light()}, {"dark", Dark()}, {"black", BlackContrast()}, {"light again", Light()}};
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        window.setPalette(theme.palette);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // Both references are taken after the theme has been set. The expected tone is worked
            // out from the widget's own background, and the two checks on Window and Base tie that
            // background to the theme, so a widget left on an old palette cannot pass by agreeing
            // with itself.
            const QPalette& l = label->palette();
            const QPalette& e = edit->palette();
            EXPECT_EQ(l.color(group, QPalette::WindowText), ReadableColour(Red, l.color(group, QPalette::Window)));
            EXPECT_EQ(e.color(group, QPalette::Text), ReadableColour(Blue, e.color(group, QPalette::Base)));
            EXPECT_EQ(l.color(group, QPalette::Window), theme.palette.color(group, QPalette::Window));
            EXPECT_EQ(e.color(group, QPalette::Base), theme.palette.color(group, QPalette::Base));
        }
        // Disabled text looks like every other disabled text of the theme.
        EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText),
            theme.palette.color(QPalette::Disabled, QPalette::WindowText));
        // Only the coloured widgets: the others keep the theme's text.
        EXPECT_EQ(plain->palette().color(QPalette::WindowText), theme.palette.color(QPalette::WindowText));
        // The edit was coloured in its Text role only, so its WindowText role must still be the
        // theme's.
        EXPECT_EQ(edit->palette().color(QPalette::WindowText), theme.palette.color(QPalette::WindowText));
    }
}

TEST(SetTextColour, ASecondCallReplacesTheDesignedColour)
{
    QWidget window;
    window.setPalette(Light());
    auto* label = new QLabel(QStringLiteral("Nom"), &window);
    SetTextColour(label, QPalette::WindowText, Red);
    SetTextColour(label, QPalette::WindowText, Blue);
    // Blue stands out enough on the light window to be shown as designed, so an exact match also
    // proves that Red is gone.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Blue);
    window.setPalette(Dark());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ReadableColour(Blue, QColor(0x35, 0x35, 0x35)));
    // Going back to light shows that the second call replaced the remembered colour too: neither
    // Red nor the lightened blue of the dark theme may reappear.
    window.setPalette(Light());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Blue);
}

TEST(SetTextColour, ReadsTheWidgetsOwnBackground)
{
    // A panel that paints its own navy: the text is made readable on the navy, whatever the theme.
    QWidget window;
    window.setPalette(Light());
    auto* panel = new QWidget(&window);
    QPalette navy = panel->palette();
    // Only the panel departs from the theme, and the label inherits the navy from it. Blue on this
    // navy has a contrast of about 1.9 (0.122 / 0.066), while it would be kept on the light
    // window, so reading the theme's background instead of the panel's fails the check below.
    navy.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    panel->setPalette(navy);
    auto* label = new QLabel(QStringLiteral("Installation"), panel);
    SetTextColour(label, QPalette::WindowText, Blue);
    const QColor shown = label->palette().color(QPalette::WindowText);
    EXPECT_GE(ContrastRatio(shown, QColor(0x00, 0x00, 0x80)), MinimumTextContrast) << Name(shown);
}

namespace {

// One coloured text of a form: the widget, its text role and the colour it was designed in.
struct Coloured {
    // Not owned: the form owns its widgets, so a list of these entries must not be used after its
    // form is destroyed.
    QWidget* widget;
    QPalette::ColorRole role;
    QColor designed;
};

struct FormCase {
    const char* name;
    std::function<std::unique_ptr<platform::Form>()> make;
    // Receives the base class and casts it down without a check, so it must be given a form built
    // by the make function of the same entry.
    std::function<std::vector<Coloured>(platform::Form&)> coloured;
};

// The real forms on whatever theme the test sets; the preparation dialog reads its two tables.
class ThemedForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The palette and the program directory belong to the whole process. Both are saved before
        // anything is changed, so that TearDown can hand them back to the tests that follow.
        previousPalette_ = QApplication::palette();
        previousDirectory_ = ProgramDirectory();
        WriteBytes(dir_.file("Tresor.Dat"), "A\r\nB\r\n");
        WriteBytes(dir_.file("Magie.Dat"), "Potion\r\n");
        SetProgramDirectory(dir_.path());
    }
    void TearDown() override
    {
        SwitchTheme(previousPalette_);
        // Runs before the members are destroyed, so the program directory no longer names the
        // folder of dir_ when that object goes away.
        SetProgramDirectory(previousDirectory_);
    }

    static std::vector<FormCase> Forms()
    {
        return {
            {"TFormMonstre", [] { return std::make_unique<TFormMonstre>(); },
                [](platform::Form& f) {
                    auto& form = static_cast<TFormMonstre&>(f);
                    std::vector<Coloured> coloured;
                    // Spelling out std::pair in the first element gives the list its type; the
                    // other braces convert to it. With the group box and the nine particular
                    // fields, this form lists 3 x 2 + 1 + 9 x 2 = 25 coloured texts.
                    for (auto [i, colour] : {std::pair{6, Blue}, {8, Blue}, {11, Red}}) {
                        coloured.push_back({form.FieldLabels[i], QPalette::WindowText, colour});
                        coloured.push_back({form.FieldEdits[i], QPalette::Text, colour});
                    }
                    coloured.push_back({form.GroupBoxTresor, QPalette::WindowText, Purple});
                    for (int i = 0; i < 9; ++i) {
                        coloured.push_back({form.ParticularLabels[i], QPalette::WindowText, i < 2 ? Purple : Green});
                        coloured.push_back({form.ParticularEdits[i], QPalette::Text, i < 2 ? Purple : Green});
                    }
                    return coloured;
                }},
            {"TFormConfigMonstres", [] { return std::make_unique<TFormConfigMonstres>(); },
                [](platform::Form& f) {
                    auto& form = static_cast<TFormConfigMonstres&>(f);
                    return std::vector<Coloured>{{form.FieldLabels[0], QPalette::WindowText, Blue},
                        {form.Edit0, QPalette::Text, Blue}, {form.FieldLabels[12], QPalette::WindowText, Red},
                        {form.Edit12, QPalette::Text, Red}};
                }},
            {"TFormChoixMonstre", [] { return std::make_unique<TFormChoixMonstre>(); },
                [](platform::Form& f) {
                    auto& form = static_cast<TFormChoixMonstre&>(f);
                    // The numbers of label and edit differ here: the label at index 11 goes with
                    // Edit12, whereas the form above uses 12 for both.
                    return std::vector<Coloured>{
                        {form.FieldLabels[11], QPalette::WindowText, Red}, {form.Edit12, QPalette::Text, Red}};
                }},
            {"TFormAPropos", [] { return std::make_unique<TFormAPropos>(); },
                [](platform::Form& f) {
                    auto& form = static_cast<TFormAPropos&>(f);
                    return std::vector<Coloured>{{form.PanelTitre, QPalette::WindowText, Maroon},
                        {form.Label1, QPalette::WindowText, Green}, {form.Label2, QPalette::WindowText, Red}};
                }},
        };
    }

    // The colour painted most within the widget's place in a picture of the form, its page on top.
    static QColor PaintedBehind(platform::Form& form, QWidget* w)
    {
        // Climbs from the widget to the form and brings forward each tab page on the way, nested
        // ones included. Qt puts a page inside a stacked widget inside the QTabWidget, hence the
        // look at the grandparent. The widget must be a descendant of the form, or the climb would
        // run past the last parent.
        for (QWidget* page = w; page != &form; page = page->parentWidget())
            if (auto* tabs
                = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
        // The picture has to be taken after the pages are switched, since a widget on a hidden
        // page would not be in it. Positions in the form then serve directly as pixel positions,
        // which supposes one pixel per unit.
        const QImage picture = form.grab().toImage();
        const QRect place(w->mapTo(&form, QPoint(0, 0)), w->size());
        std::map<QRgb, int> seen;
        // QRect's bottom and right are the last row and column inside the rectangle, hence the
        // inclusive bounds: a top of 10 and a height of 20 give a bottom of 29.
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) ++seen[picture.pixel(x, y)];
        const auto most
            = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
        // Glyphs cover fewer pixels than the ground they stand on, so the commonest colour is the
        // background. The widget must have a visible area: with an empty place nothing is counted
        // and there is no entry to read.
        return QColor(most->first);
    }

    // Every label, frame title and edit box of the form whose text is not the theme's plain text
    // is one of the coloured texts listed; each of those is readable on its base colour and on
    // what the style paints behind it.
    static void ExpectReadable(platform::Form& form, const std::vector<Coloured>& coloured, const QPalette& theme)
    {
        // Shown before any colour is read, so that the style has been applied and the layout has
        // given the widgets their final places.
        form.show();
        std::set<std::pair<QWidget*, int>> listed;
        for (const Coloured& c : coloured) listed.insert({c.widget, c.role});
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const bool edit = qobject_cast<QLineEdit*>(w) != nullptr;
            if (!edit && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) continue;
            const QPalette::ColorRole role = edit ? QPalette::Text : QPalette::WindowText;
            // This pass catches a coloured text that was added to a form but not to its list. A
            // listed text that happens to have the theme's colour is no error here; the second
            // loop judges the listed ones.
            if (w->palette().color(QPalette::Active, role) != theme.color(QPalette::Active, role)) {
                EXPECT_TRUE(listed.count({w, role})) << w->objectName().toStdString() << " has a colour of its own";
            }
        }
        for (const Coloured& c : coloured) {
            SCOPED_TRACE(c.widget->objectName().toStdString() + " " + Name(c.designed));
            const QColor painted = PaintedBehind(form, c.widget);
            // Disabled text takes the theme's grey, which is not held to the minimum contrast.
            if (c.widget->isEnabled()) {
                const QColor shown = c.widget->palette().color(c.role);
                EXPECT_GE(ContrastRatio(shown, painted), MinimumTextContrast) << Name(shown) << " on " << Name(painted);
            }
            // A label on a tab page is read on the page as the style paints it, the rest on their
            // base colour.
            bool onPage = false;
            for (QWidget* w = c.widget->parentWidget(); w && w != &form; w = w->parentWidget())
                onPage = onPage || qobject_cast<QTabWidget*>(w) != nullptr;
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor shown = c.widget->palette().color(group, c.role);
                const QColor base = c.widget->palette().color(group, BaseOf(c.role));
                // Colouring a text must leave the background role as the theme has it.
                EXPECT_EQ(base, theme.color(group, BaseOf(c.role)));
                // An edit box paints its own base even on a tab page, so only WindowText is
                // measured against the painted page.
                const QColor behind = onPage && c.role == QPalette::WindowText ? painted : base;
                // A ground is light when black stands out on it at least as much as white. On
                // #808080 black gives about 5.3 and white 3.9, so text is darkened there; on
                // #5a5a5a white wins with 6.9 against 3.0 and text is lightened.
                const bool light = ContrastRatio(Qt::black, behind) >= ContrastRatio(Qt::white, behind);
                // The higher aim applies only where white itself can reach it; on a middling dark
                // ground it would be out of reach for any colour, so the minimum is asked instead.
                const double aim = !light && ContrastRatio(Qt::white, behind) >= DarkBaseTextContrast
                    ? DarkBaseTextContrast
                    : MinimumTextContrast;
                EXPECT_GE(ContrastRatio(shown, behind), aim - 0.05) << Name(shown) << " on " << Name(behind);
                const QColor designed = c.designed.toHsl(), tone = shown.toHsl();
                // The slack of 0.05 above does not apply to this choice: a designed colour that
                // reaches the full aim must be shown untouched, and one that falls short must keep
                // its hue and move away from the ground.
                if (ContrastRatio(c.designed, behind) >= aim) {
                    EXPECT_EQ(shown, c.designed) << Name(shown);
                } else {
                    EXPECT_EQ(tone.hslHue(), designed.hslHue()) << Name(shown);
                    if (light) {
                        EXPECT_LT(tone.lightness(), designed.lightness()) << Name(shown);
                    } else {
                        EXPECT_GT(tone.lightness(), designed.lightness()) << Name(shown);
                    }
                }
            }
        }
        form.hide();
    }

    // Returns plain colours in a fixed order, Active then Inactive for each entry, so that lists
    // taken from two different forms of the same kind, or from one form at two moments, can be
    // compared position by position.
    static std::vector<QColor> Shown(const std::vector<Coloured>& coloured)
    {
        std::vector<QColor> shown;
        for (const Coloured& c : coloured)
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                shown.push_back(c.widget->palette().color(group, c.role));
        return shown;
    }

    struct Theme {
        const char* name;
        QPalette palette;
    };
    // The order matters to the switching test: it goes from light to dark, from dark back to white
    // and to dark again, so both directions are crossed on one living form.
    static std::vector<Theme> Themes()
    {
        return {{"light", Light()}, {"dark", Dark()}, {"black", BlackContrast()}, {"white", WhiteContrast()},
            {"dark with lighter buttons", DarkWithLighterButtons()}};
    }

    ScriptedDialogs dialogs_;
    TempDir dir_;
    QPalette previousPalette_;
    std::string previousDirectory_;
};

} // namespace

TEST_F(ThemedForms, ColouredTextsAreReadableOnEachTheme)
{
    for (const Theme& theme : Themes()) {
        // The theme is in place before the form is built, and the form is destroyed before the
        // next one, so this test covers only the colours chosen at construction.
        SwitchTheme(theme.palette);
        for (const FormCase& f : Forms()) {
            SCOPED_TRACE(std::string(f.name) + " built on " + theme.name);
            auto form = f.make();
            ExpectReadable(*form, f.coloured(*form), theme.palette);
        }
    }
}

TEST_F(ThemedForms, ABuiltFormFollowsEachThemeSwitch)
{
    for (const FormCase& f : Forms()) {
        SwitchTheme(Light());
        auto form = f.make();
        const std::vector<Coloured> coloured = f.coloured(*form);
        // Kept as the reference for the last check, after the form has been through all the
        // themes.
        const std::vector<QColor> onLight = Shown(coloured);
        for (const Theme& theme : Themes()) {
            SCOPED_TRACE(std::string(f.name) + " switched to " + theme.name);
            SwitchTheme(theme.palette);
            ExpectReadable(*form, coloured, theme.palette);
            // The same colours as a form built on that theme, once it is ready to be shown.
            auto fresh = f.make();
            fresh->ensurePolished();
            // The two forms have different widgets, so their colours are compared, not their
            // lists. A switched form must end exactly where a new one starts.
            EXPECT_EQ(Shown(coloured), Shown(f.coloured(*fresh)));
        }
        SwitchTheme(Light());
        // After five switches, the colours must be exactly the first ones; a tone derived from the
        // one shown before would have drifted.
        EXPECT_EQ(Shown(coloured), onLight) << f.name;
    }
}
