#include "format_settings.h"

#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Restores the C locale and the environment after a test has switched them.
class LocaleTest : public testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("LC_ALL");
        std::setlocale(LC_ALL, "C");
    }

    static void UseLocale(const char* name)
    {
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
            << name << " is not generated; scripts/test generates it";
    }
};

struct TLocaleCase {
    const char* Name;
    const char* Locale;
    const char* Separator;
};

class ThousandSeparator : public LocaleTest, public testing::WithParamInterface<TLocaleCase> {};

TEST_P(ThousandSeparator, IsTheLocalesFirstWholeCharacter)
{
    UseLocale(GetParam().Locale);
    EXPECT_EQ(FormatSettingsFromCurrentLocale().ThousandSeparator, GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(Locales, ThousandSeparator,
                         testing::Values(TLocaleCase{"CLocaleHasNoneSoComma", "C", ","},
                                         TLocaleCase{"English", "en_US.UTF-8", ","},
                                         TLocaleCase{"German", "de_DE.UTF-8", "."},
                                         TLocaleCase{"French", "fr_FR.UTF-8", "\u202F"}),
                         TRowName());

TEST_F(LocaleTest, LoadTakesTheUsersLocaleFromTheEnvironment)
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    LoadFormatSettingsFromUserLocale();
    EXPECT_EQ(DefaultFormatSettings().ThousandSeparator, ".");
    setenv("LC_ALL", "C", 1);
    LoadFormatSettingsFromUserLocale();
    EXPECT_EQ(DefaultFormatSettings().ThousandSeparator, ",");
}

} // namespace
