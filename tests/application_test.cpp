#include "application.h"
#include "result_box.h"
#include "table_row.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct TFileNameCase {
    const char* Name;
    std::string_view Path; // bytes, as the system gives them
    const char* Title;
};

class TitleFromBytes : public testing::TestWithParam<TFileNameCase> {};

TEST_P(TitleFromBytes, FollowsTheRuleWithWhatIsNotUtf8AsReplacementCharacters)
{
    EXPECT_EQ(TApplication::TitleFromExecutableFileName(GetParam().Path),
              QString::fromUtf8(GetParam().Title));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TitleFromBytes,
    testing::Values(TFileNameCase{"Utf8", "/opt/HAL\xC3\x89.bin", "Hal\u00E9"},
                    TFileNameCase{"Latin1ByteLast", "/opt/HAL\xC9.bin", "Hal\uFFFD"},
                    TFileNameCase{"Latin1ByteFirst",
                                  "/opt/\xC9"
                                  "COLE",
                                  "\uFFFDcole"},
                    TFileNameCase{"Latin1InTheDirectoryOnly", "/h\xE9/PuzZle.x", "Puzzle"}),
    TRowName());

TEST(ResultBoxName, IsItsTitleForScreenReaders)
{
    TResultBox box("No solutions less than  100,000");
    box.show();
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), TApplication::Title());
    EXPECT_EQ(TApplication::Title(), "halvenor_ui_tests");
}

} // namespace
