#include "format_settings.h"
#include "table_row.h"

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <locale.h>
#include <ostream>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// With LOCPATH set, as these tests run, glibc 2.36's newlocale builds a list of the
// directories to search with argz_add_sep on each call and never frees it (setlocale
// does); the program never runs with LOCPATH. Only that allocation site is let through,
// under its internal name (named by libc's debug symbols) and its exported one (without
// them): whatever else newlocale allocates, a locale never freed among it, is still found.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:^__argz_add_sep$\n"
           "leak:^argz_add_sep$\n";
}

namespace {

struct TLocaleCase {
    const char* Name;
    const char* Locale;
    const char* Separator;
    bool Installed = true;
};

class ThousandSeparator : public testing::TestWithParam<TLocaleCase> {};

bool IsInstalled(const char* name)
{
    const locale_t found = newlocale(LC_NUMERIC_MASK, name, locale_t{});
    if (found == locale_t{}) {
        return false;
    }
    freelocale(found);
    return true;
}

// The locales are built into the build tree, where LOCPATH shows only them: the
// system's and some made up for their separators (tests/locales/).
TEST_P(ThousandSeparator, IsTheLocalesFirstCharacterInUtf8WhereItCanStandBetweenDigits)
{
    // A locale that is not there gives the comma too, and would pass for the wrong reason.
    ASSERT_EQ(IsInstalled(GetParam().Locale), GetParam().Installed) << GetParam().Locale;
    EXPECT_EQ(FormatSettingsForLocale(GetParam().Locale).ThousandSeparator, GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ThousandSeparator,
    testing::Values(TLocaleCase{"CLocaleHasNoneSoComma", "C", ","},
                    TLocaleCase{"English", "en_US.UTF-8", ","},
                    TLocaleCase{"German", "de_DE.UTF-8", "."},
                    TLocaleCase{"FrenchNarrowNoBreakSpace", "fr_FR.UTF-8", "\u202F"},
                    TLocaleCase{"SwissApostrophe", "de_CH.UTF-8", "\u2019"},
                    TLocaleCase{"PashtoArabicSeparator", "ps_AF.UTF-8", "\u066C"},
                    TLocaleCase{"RussianInKoi8NoBreakSpace", "ru_RU.KOI8-R", "\u00A0"},
                    TLocaleCase{"EnglishInLatin1", "en_US.ISO-8859-1", ","},
                    TLocaleCase{"MadeUpLineFeedSoComma", "xx_LINEFEED.UTF-8", ","},
                    TLocaleCase{"MadeUpTabSoComma", "xx_TAB.UTF-8", ","},
                    TLocaleCase{"MadeUpCombiningAcuteSoComma", "xx_ACUTE.UTF-8", ","},
                    TLocaleCase{"MadeUpRightToLeftOverrideSoComma", "xx_OVERRIDE.UTF-8", ","},
                    TLocaleCase{"MadeUpMiddleDotIsKept", "xx_MIDDLEDOT.UTF-8", "\u00B7"},
                    TLocaleCase{"NotInstalledSoComma", "xx_XX.UTF-8", ",", false}),
    TRowName());

struct TDecodingCase {
    const char* Name;
    const char* Bytes;
    const char* Codeset;
    const char* Separator; // empty: not a separator
};

class SeparatorDecoding : public testing::TestWithParam<TDecodingCase> {};

TEST_P(SeparatorDecoding, KeepsOnlyCharactersSeenBetweenDigits)
{
    EXPECT_EQ(SeparatorAsUtf8(GetParam().Bytes, GetParam().Codeset), GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeparatorDecoding,
    testing::Values(
        TDecodingCase{"FullStop", ".", "UTF-8", "."}, TDecodingCase{"Space", " ", "UTF-8", " "},
        TDecodingCase{"NoBreakSpaceInUtf8", "\xC2\xA0", "UTF-8", "\u00A0"},
        TDecodingCase{"NoBreakSpaceInKoi8", "\x9A", "KOI8-R", "\u00A0"},
        TDecodingCase{"NoBreakSpaceInLatin1", "\xA0", "ISO-8859-1", "\u00A0"},
        // The same bytes read in another character set are another character.
        TDecodingCase{"Utf8BytesReadAsLatin1", "\xE2\x80\xAF", "ISO-8859-1", "\u00E2"},
        TDecodingCase{"NarrowNoBreakSpace", "\u202F", "UTF-8", "\u202F"},
        TDecodingCase{"RightSingleQuotationMark", "\u2019", "UTF-8", "\u2019"},
        TDecodingCase{"ArabicThousandsSeparator", "\u066C", "UTF-8", "\u066C"},
        TDecodingCase{"OnlyTheFirstCharacter", "\u202Fx", "UTF-8", "\u202F"},
        TDecodingCase{"Empty", "", "UTF-8", ""}, TDecodingCase{"LineFeed", "\n", "UTF-8", ""},
        TDecodingCase{"Tab", "\t", "UTF-8", ""}, TDecodingCase{"Delete", "\x7F", "UTF-8", ""},
        TDecodingCase{"NextLine", "\u0085", "UTF-8", ""},
        TDecodingCase{"LineSeparator", "\u2028", "UTF-8", ""},
        TDecodingCase{"CombiningAcute", "\u0301", "UTF-8", ""},
        TDecodingCase{"SoftHyphen", "\u00AD", "UTF-8", ""},
        TDecodingCase{"ZeroWidthSpace", "\u200B", "UTF-8", ""},
        TDecodingCase{"ByteOrderMark", "\uFEFF", "UTF-8", ""},
        TDecodingCase{"RightToLeftMark", "\u200F", "UTF-8", ""},
        TDecodingCase{"RightToLeftOverride", "\u202E", "UTF-8", ""},
        TDecodingCase{"LeftToRightIsolate", "\u2066", "UTF-8", ""},
        TDecodingCase{"ArabicLetterMark", "\u061C", "UTF-8", ""},
        TDecodingCase{"ArabicNumberSign", "\u0600", "UTF-8", ""},
        TDecodingCase{"CutShortUtf8", "\xE2\x80", "UTF-8", ""},
        TDecodingCase{"InvalidUtf8", "\xFF", "UTF-8", ""},
        TDecodingCase{"UnknownCharacterSet", ".", "NO-SUCH-CHARSET", ""}),
    TRowName());

struct TEnvironmentCase {
    const char* Name;
    const char* All;                  // LC_ALL; nullptr: unset
    const char* Numeric;              // LC_NUMERIC
    const char* Lang;                 // LANG
    const char* ProcessCharacterType; // the process's LC_CTYPE while the settings are read
    const char* Separator;
};

// Sets the locale variables for one case and restores them and the process's locale.
class UserLocale : public testing::TestWithParam<TEnvironmentCase> {
protected:
    void SetUp() override
    {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            saved.emplace_back(name,
                               value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            Set(name, value ? value->c_str() : nullptr);
        }
        std::setlocale(LC_ALL, "C");
    }

    static void Set(const char* name, const char* value)
    {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_P(UserLocale, SeparatorComesFromTheNumericLocaleInItsOwnCharacterSet)
{
    const TEnvironmentCase& c = GetParam();
    Set("LC_ALL", c.All);
    Set("LC_NUMERIC", c.Numeric);
    Set("LANG", c.Lang);
    ASSERT_NE(std::setlocale(LC_CTYPE, c.ProcessCharacterType), nullptr);
    const std::string before = std::setlocale(LC_ALL, nullptr);

    LoadFormatSettingsFromUserLocale();

    EXPECT_EQ(DefaultFormatSettings().ThousandSeparator, c.Separator);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << "the process's locale changed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserLocale,
    testing::Values(
        TEnvironmentCase{"NothingSetSoComma", nullptr, nullptr, nullptr, "C", ","},
        TEnvironmentCase{"LangAlone", nullptr, nullptr, "de_DE.UTF-8", "C", "."},
        TEnvironmentCase{"NumericOverLang", nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "C", "\u202F"},
        TEnvironmentCase{"AllOverNumeric", "de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "C", "."},
        TEnvironmentCase{"EmptyAllIsUnset", "", "de_CH.UTF-8", "en_US.UTF-8", "C", "\u2019"},
        TEnvironmentCase{"Koi8NumbersUnderUtf8Text", nullptr, "ru_RU.KOI8-R", "en_US.UTF-8",
                         "en_US.UTF-8", "\u00A0"},
        TEnvironmentCase{"Utf8NumbersUnderLatin1Text", nullptr, "fr_FR.UTF-8", "en_US.ISO-8859-1",
                         "en_US.ISO-8859-1", "\u202F"},
        TEnvironmentCase{"Utf8NumbersUnderCText", nullptr, "de_CH.UTF-8", nullptr, "C", "\u2019"},
        TEnvironmentCase{"MissingNumericLocaleSoComma", nullptr, "xx_XX.UTF-8", "de_DE.UTF-8", "C",
                         ","}),
    TRowName());

} // namespace
