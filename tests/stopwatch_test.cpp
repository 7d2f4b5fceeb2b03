#include "stopwatch.h"

#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

struct TElapsedCase {
    const char* Name;
    std::int64_t Start;
    std::int64_t Stop;
    std::int64_t Frequency;
    std::int64_t Expected;
};

class Elapsed : public testing::TestWithParam<TElapsedCase> {};

TEST_P(Elapsed, IsDifferenceTimesAMillionOverFrequency)
{
    const TElapsedCase& c = GetParam();
    EXPECT_EQ(ElapsedMicroseconds(c.Start, c.Stop, c.Frequency), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Elapsed,
    testing::Values(
        TElapsedCase{"EqualReadings", 5000, 5000, 1'000'000'000, 0},
        TElapsedCase{"NanosecondCounter", 0, 1'500'000, 1'000'000'000, 1500},
        // The multiplication comes first: 1 tick of a 3 MHz counter is 0.33 us, 2 are 0.66.
        TElapsedCase{"TruncatesAfterMultiplying", 10, 12, 3'000'000, 0},
        TElapsedCase{"FourTicksOfThreeMegahertz", 10, 14, 3'000'000, 1},
        TElapsedCase{"NegativeSpanTruncatesTowardZero", 14, 10, 3'000'000, -1},
        TElapsedCase{"FrequencyZeroIsNoTime", 0, 1000, 0, 0},
        // 10^13 ticks times 10^6 overflows 64 bits; the 128-bit product keeps it exact.
        TElapsedCase{"LongSpanDoesNotOverflow", 0, 10'000'000'000'000, 1'000'000'000,
                     10'000'000'000},
        // Products up to INT64_MAX are worked in 64 bits, larger ones in 128.
        TElapsedCase{"LargestNarrowSpan", 0, 9'223'372'036'854, 1, 9'223'372'036'854'000'000},
        TElapsedCase{"LargestNarrowSpanBackwards", 9'223'372'036'854, 0, 1,
                     -9'223'372'036'854'000'000},
        TElapsedCase{"SmallestWideSpan", 0, 9'223'372'036'855, 1, Max},
        TElapsedCase{"SmallestWideSpanThatFits", 0, 9'223'372'036'855, 2,
                     4'611'686'018'427'500'000},
        TElapsedCase{"WholeRangeDifference", Min, Max, Max, 2'000'000},
        TElapsedCase{"SaturatesAboveTheRange", Min, Max, 1, Max},
        TElapsedCase{"SaturatesBelowTheRange", Max, Min, 1, Min}),
    TRowName());

} // namespace
