/*
 * Measures contrast as the ratio of two luminances. The text colour is blended over the background
 * before its luminance is taken. The search for a readable text colour ranks palette colours by
 * that ratio and falls back to black or white.
 */
#include "color_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    // Undoes the sRGB curve, since the weighted sum for luminance holds only in linear light.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

// What a colour drawn with its alpha over an opaque background leaves on the screen.
QColor Composited(const QColor& color, const QColor& background)
{
    const QColor over = color.toRgb();
    const QColor under = background.toRgb();
    const float alpha = over.alphaF();
    // Black at alpha 0.1 over white leaves 0.9 in each channel, a light grey.
    const auto mixed = [alpha](float top, float bottom) {
        return alpha * top + (1 - alpha) * bottom;
    };
    return QColor::fromRgbF(mixed(over.redF(), under.redF()), mixed(over.greenF(), under.greenF()),
                            mixed(over.blueF(), under.blueF()));
}

} // namespace

double ContrastRatio(const QColor& color, const QColor& background)
{
    const double a = RelativeLuminance(Composited(color, background));
    const double b = RelativeLuminance(background);
    // The 0.05 keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextColor(const QColor& background, const QPalette& palette,
                         QPalette::ColorGroup group)
{
    const QColor text = palette.color(group, QPalette::Text);
    if (ContrastRatio(text, background) >= MinimumTextContrast) {
        return text;
    }
    QColor best = text;
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Base, QPalette::Window,
          QPalette::Button, QPalette::Dark, QPalette::Shadow, QPalette::HighlightedText}) {
        const QColor candidate = palette.color(group, role);
        if (ContrastRatio(candidate, background) > ContrastRatio(best, background)) {
            best = candidate;
        }
    }
    if (ContrastRatio(best, background) >= MinimumTextContrast) {
        return best;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58, above the minimum.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
