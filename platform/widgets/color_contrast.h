// Contrast between colours as the Web Content Accessibility Guidelines measure it, and a
// text colour that reads on a background a program fixes, whatever the palette.
#pragma once

#include <QColor>
#include <QPalette>

// WCAG 2's minimum for normal text.
constexpr double MinimumTextContrast = 4.5;

// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// The palette's text colour of the group if it reads on background; else the palette
// colour of that group that reads best on it, so the text still belongs to the theme;
// else black or white.
QColor ReadableTextColor(const QColor& background, const QPalette& palette,
                         QPalette::ColorGroup group);
