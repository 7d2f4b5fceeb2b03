#include "platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>

namespace {

bool PlatformArgumentGiven(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Qt takes its options with one dash or two.
        const char* option = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (std::strcmp(option, "-platform") == 0 || std::strncmp(option, "-platform=", 10) == 0) {
            return true;
        }
    }
    return false;
}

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

void ChooseDefaultPlatform(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || PlatformArgumentGiven(argc, argv) ||
        !OnAWaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY") || !XDisplayAnswers()) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
