#include "application.h"
#include "table_row.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct TTitleCase {
    const char* Name;
    std::string_view Path; // bytes, as the system gives them
    const char* Title;
};

class ApplicationTitle : public testing::TestWithParam<TTitleCase> {};

TEST_P(ApplicationTitle, IsTheFileNameCutAtTheFirstDotWithTheRestInLowerCase)
{
    EXPECT_EQ(TApplication::TitleFromExecutableFileName(GetParam().Path),
              QString::fromUtf8(GetParam().Title));
}

// Bytes that are not UTF-8 read as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationTitle,
    testing::Values(TTitleCase{"Plain", "/usr/bin/halvenor", "halvenor"},
                    TTitleCase{"MixedCase", "/opt/HalVenor", "Halvenor"},
                    TTitleCase{"AllCapitals", "HALVENOR", "Halvenor"},
                    TTitleCase{"CutAtFirstDot", "/tmp/PuzZle.Test.bin", "Puzzle"},
                    TTitleCase{"DotInDirectoryIgnored", "/home/a.b/Solver", "Solver"},
                    TTitleCase{"LeadingDotLeavesNothing", "/tmp/.hidden", ""},
                    TTitleCase{"DotsOnlyLeaveNothing", "/tmp/...", ""},
                    TTitleCase{"FirstKeepsLowerCase", "/tmp/hALVENOR", "halvenor"},
                    TTitleCase{"NonAsciiLowered", "/tmp/ÉCOLE.x", "École"},
                    TTitleCase{"NonAsciiFirstKept", "/tmp/ÖLÄND", "Öländ"},
                    TTitleCase{"FirstOutsideTheBasicPlane", "/tmp/\U0001D400BC", "\U0001D400bc"},
                    TTitleCase{"GreekLowered", "/tmp/ΑΒΓ", "Αβγ"},
                    TTitleCase{"PlaceholderKept", "/tmp/ab[*]cd", "ab[*]cd"},
                    TTitleCase{"DoubledPlaceholderKept", "/tmp/Ab[*][*]cd.x", "Ab[*][*]cd"},
                    TTitleCase{"Utf8", "/opt/HAL\xC3\x89.bin", "Hal\u00E9"},
                    TTitleCase{"Latin1ByteLast", "/opt/HAL\xC9.bin", "Hal\uFFFD"},
                    TTitleCase{"Latin1ByteFirst",
                               "/opt/\xC9"
                               "COLE",
                               "\uFFFDcole"},
                    TTitleCase{"Latin1InTheDirectoryOnly", "/h\xE9/PuzZle.x", "Puzzle"}),
    TRowName());

} // namespace
