#include "platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool OnAWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// Asking Qt for xcb first on a display that does not answer would cost two warnings
// before it falls back; a connection of our own is cheap and says for sure.
bool XDisplayAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The platform Qt 6.4 starts from before it reads its options: QT_QPA_PLATFORM, else
// Wayland on a Wayland session but GNOME's, else its default, xcb.
std::string PlatformBeforeOptions()
{
    const QByteArray variable = qgetenv("QT_QPA_PLATFORM");
    if (!variable.isEmpty()) {
        return variable.toStdString();
    }
    const QByteArray desktops =
        qgetenv("XDG_CURRENT_DESKTOP").toLower() + ':' + qgetenv("XDG_SESSION_DESKTOP").toLower();
    return qgetenv("XDG_SESSION_TYPE") == "wayland" && !desktops.contains("gnome") ? "wayland;xcb"
                                                                                   : "xcb";
}

// The options QGuiApplication reads before it starts the platform that take the next
// argument as their value, whatever it is; on xcb also the X toolkit's names.
bool TakesAValue(std::string_view option, std::string_view platform)
{
    constexpr std::array<std::string_view, 6> Always{"-platform",      "-platformpluginpath",
                                                     "-platformtheme", "-qwindowgeometry",
                                                     "-qwindowtitle",  "-qwindowicon"};
    constexpr std::array<std::string_view, 3> OnXcb{"-geometry", "-title", "-icon"};
    return std::find(Always.begin(), Always.end(), option) != Always.end() ||
           (platform.starts_with("xcb") &&
            std::find(OnXcb.begin(), OnXcb.end(), option) != OnXcb.end());
}

} // namespace

std::optional<std::string> PlatformOption(int argc, char** argv)
{
    std::optional<std::string> chosen;
    std::string platform = PlatformBeforeOptions();
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr || argv[i][0] != '-') {
            continue;
        }
        std::string_view option = argv[i];
        if (option.starts_with("--")) {
            option.remove_prefix(1);
        }
        if (TakesAValue(option, platform) && ++i < argc && option == "-platform") {
            chosen = argv[i];
            platform = *chosen;
        }
    }
    return chosen;
}

std::string PlatformsToTry(int argc, char** argv)
{
    return PlatformOption(argc, argv).value_or(PlatformBeforeOptions());
}

void ChooseDefaultPlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !OnAWaylandSession() ||
        qEnvironmentVariableIsEmpty("DISPLAY") || !XDisplayAnswers()) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
