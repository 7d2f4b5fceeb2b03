#include "memo.h"
#include "table_row.h"

#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct TBorderCase {
    const char* Name;
    // How wide the memo's window is: where narrower than the memo, it cuts the memo off.
    int WindowWidth;
};

class MemoBorder : public testing::TestWithParam<TBorderCase> {};

// The sunken border is two lines, dark outside and shadow inside, each as many device
// pixels thick as the screen's scale makes one pixel, and whole into the corner.
TEST_P(MemoBorder, IsTwoSolidLinesOfTheScreensScaleIntoTheCorner)
{
    QWidget window;
    window.resize(GetParam().WindowWidth, 120);
    auto* memo = new TMemo(&window);
    memo->setGeometry(16, 16, 249, 73);
    memo->SetColor(Qt::yellow);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    const int scale = static_cast<int>(std::lround(window.devicePixelRatioF()));
    const QPalette& colors = memo->palette();
    std::vector<QRgb> expected(scale, colors.dark().color().rgb());
    expected.insert(expected.end(), scale, colors.shadow().color().rgb());
    const int left = 16 * scale;
    const int top = 16 * scale;
    const auto across = [&](int x, int y, int dx, int dy) {
        std::vector<QRgb> pixels;
        for (int i = 0; i < 2 * scale; ++i) {
            pixels.push_back(shown.pixel(x + i * dx, y + i * dy));
        }
        return pixels;
    };
    EXPECT_EQ(across(left, top + 30 * scale, 1, 0), expected) << "the left edge";
    EXPECT_EQ(across(left + 30 * scale, top, 0, 1), expected) << "the top edge";
    EXPECT_EQ(across(left, top, 1, 1), expected) << "the corner";
}

INSTANTIATE_TEST_SUITE_P(Table, MemoBorder,
                         testing::Values(TBorderCase{"Whole", 282}, TBorderCase{"CutOff", 222}),
                         TRowName());

} // namespace
