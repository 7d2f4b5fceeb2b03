// TX11Window: a window on the X display as the ICCCM and EWMH libraries take it: its id,
// with Qt's connection, EWMH's atoms and the X screen it is on.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <memory>
#include <optional>

class QWidget;

struct TX11Window {
    xcb_window_t Id = XCB_WINDOW_NONE;
    // Qt's connection and EWMH's atoms, interned once per process.
    xcb_ewmh_connection_t* Ewmh = nullptr;
    // The X screen Qt opens its windows on, by number as EWMH's calls name its root, and
    // ICCCM's WM_Sn for it: a window manager owns the selection of the screen it manages.
    int Screen = 0;
    xcb_atom_t WindowManagerSelection = XCB_ATOM_NONE;

    xcb_connection_t* Connection() const { return Ewmh->connection; }

    // The widget's native window; none off X11, for no widget, or before it is made.
    static std::optional<TX11Window> Of(const QWidget* widget);

    // The root window of the X screen Qt opens its windows on; none off X11.
    static std::optional<TX11Window> Root();

    // A reply from the display, freed as libxcb asks.
    template <typename TReply>
    static std::unique_ptr<TReply, decltype(&std::free)> Owned(TReply* reply)
    {
        return {reply, &std::free};
    }
};
