#include "common_multiple_search.h"
#include "odd_multiple_search.h"
#include "result_text.h"

#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>

namespace {

const TFormatSettings Comma{","};
const TFormatSettings FullStop{"."};

struct TDivisorCase {
    const char* Name;
    std::int64_t Candidate;
    std::int32_t Expected;
};

class FirstFailing : public testing::TestWithParam<TDivisorCase> {};

TEST_P(FirstFailing, StopsAtTheFirstDivisorNotLeavingOne)
{
    EXPECT_EQ(FirstFailingDivisor(GetParam().Candidate), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstFailing,
                         testing::Values(TDivisorCase{"ThirtyNineAtThree", 39, 3},
                                         TDivisorCase{"SixtyFiveAtThree", 65, 3},
                                         TDivisorCase{"NinetyOneAtFour", 91, 4},
                                         TDivisorCase{"EvenAtTwo", 26, 2},
                                         TDivisorCase{"TwentyFiveAtFive", 25, 5},
                                         TDivisorCase{"TwentySevenThousandAtTwo", 27720, 2},
                                         TDivisorCase{"OneMoreThanLcmAtNone", 27721, 0},
                                         TDivisorCase{"SolutionAtNone", 83161, 0},
                                         // The ends of the range: 1 leaves 1 by everything;
                                         // the first candidate above INT32_MAX, the largest
                                         // 32-bit number that passes, the largest.
                                         TDivisorCase{"OneAtNone", 1, 0},
                                         TDivisorCase{"FirstBeyondInt32AtThree", 2147483663, 3},
                                         TDivisorCase{"LargestPassingAtNone", 4294964521, 0},
                                         TDivisorCase{"LargestAtThree", 4294967295, 3}),
                         TRowName());

std::int32_t FirstFailingByRemainders(std::int64_t candidate)
{
    for (std::int32_t divisor = 2; divisor <= 12; ++divisor) {
        if (candidate % divisor != 1) {
            return divisor;
        }
    }
    return 0;
}

// The tests work without a division; they must agree with remainders everywhere, not only
// on the candidates of one search.
TEST(FirstFailing, AgreesWithRemaindersAcrossTheRange)
{
    const std::pair<std::int64_t, std::int64_t> ranges[] = {
        {1, 300'000}, {2'147'383'648, 2'147'583'648}, {4'294'867'296, 4'294'967'295}};
    for (const auto& [first, last] : ranges) {
        for (std::int64_t candidate = first; candidate <= last; ++candidate) {
            ASSERT_EQ(FirstFailingDivisor(candidate), FirstFailingByRemainders(candidate))
                << "candidate " << candidate;
        }
    }
}

TEST(OddMultipleSearch, FindsTheSolutionWithTwoLines)
{
    EXPECT_EQ(WithTimeFieldChecked(OddMultipleSearch(SearchLimit, Comma)),
              "Solution is   83,161,\rCalculation time:  <time> microseconds");
    EXPECT_EQ(WithTimeFieldChecked(OddMultipleSearch(SearchLimit, FullStop)),
              "Solution is   83.161,\rCalculation time:  <time> microseconds");
}

TEST(OddMultipleSearch, TestsTheFirstCandidateBeyondTheBoundOnce)
{
    // 83135 is not above 83135, so 83161 is tried next; under 83134 it is never reached.
    EXPECT_EQ(WithTimeFieldChecked(OddMultipleSearch(83135, Comma)),
              "Solution is   83,161,\rCalculation time:  <time> microseconds");
    EXPECT_EQ(WithTimeFieldChecked(OddMultipleSearch(83160, Comma)),
              "Solution is   83,161,\rCalculation time:  <time> microseconds");
    EXPECT_EQ(OddMultipleSearch(83134, Comma), "No solutions less than   83,134");
}

TEST(OddMultipleSearch, ReportsNoSolutionAsOneLineWithoutTime)
{
    EXPECT_EQ(OddMultipleSearch(0, Comma), "No solutions less than        0");
    EXPECT_EQ(OddMultipleSearch(1000, FullStop), "No solutions less than    1.000");
    EXPECT_EQ(OddMultipleSearch(-2147483647 - 1, Comma), "No solutions less than -2,147,483,648");
}

TEST(OddMultipleSearch, StopsAtTheFirstCandidateBeyondTheBoundWhereverItFalls)
{
    // Candidates are tested several to a loop pass; the bound ends the search after the
    // first, second, third and fourth candidate alike.
    struct TStop {
        std::int32_t Limit;
        std::int64_t LastCandidate;
    };
    for (const TStop stop : {TStop{38, 39}, TStop{39, 65}, TStop{65, 91}, TStop{91, 117}}) {
        const TOddMultipleRun run = RunOddMultipleSearch(stop.Limit);
        EXPECT_FALSE(run.Found) << "limit " << stop.Limit;
        EXPECT_EQ(run.Candidate, stop.LastCandidate) << "limit " << stop.Limit;
    }
    const TOddMultipleRun solved = RunOddMultipleSearch(SearchLimit);
    EXPECT_TRUE(solved.Found);
    EXPECT_EQ(solved.Candidate, 83161);
    EXPECT_LE(solved.Start, solved.Stop);
}

TEST(CommonMultipleSearch, FindsTheSameSolutionWithThreeLines)
{
    EXPECT_EQ(WithTimeFieldChecked(CommonMultipleSearch(FinalDivisor, Comma)),
              "LCM of [2..12] is   27,720,\rSolution is   83,161 ( 3 X   27,720 + 1),\r"
              "Calculation time:  <time> microseconds");
    EXPECT_EQ(WithTimeFieldChecked(CommonMultipleSearch(FinalDivisor, FullStop)),
              "LCM of [2..12] is   27.720,\rSolution is   83.161 ( 3 X   27.720 + 1),\r"
              "Calculation time:  <time> microseconds");
}

TEST(CommonMultipleSearch, ReportsTheLastCandidateWhenNoMultiplierFits)
{
    // 7 divides the LCM, so every candidate leaves remainder 1; the last is 11 * 27720 + 1.
    EXPECT_EQ(CommonMultipleSearch(7, Comma), "No solutions less than  304,921");
}

TEST(CommonMultipleSearch, FindsTheFirstFittingMultiplier)
{
    // 27721 = 19 * 1459, so multiplier 1 already fits.
    EXPECT_EQ(WithTimeFieldChecked(CommonMultipleSearch(19, Comma)),
              "LCM of [2..12] is   27,720,\rSolution is   27,721 ( 1 X   27,720 + 1),\r"
              "Calculation time:  <time> microseconds");
}

TEST(Searches, UseTheSettingsLoadedAtStartUp)
{
    const std::string separator = DefaultFormatSettings().ThousandSeparator;
    EXPECT_EQ(WithTimeFieldChecked(OddMultipleSearch()),
              "Solution is   83" + separator + "161,\rCalculation time:  <time> microseconds");
    EXPECT_EQ(WithTimeFieldChecked(CommonMultipleSearch()),
              "LCM of [2..12] is   27" + separator + "720,\rSolution is   83" + separator +
                  "161 ( 3 X   27" + separator +
                  "720 + 1),\rCalculation time:  <time> microseconds");
}

} // namespace
