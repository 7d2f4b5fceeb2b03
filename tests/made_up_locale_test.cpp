// Locales made up for their thousands separator, compiled into the build tree and found
// through LOCPATH (see tests/locales/made_up.in).
#include "format_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>

namespace {

struct TMadeUpCase {
    const char* Name;
    const char* Locale;
    const char* Separator;

    friend void PrintTo(const TMadeUpCase& c, std::ostream* out) { *out << c.Name; }
};

class MadeUpLocale : public testing::TestWithParam<TMadeUpCase> {};

TEST_P(MadeUpLocale, GivesItsSeparatorOnlyWhereItCanStandBetweenDigits)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, GetParam().Locale), nullptr)
        << GetParam().Locale << " is not built under LOCPATH";
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(FormatSettingsForLocale(GetParam().Locale).ThousandSeparator, GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MadeUpLocale,
    testing::Values(TMadeUpCase{"LineFeed", "xx_LINEFEED.UTF-8", ","},
                    TMadeUpCase{"Tab", "xx_TAB.UTF-8", ","},
                    TMadeUpCase{"CombiningAcute", "xx_ACUTE.UTF-8", ","},
                    TMadeUpCase{"RightToLeftOverride", "xx_OVERRIDE.UTF-8", ","},
                    TMadeUpCase{"MiddleDotIsKept", "xx_MIDDLEDOT.UTF-8", "\u00B7"}),
    [](const testing::TestParamInfo<TMadeUpCase>& info) { return info.param.Name; });

} // namespace
