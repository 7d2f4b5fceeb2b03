#include "common_multiple_search.h"
#include "odd_multiple_run.h"
#include "odd_multiple_search.h"
#include "result_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const TFormatSettings Comma{","};
const TFormatSettings FullStop{"."};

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

TEST(OddMultipleSearch, EndsAtTheFirstCandidateBeyondTheBoundAfterTestingIt)
{
    // Each of these fails a test (39 and 65 at 3, 91 at 4, 117 at 3) and then ends the
    // search, being beyond the bound; 13 itself is never tested.
    struct TStop {
        std::int32_t Limit;
        std::int64_t LastCandidate;
    };
    for (const TStop stop :
         {TStop{12, 39}, TStop{38, 39}, TStop{39, 65}, TStop{65, 91}, TStop{91, 117}}) {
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
