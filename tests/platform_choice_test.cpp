#include "platform_choice.h"

#include "table_row.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TOptionCase {
    const char* Name;
    std::vector<std::string> Arguments; // after the program's own name
    std::optional<std::string> Platform;
    const char* QtQpaPlatform = nullptr; // unset: Qt starts from its default, xcb
};

// Each row in an environment of its own making, the test's own restored afterwards.
class PlatformOptionAsQtReadsIt : public testing::TestWithParam<TOptionCase> {
protected:
    void SetUp() override
    {
        for (const char* name : Variables) {
            saved.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        if (GetParam().QtQpaPlatform != nullptr) {
            qputenv("QT_QPA_PLATFORM", GetParam().QtQpaPlatform);
        }
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

private:
    static constexpr const char* Variables[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
    std::vector<std::pair<const char*, QByteArray>> saved;
};

// Expected values as QGuiApplication 6.4 reads its options: one or two dashes, the value
// in the next argument whatever it looks like, an option's value never read as an
// option itself, and the last -platform deciding.
TEST_P(PlatformOptionAsQtReadsIt, NamesThePlatformQtWillTry)
{
    std::vector<std::string> strings{"halvenor"};
    strings.insert(strings.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : strings) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(PlatformOption(static_cast<int>(strings.size()), argv.data()), GetParam().Platform);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatformOptionAsQtReadsIt,
    testing::Values(
        TOptionCase{"None", {}, std::nullopt},
        TOptionCase{"SingleDash", {"-platform", "xcb"}, "xcb"},
        TOptionCase{"DoubleDash", {"--platform", "offscreen"}, "offscreen"},
        TOptionCase{
            "WithPluginArguments", {"-platform", "linuxfb:fb=/dev/fb1"}, "linuxfb:fb=/dev/fb1"},
        TOptionCase{"EqualsSignIsNotTheOption", {"-platform=xcb"}, std::nullopt},
        TOptionCase{"TrailingWithoutValue", {"-platform"}, std::nullopt},
        TOptionCase{"ValueThatLooksLikeAnOption", {"-platform", "-style"}, "-style"},
        TOptionCase{"LastOneDecides", {"-platform", "xcb", "-platform", "offscreen"}, "offscreen"},
        TOptionCase{"EarlierKeptWhenTheLastHasNoValue", {"-platform", "xcb", "-platform"}, "xcb"},
        TOptionCase{"AfterOtherArguments", {"file", "-reverse", "-platform", "vnc"}, "vnc"},
        TOptionCase{"TripleDashIsAnotherOption", {"---platform", "xcb"}, std::nullopt},
        TOptionCase{"OtherOptionSharingItsStart", {"-platformtheme", "gtk3"}, std::nullopt},
        TOptionCase{
            "ThemesValueIsNotAnOption", {"-platformtheme", "-platform", "xcb"}, std::nullopt},
        TOptionCase{
            "WindowTitlesValueIsNotAnOption", {"-qwindowtitle", "-platform", "x"}, std::nullopt},
        // Under xcb, Qt's default here, it also takes the X toolkit's -title, -geometry and
        // -icon with their values.
        TOptionCase{"XTitlesValueIsNotAnOption", {"-title", "-platform", "xcb"}, std::nullopt},
        TOptionCase{"XTitleOnAnotherPlatformTakesNoValue",
                    {"-platform", "wayland", "-title", "-platform", "offscreen"},
                    "offscreen"},
        TOptionCase{"XTitleUnderAnotherChosenPlatformTakesNoValue",
                    {"-title", "-platform", "offscreen"},
                    "offscreen",
                    "wayland"},
        // Qt reads -style and -plugin only once it has started the platform.
        TOptionCase{"StyleTakesNothingFromIt", {"-style", "-platform", "offscreen"}, "offscreen"}),
    TRowName());

} // namespace
