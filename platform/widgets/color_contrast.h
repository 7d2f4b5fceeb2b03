// Contrast between colours as the Web Content Accessibility Guidelines measure it, and a
// text colour that reads on a background a program fixes, whatever the palette.
#pragma once

#include <QColor>
#include <QPalette>

// WCAG 2's minimum for normal text.
constexpr double MinimumTextContrast = 4.5;

// From 1 (the same luminance) to 21 (black on white). A translucent colour is measured as
// it shows over the background: styles give shadows a black of a few percent, which
// draws as a tint, not as black.
double ContrastRatio(const QColor& color, const QColor& background);

// The palette's text colour of the group if it reads on background; else the palette
// colour of that group that reads best on it, so the text still belongs to the theme;
// else black or white.
QColor ReadableTextColor(const QColor& background, const QPalette& palette,
                         QPalette::ColorGroup group);
