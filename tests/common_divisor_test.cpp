#include "common_divisor.h"

#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

struct TGcdCase {
    const char* Name;
    std::int32_t A;
    std::int32_t B;
    std::int32_t Expected;
};

class Gcd : public testing::TestWithParam<TGcdCase> {};

TEST_P(Gcd, FollowsEuclid)
{
    const TGcdCase& c = GetParam();
    EXPECT_EQ(GCD(c.A, c.B), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Gcd,
                         testing::Values(TGcdCase{"Coprime", 9, 28, 1},
                                         TGcdCase{"Common", 27720, 13, 1},
                                         TGcdCase{"SharedFactor", 12, 18, 6},
                                         TGcdCase{"ZeroSecondReturnsFirst", 42, 0, 42},
                                         TGcdCase{"ZeroSecondKeepsSign", -42, 0, -42},
                                         TGcdCase{"ZeroFirst", 0, 7, 7},
                                         TGcdCase{"BothZero", 0, 0, 0},
                                         TGcdCase{"NegativeFollowsTruncation", -12, 18, 6},
                                         TGcdCase{"SmallestByMinusOne", Min, -1, -1},
                                         TGcdCase{"SmallestBySmallest", Min, Min, Min}),
                         TRowName());

struct TLcmCase {
    const char* Name;
    std::vector<std::int32_t> List;
    std::int32_t LastIndex;
    std::int32_t Expected;
};

class Lcm : public testing::TestWithParam<TLcmCase> {};

TEST_P(Lcm, FoldsTheListLeftToRight)
{
    const TLcmCase& c = GetParam();
    const std::vector<std::int32_t> before = c.List;
    EXPECT_EQ(LCM(c.List, c.LastIndex), c.Expected);
    EXPECT_EQ(c.List, before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lcm,
    testing::Values(
        TLcmCase{"TwoThroughTwelve", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10, 8 * 9 * 5 * 7 * 11},
        TLcmCase{"OneElement", {17}, 0, 17}, TLcmCase{"StopsAtLastIndex", {4, 6, 7}, 1, 12},
        TLcmCase{"ZeroElementGivesZero", {4, 0, 6}, 2, 0},
        TLcmCase{"ZeroFirstGivesZero", {0, 5}, 1, 0}, TLcmCase{"AllZero", {0, 0}, 1, 0},
        // 65536 * 65537 = 2^32 + 65536 wraps to 65536 before the division by 1.
        TLcmCase{"ProductWrapsAt32Bits", {65536, 65537}, 1, 65536},
        TLcmCase{"SmallestElementKept", {1, Min}, 1, Min},
        // g = GCD(INT32_MIN, -1) = -1 and the wrapped product is INT32_MIN: no trap.
        TLcmCase{"MinusOneWithSmallest", {Min, -1}, 1, Min}),
    TRowName());

TEST(Lcm, RejectsALastIndexOutsideTheList)
{
    const std::array<std::int32_t, 2> list{2, 3};
    EXPECT_THROW(LCM(list, 2), std::out_of_range);
    EXPECT_THROW(LCM(list, -1), std::out_of_range);
    EXPECT_THROW(LCM(std::span<const std::int32_t>{}, 0), std::out_of_range);
}

} // namespace
