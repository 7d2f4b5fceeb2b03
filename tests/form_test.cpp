#include "form.h"
#include "table_row.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QTest>
#include <QWidget>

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

// The description as the form first becomes active, as it loses the focus, and as it
// comes back.
QStringList DescriptionsOnArrivalLeavingAndReturn(const std::function<void(TForm&)>& leave)
{
    TForm form;
    form.SetClientSize(120, 80);
    form.SetArrivalDescription(QStringLiteral("What the window is for"));
    QStringList described;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    described << form.accessibleDescription();
    leave(form);
    described << form.accessibleDescription();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    described << form.accessibleDescription();
    return described;
}

TEST(FormArrival, WithdrawsItsDescriptionOnceTheUserHasGoneOnToAnotherOfItsWindows)
{
    const QStringList described = DescriptionsOnArrivalLeavingAndReturn([](TForm&) {
        QWidget other;
        other.resize(60, 40);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    });
    EXPECT_EQ(described, QStringList({QStringLiteral("What the window is for"), "", ""}));
}

// As when a window manager takes the focus for a moment as the form first appears.
TEST(FormArrival, KeepsItsDescriptionWhenTheFocusLeavesThePrograms)
{
    const QStringList described = DescriptionsOnArrivalLeavingAndReturn([](TForm& form) {
        // No window of the program's is active then: Qt has no public call for that
        // state, and the one it had is deprecated, not gone.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(nullptr);
        QT_WARNING_POP
        EXPECT_FALSE(form.isActiveWindow());
    });
    EXPECT_EQ(described, QStringList(3, QStringLiteral("What the window is for")));
}

} // namespace
