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

// The border's outer and inner lines in device pixels at each scale the tests run at (also
// with QT_SCALE_FACTOR): each line's edges on the device pixel nearest to where the scale
// puts them, 0, 1.25 and 2.5 making 0, 1 and 3 at 1.25.
struct TLineWidths {
    double Scale;
    int Outer;
    int Inner;
};
constexpr TLineWidths LineWidths[] = {
    {1, 1, 1}, {1.25, 1, 2}, {1.5, 2, 1}, {1.75, 2, 2}, {2, 2, 2},
};

struct TBorderCase {
    const char* Name;
    QRect Bounds;
    // How wide the memo's window is: where narrower than the memo, it cuts the memo off.
    int WindowWidth;
};

class MemoBorder : public testing::TestWithParam<TBorderCase> {};

// The pixels from a point outside the memo in the window's background, stepping towards
// its inside: from the first of the border to the first of the memo's own background.
std::vector<QRgb> Across(const QImage& shown, QPoint point, QPoint step, QRgb inside)
{
    const QRgb outside = shown.pixel(point);
    std::vector<QRgb> pixels;
    for (; shown.valid(point) && pixels.size() < 20; point += step) {
        const QRgb pixel = shown.pixel(point);
        if (pixel != outside || !pixels.empty()) {
            pixels.push_back(pixel);
        }
        if (pixel == inside) {
            break;
        }
    }
    return pixels;
}

// The sunken border is two solid lines, dark and shadow on the top and left, light and
// midlight on the bottom and right, each as many device pixels thick as the screen's scale
// makes its edges, the same on every side, and whole into the corner.
TEST_P(MemoBorder, IsTwoSolidLinesOfTheScreensScaleOnEverySideAndIntoTheCorner)
{
    const TBorderCase& c = GetParam();
    QWidget window;
    window.resize(c.WindowWidth, c.Bounds.bottom() + 30);
    auto* memo = new TMemo(&window);
    memo->setGeometry(c.Bounds);
    memo->SetColor(Qt::yellow);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    const double scale = window.devicePixelRatioF();
    const TLineWidths* widths = nullptr;
    for (const TLineWidths& row : LineWidths) {
        widths = row.Scale == scale ? &row : widths;
    }
    ASSERT_NE(widths, nullptr) << "no line widths worked out for the scale " << scale;

    const QPalette& colors = memo->palette();
    const QRgb inside = colors.base().color().rgb();
    const auto lines = [&](const QBrush& outer, const QBrush& inner) {
        std::vector<QRgb> pixels(widths->Outer, outer.color().rgb());
        pixels.insert(pixels.end(), widths->Inner, inner.color().rgb());
        pixels.push_back(inside);
        return pixels;
    };
    const std::vector<QRgb> topLeft = lines(colors.dark(), colors.shadow());
    const std::vector<QRgb> bottomRight = lines(colors.light(), colors.midlight());
    const auto device = [scale](int logical) { return static_cast<int>(logical * scale); };
    const int middleX = device(c.Bounds.center().x());
    const int middleY = device(c.Bounds.center().y());
    const QPoint beforeTopLeft(device(c.Bounds.left() - 8), device(c.Bounds.top() - 8));
    const int belowBottom = device(c.Bounds.bottom() + 8);
    EXPECT_EQ(Across(shown, {beforeTopLeft.x(), middleY}, {1, 0}, inside), topLeft) << "left";
    EXPECT_EQ(Across(shown, {middleX, beforeTopLeft.y()}, {0, 1}, inside), topLeft) << "top";
    EXPECT_EQ(Across(shown, {middleX, belowBottom}, {0, -1}, inside), bottomRight) << "bottom";
    EXPECT_EQ(Across(shown, beforeTopLeft, {1, 1}, inside), topLeft) << "the corner";
    if (c.Bounds.right() < c.WindowWidth) {
        const int beyondRight = device(c.Bounds.right() + 8);
        EXPECT_EQ(Across(shown, {beyondRight, middleY}, {-1, 0}, inside), bottomRight) << "right";
    }
}

// At 1.25 and 1.75 the memo's first place lies on a device pixel, its end between two; one
// pixel further in, both lie between.
INSTANTIATE_TEST_SUITE_P(Table, MemoBorder,
                         testing::Values(TBorderCase{"Whole", QRect(16, 16, 249, 73), 282},
                                         TBorderCase{"CutOff", QRect(16, 16, 249, 73), 222},
                                         TBorderCase{"BetweenPixels", QRect(17, 17, 249, 73), 282}),
                         TRowName());

} // namespace
