// Locales made up for their thousands separator, compiled into the build tree and found
// through LOCPATH (see tests/locales/made_up.in).
#include "format_settings.h"
#include "table_row.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <ostream>

namespace {

struct TMadeUpCase {
    const char* Name;
    const char* Locale;
    // What FormatSettingsForLocale must return, which need not be the character the row is named
    // after: the Tab row expects a comma, the middle dot row the dot itself.
    const char* Separator;
};

class MadeUpLocale : public testing::TestWithParam<TMadeUpCase> {};

TEST_P(MadeUpLocale, GivesItsSeparatorOnlyWhereItCanStandBetweenDigits)
{
    // Probes the locale directly first. newlocale returns a null locale_t for a name it cannot
    // load, and the assertion then ends the test before the separator is compared for a locale
    // that was not found.
    const locale_t made = newlocale(LC_NUMERIC_MASK, GetParam().Locale, locale_t{});
    ASSERT_NE(made, locale_t{}) << GetParam().Locale << " is not built under LOCPATH";
    freelocale(made);
    EXPECT_EQ(FormatSettingsForLocale(GetParam().Locale).ThousandSeparator, GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MadeUpLocale,
    testing::Values(TMadeUpCase{"LineFeed", "xx_LINEFEED.UTF-8", ","},
                    TMadeUpCase{"Tab", "xx_TAB.UTF-8", ","},
                    TMadeUpCase{"CombiningAcute", "xx_ACUTE.UTF-8", ","},
                    TMadeUpCase{"RightToLeftOverride", "xx_OVERRIDE.UTF-8", ","},
                    TMadeUpCase{"MiddleDotIsKept", "xx_MIDDLEDOT.UTF-8", "\u00B7"}),
    TRowName());

} // namespace
