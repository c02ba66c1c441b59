#pragma once
// Coloured text that stays readable on the user's theme. A colour is designed for the light
// forms; on another base it becomes the nearest tone of the same hue that stands out enough.
#include <QColor>
#include <QPalette>

class QWidget;

namespace platform {

// The least contrast ratio of coloured text against its base colour; on a light base, dark text
// is kept or darkened up to it.
constexpr double MinimumTextContrast = 4.5;
// On a dark base, light text is kept or lightened up to more: styles paint tab pages and frames
// lighter than the window there (by a fifth in some), and light text loses what they gain.
constexpr double DarkBaseTextContrast = 7.0;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// `designed` itself when it stands out enough on `base`: MinimumTextContrast on a light base,
// DarkBaseTextContrast on a dark one (the least, where even white cannot give that). Otherwise
// the same hue and saturation, darker on a light base and lighter on a dark one, moved no further
// than needed. A base is dark when white stands out on it more than black (below about half-way
// in perceived lightness).
QColor ReadableColour(const QColor& designed, const QColor& base);

// Gives the widget's text role (WindowText for labels and frame titles, Text for edit boxes) the
// designed colour made readable on the matching base (Window, Base), in the active and inactive
// groups, now and after every later change of its palette. Disabled text keeps the theme's
// colour. A second call for the same role replaces the designed colour.
void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& designed);

} // namespace platform
