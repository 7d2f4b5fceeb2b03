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
        // 10^13 ticks times 10^6 overflows 64 bits; the quotient is still exact.
        TElapsedCase{"LongSpanDoesNotOverflow", 0, 10'000'000'000'000, 1'000'000'000,
                     10'000'000'000},
        // Products up to INT64_MAX are worked in 64 bits, larger ones apart.
        TElapsedCase{"LargestNarrowSpan", 0, 9'223'372'036'854, 1, 9'223'372'036'854'000'000},
        TElapsedCase{"LargestNarrowSpanBackwards", 9'223'372'036'854, 0, 1,
                     -9'223'372'036'854'000'000},
        TElapsedCase{"SmallestWideSpan", 0, 9'223'372'036'855, 1, Max},
        TElapsedCase{"SmallestWideSpanThatFits", 0, 9'223'372'036'855, 2,
                     4'611'686'018'427'500'000},
        // 9223372036855 / 1000 = 9223372036.855: 2.56 hours at 1 GHz.
        TElapsedCase{"SmallestWideSpanAtAGigahertz", 0, 9'223'372'036'855, 1'000'000'000,
                     9'223'372'036},
        // (10^13 + 1) * 10^6 / 3 = 3333333333333666666.67: the fraction of the remainder
        // counts, and it is truncated toward zero on both sides.
        TElapsedCase{"WideSpanOverThree", 0, 10'000'000'000'001, 3, 3'333'333'333'333'666'666},
        TElapsedCase{"WideSpanOverThreeBackwards", 10'000'000'000'001, 0, 3,
                     -3'333'333'333'333'666'666},
        // (1.1 * 10^16 - 1) / 10^15 = 10 remainder 10^15 - 1, whose product with 10^6 is
        // wider than 64 bits: 10999999.999999999 microseconds.
        TElapsedCase{"RemainderProductWiderThan64Bits", 0, 10'999'999'999'999'999,
                     1'000'000'000'000'000, 10'999'999},
        TElapsedCase{"WholeRangeDifference", Min, Max, Max, 2'000'000},
        TElapsedCase{"LargestSpanOverLargestFrequency", 0, Max, Max, 1'000'000},
        TElapsedCase{"LargestSpanOverLargestFrequencyBackwards", Max, 0, Max, -1'000'000},
        // A negative frequency turns the sign, as the division does.
        TElapsedCase{"NegativeFrequency", 0, 1'500'000, -1'000'000'000, -1500},
        // (2^64 - 1) * 10^6 / -2^63 = -1999999.99999...: toward zero, not down.
        TElapsedCase{"WholeRangeOverMostNegativeFrequency", Min, Max, Min, -1'999'999},
        // Quotients of exactly INT64_MAX and INT64_MIN are not saturated; 2^63 is.
        TElapsedCase{"QuotientIsLargest", 0, Max, 1'000'000, Max},
        TElapsedCase{"QuotientIsSmallest", 0, Min, 1'000'000, Min},
        TElapsedCase{"QuotientIsSmallestByNegativeFrequency", -1, Max, -1'000'000, Min},
        TElapsedCase{"QuotientJustAboveLargest", -1, Max, 1'000'000, Max},
        TElapsedCase{"SaturatesAboveTheRange", Min, Max, 1, Max},
        TElapsedCase{"SaturatesBelowTheRange", Max, Min, 1, Min},
        TElapsedCase{"SaturatesByNegativeFrequency", Min, Max, -3, Min}),
    TRowName());

} // namespace
