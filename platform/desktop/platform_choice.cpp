#include "platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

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

} // namespace

std::optional<std::string> PlatformOption(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "-platform" || option == "--platform") {
            return std::string(argv[i + 1]);
        }
    }
    return std::nullopt;
}

void ChooseDefaultPlatform(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || PlatformOption(argc, argv).has_value() ||
        !OnAWaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY") || !XDisplayAnswers()) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
