#include "screen_centring.h"
#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TPlacementCase {
    const char* Name;
    QSize Frame;
    QRect Area;
    QPoint Expected;
};

class FramePosition : public testing::TestWithParam<TPlacementCase> {};

TEST_P(FramePosition, CentresTheFrameButKeepsItsTopAndLeftInTheArea)
{
    const TPlacementCase& c = GetParam();
    EXPECT_EQ(TScreenCentring::FramePosition(c.Frame, c.Area), c.Expected);
}

// Frames are the client grown by the window manager's margins: 282x415 inside 4, 4, 4, 4
// with a 24-pixel title bar is 290x447.
INSTANTIATE_TEST_SUITE_P(
    Table, FramePosition,
    testing::Values(
        TPlacementCase{"FitsCentred", {290, 447}, {0, 0, 1280, 1024}, {495, 288}},
        TPlacementCase{"NoFrameCentred", {282, 415}, {0, 0, 1280, 1024}, {499, 304}},
        TPlacementCase{
            "OddRemainderRoundsTowardsTheTopLeft", {291, 448}, {0, 0, 1280, 1024}, {494, 288}},
        TPlacementCase{"ExactlyTheArea", {1280, 1024}, {0, 0, 1280, 1024}, {0, 0}},
        TPlacementCase{"AreaBelowAPanel", {290, 447}, {0, 32, 1280, 992}, {495, 304}},
        TPlacementCase{"AreaOnASecondMonitor", {290, 447}, {1024, 32, 1280, 992}, {1519, 304}},
        TPlacementCase{
            "TallerThanTheAreaKeepsItsTitleBar", {576, 862}, {0, 0, 1280, 800}, {352, 0}},
        TPlacementCase{"TallerThanAnOffsetArea", {576, 862}, {1024, 32, 1280, 768}, {1376, 32}},
        TPlacementCase{"WiderThanTheArea", {1400, 447}, {0, 0, 1280, 1024}, {0, 288}},
        TPlacementCase{"LargerBothWays", {1400, 1100}, {100, 50, 1280, 1024}, {100, 50}}),
    TRowName());

} // namespace
