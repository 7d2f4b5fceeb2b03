#include "format.h"

#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>
#include <vector>

namespace {

const TFormatSettings Comma{","};
const TFormatSettings FullStop{"."};
const TFormatSettings NarrowNoBreakSpace{"\u202F"};

struct TDirectiveCase {
    const char* Name;
    const char* Template;
    TFormatArgument Argument;
    TFormatSettings Settings;
    std::string Expected;
};

class FormatDirective : public testing::TestWithParam<TDirectiveCase> {};

TEST_P(FormatDirective, WritesTheArgumentAsTheRulesSay)
{
    const TDirectiveCase& c = GetParam();
    const std::array arguments{c.Argument};
    EXPECT_EQ(Format(c.Template, arguments, c.Settings), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatDirective,
    testing::Values(
        TDirectiveCase{"HundredThousandWithComma", "%8.0n", 100000.0L, Comma, " 100,000"},
        TDirectiveCase{"HundredThousandWithFullStop", "%8.0n", 100000.0L, FullStop, " 100.000"},
        TDirectiveCase{"ThreeByteSeparatorCountsAsOne", "%8.0n", 100000.0L, NarrowNoBreakSpace,
                       " 100\u202F000"},
        TDirectiveCase{"SmallNumberPadded", "%2.0n", 3.0L, Comma, " 3"},
        TDirectiveCase{"ThreeDigitsWidenTwoField", "%2.0n", 123.0L, Comma, "123"},
        TDirectiveCase{"FourDigitsGroupInTwoField", "%2.0n", 1234.0L, Comma, "1,234"},
        TDirectiveCase{"SevenDigitsWidenEightField", "%8.0n", 1234567.0L, Comma, "1,234,567"},
        TDirectiveCase{"FiveDigitsInEightField", "%8.0n", 83161.0L, Comma, "  83,161"},
        TDirectiveCase{"ExactlyThreeDigitsNoSeparator", "%8.0n", 999.0L, Comma, "     999"},
        TDirectiveCase{"Zero", "%8.0n", 0.0L, Comma, "       0"},
        TDirectiveCase{"NegativeGrouped", "%8.0n", -27720.0L, Comma, " -27,720"},
        TDirectiveCase{"NegativeSignBeforeGroups", "%2.0n", -100000.0L, Comma, "-100,000"},
        TDirectiveCase{"NegativeZeroHasNoSign", "%2.0n", -0.0L, Comma, " 0"},
        // Halves round to the even neighbour, as printf's %.0f does.
        TDirectiveCase{"HalfRoundedDownToEven", "%8.0n", 2.5L, Comma, "       2"},
        TDirectiveCase{"HalfRoundedUpToEven", "%8.0n", 3.5L, Comma, "       4"},
        TDirectiveCase{"WidthZero", "%0.0n", 5.0L, Comma, "5"},
        TDirectiveCase{"NoWidth", "%.0n", 1000.0L, Comma, "1,000"},
        TDirectiveCase{"IntegerZero", "%8d", std::int64_t{0}, Comma, "       0"},
        TDirectiveCase{"IntegerMillionNotGrouped", "%8d", std::int64_t{1000000}, Comma, " 1000000"},
        TDirectiveCase{"IntegerNineDigitsWiden", "%8d", std::int64_t{123456789}, Comma,
                       "123456789"},
        TDirectiveCase{"IntegerNegative", "%8d", std::int64_t{-42}, Comma, "     -42"},
        TDirectiveCase{"IntegerSmallest", "%8d", std::int64_t{INT64_MIN}, Comma,
                       "-9223372036854775808"},
        TDirectiveCase{"IntegerIgnoresSeparator", "%8d", std::int64_t{1234}, FullStop, "    1234"}),
    TRowName());

TEST(Format, CopiesLiteralTextAndCarriageReturnsAroundDirectives)
{
    const std::array<TFormatArgument, 2> arguments{83161.0L, std::int64_t{7}};
    EXPECT_EQ(Format("Solution is %8.0n,\rCalculation time:  %8d microseconds", arguments, Comma),
              "Solution is   83,161,\rCalculation time:         7 microseconds");
}

TEST(Format, TemplateWithoutDirectivesIsCopied)
{
    EXPECT_EQ(Format("plain\rtext", {}, Comma), "plain\rtext");
    EXPECT_EQ(Format("", {}, Comma), "");
}

TEST(Format, UsesTheSettingsLoadedFromTheLocaleByDefault)
{
    const std::array<TFormatArgument, 1> arguments{1000.0L};
    EXPECT_EQ(Format("%.0n", arguments), Format("%.0n", arguments, DefaultFormatSettings()));
}

struct TBadTemplateCase {
    const char* Name;
    std::string Template;
    std::vector<TFormatArgument> Arguments;
    std::size_t Position;
};

class FormatRejects : public testing::TestWithParam<TBadTemplateCase> {};

TEST_P(FormatRejects, WithAMessageNamingTemplateAndPosition)
{
    const TBadTemplateCase& c = GetParam();
    try {
        Format(c.Template, c.Arguments, Comma);
        FAIL() << "no error for " << c.Template;
    } catch (const EFormatError& error) {
        EXPECT_EQ(error.Position(), c.Position);
        const std::string message = error.what();
        EXPECT_NE(message.find("at position " + std::to_string(c.Position)), std::string::npos)
            << message;
        EXPECT_EQ(message.rfind("Format(\"", 0), 0u) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatRejects,
    testing::Values(
        TBadTemplateCase{"UnknownConversion", "ab %8x", {1.0L}, 3},
        TBadTemplateCase{"LonePercentAtEnd", "50%", {}, 2},
        TBadTemplateCase{"DoublePercent", "100%% sure", {}, 3},
        TBadTemplateCase{"PrecisionWithoutDigits", "%8.n", {1.0L}, 0},
        TBadTemplateCase{"NumberWithoutPrecision", "%8n", {1.0L}, 0},
        TBadTemplateCase{"NumberWithFractionDigits", "%8.2n", {1.0L}, 0},
        TBadTemplateCase{"IntegerWithPrecision", "x %8.0d", {std::int64_t{1}}, 2},
        TBadTemplateCase{"UnfinishedDirective", "%8.0", {1.0L}, 0},
        TBadTemplateCase{"HugeWidth", "%99999999999999999999d", {std::int64_t{1}}, 0},
        TBadTemplateCase{"TooFewArguments", "%8.0n and %8d", {1.0L}, 10},
        TBadTemplateCase{"TooManyArguments", "%8d", {std::int64_t{1}, std::int64_t{2}}, 3},
        TBadTemplateCase{"IntegerForNumber", "%8.0n", {std::int64_t{1}}, 0},
        TBadTemplateCase{"NumberForInteger", "a\r%8d", {1.0L}, 2},
        TBadTemplateCase{
            "InfiniteNumber", "%8.0n", {std::numeric_limits<long double>::infinity()}, 0},
        TBadTemplateCase{
            "NotANumber", "%8.0n", {std::numeric_limits<long double>::quiet_NaN()}, 0}),
    TRowName());

TEST(Format, ErrorMessageShowsControlCharactersEscaped)
{
    const std::array<TFormatArgument, 1> arguments{1.0L};
    try {
        Format("a\rb %q", arguments, Comma);
        FAIL();
    } catch (const EFormatError& error) {
        EXPECT_STREQ(error.what(), "Format(\"a\\rb %q\"): unknown directive at position 4");
    }
}

} // namespace
