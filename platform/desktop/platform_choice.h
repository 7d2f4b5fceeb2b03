// ChooseDefaultPlatform: which Qt platform the program runs on when the user has not
// chosen one.
#pragma once

#include <optional>
#include <string>

// On a Wayland session with an X display that answers, X11 (through XWayland) is the
// default: a Wayland client cannot place its own windows, and the program opens centred.
// Wayland stays the fallback, and QT_QPA_PLATFORM or -platform always decide (Qt's
// -platform overrides the variable this sets). Call before the QApplication is built.
void ChooseDefaultPlatform();

// The platform named by Qt's -platform option (or --platform), read as Qt reads it: the
// last one with a value, where it is not itself the value of another of Qt's options. A
// platform that cannot start is named in the message that says so.
std::optional<std::string> PlatformOption(int argc, char** argv);

// The platforms Qt will try, in order, as one of its lists ("xcb;wayland"): its -platform
// option, else QT_QPA_PLATFORM, else its default for this session.
std::string PlatformsToTry(int argc, char** argv);
