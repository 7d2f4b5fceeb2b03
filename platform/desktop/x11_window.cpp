#include "x11_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <string>

// Last: Xlib's macros (None, Status, ...) would otherwise reach the headers above.
#include <X11/Xlib.h>

namespace {

struct TDisplay {
    xcb_ewmh_connection_t Ewmh{};
    int Screen = 0;
    xcb_atom_t WindowManagerSelection = XCB_ATOM_NONE;
    bool Connected = false;
};

// The X screen Qt opens its windows on, the display's default: on a display of several X
// screens, DISPLAY=:0.1 puts them on the second one.
int ScreenOfWindows(const QNativeInterface::QX11Application& x11)
{
    int number = 0;
    if (x11.display() != nullptr) {
        number = XDefaultScreen(x11.display());
    } else {
        xcb_parse_display(nullptr, nullptr, nullptr, &number);
    }
    return number;
}

// EWMH's atoms and the screen's WM_Sn are interned together, in one round trip.
TDisplay Connect()
{
    TDisplay display;
    const auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return display;
    }
    xcb_connection_t* connection = x11->connection();
    display.Screen = ScreenOfWindows(*x11);
    const std::string selection = "WM_S" + std::to_string(display.Screen);
    xcb_intern_atom_cookie_t* ewmhAtoms = xcb_ewmh_init_atoms(connection, &display.Ewmh);
    const xcb_intern_atom_cookie_t selectionAtom = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(selection.size()), selection.c_str());
    const bool ewmh =
        ewmhAtoms != nullptr && xcb_ewmh_init_atoms_replies(&display.Ewmh, ewmhAtoms, nullptr) != 0;
    const auto atom = TX11Window::Owned(xcb_intern_atom_reply(connection, selectionAtom, nullptr));
    display.Connected = ewmh && atom != nullptr && display.Screen < display.Ewmh.nb_screens;
    if (display.Connected) {
        display.WindowManagerSelection = atom->atom;
    }
    return display;
}

} // namespace

std::optional<TX11Window> TX11Window::Of(const QWidget* widget)
{
    const QWindow* window = widget != nullptr ? widget->windowHandle() : nullptr;
    std::optional<TX11Window> x11 = Root();
    if (!x11 || window == nullptr || window->handle() == nullptr) {
        return std::nullopt;
    }
    x11->Id = static_cast<xcb_window_t>(window->winId());
    return x11;
}

std::optional<TX11Window> TX11Window::Root()
{
    static TDisplay display = Connect();
    if (!display.Connected) {
        return std::nullopt;
    }
    return TX11Window{display.Ewmh.screens[display.Screen]->root, &display.Ewmh, display.Screen,
                      display.WindowManagerSelection};
}
