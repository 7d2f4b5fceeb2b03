#include "form.h"
#include "table_row.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

QFont ElevenPixelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

struct TFitCase {
    const char* Name;
    std::function<bool(const QFont&)> Fits;
    int PixelSize;
    int Stretch;
};

class FontFitting : public testing::TestWithParam<TFitCase> {};

// Condensing comes first, in steps, down to Condensed; then one pixel less, wide again.
TEST_P(FontFitting, CondensesBeforeSteppingTheSizeDownAndKeepsTheScalingTextHeight)
{
    TForm form(ElevenPixelFont());
    const int textHeight = form.TextHeight();
    form.FitFont(GetParam().Fits);
    EXPECT_EQ(form.FormFont().pixelSize(), GetParam().PixelSize);
    EXPECT_EQ(form.FormFont().stretch(), GetParam().Stretch);
    EXPECT_EQ(form.TextHeight(), textHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontFitting,
    testing::Values(
        TFitCase{"FitsAsItIs", [](const QFont&) { return true; }, 11, QFont::AnyStretch},
        TFitCase{
            "Condensed",
            [](const QFont& f) { return f.stretch() != QFont::AnyStretch && f.stretch() <= 85; },
            11, 85},
        TFitCase{"OnePixelSmaller", [](const QFont& f) { return f.pixelSize() <= 10; }, 10,
                 QFont::Unstretched},
        TFitCase{"SmallerAndCondensed",
                 [](const QFont& f) { return f.pixelSize() <= 9 && f.stretch() <= 90; }, 9, 90},
        TFitCase{"NeverFitsEndsSmallestAndNarrowest", [](const QFont&) { return false; }, 6,
                 QFont::Condensed}),
    TRowName());

} // namespace
