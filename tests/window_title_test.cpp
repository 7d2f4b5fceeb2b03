#include "window_title.h"

#include "table_row.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TShownTitleCase {
    const char* Name;
    const char* Title;
};

class ShownTitle : public testing::TestWithParam<TShownTitleCase> {};

// What the window hands the platform, and what a screen reader reads: the title itself,
// where Qt alone drops a lone "[*]" and halves a doubled one.
TEST_P(ShownTitle, IsTheTitleGivenInTheWindowAndItsAccessibleName)
{
    const QString title = QString::fromUtf8(GetParam().Title);
    QWidget window;
    TWindowTitle::Set(&window, title);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->title(), title);
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), title);
}

INSTANTIATE_TEST_SUITE_P(Table, ShownTitle,
                         testing::Values(TShownTitleCase{"Plain", "halvenor"},
                                         TShownTitleCase{"Empty", ""},
                                         TShownTitleCase{"Placeholder", "ab[*]cd"},
                                         TShownTitleCase{"DoubledPlaceholder", "Ab[*][*]cd"},
                                         TShownTitleCase{"PlaceholderAlone", "[*]"},
                                         TShownTitleCase{"TwoPlaceholders", "a[*]b[*]c"},
                                         TShownTitleCase{"PlaceholderInBrackets", "[[*]]"}),
                         TRowName());

// A name of the window's own would be one more event for a screen reader as it opens.
TEST(ShownTitle, NamesAWindowOfAPlainTitleByItsTitleAlone)
{
    QWidget window;
    TWindowTitle::Set(&window, QStringLiteral("halvenor"));
    EXPECT_TRUE(window.accessibleName().isEmpty());
}

// The title set again after the window is shown.
TEST(ShownTitle, FollowsATitleSetOnAShownWindow)
{
    QWidget window;
    TWindowTitle::Set(&window, QStringLiteral("before"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TWindowTitle::Set(&window, QStringLiteral("x[*]"));
    EXPECT_EQ(window.windowHandle()->title(), "x[*]");
}

} // namespace
