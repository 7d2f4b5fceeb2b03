// TWindowManagerHints: what the window manager says about the desktop and a window's
// frame on X11 (EWMH): _NET_FRAME_EXTENTS and _NET_WORKAREA, while _NET_SUPPORTING_WM_CHECK
// says the window manager that wrote them still runs, and which one manages the screen
// (ICCCM's WM_Sn).
#pragma once

#include "x11_window.h"

#include <QMargins>
#include <QRect>

#include <optional>

class QScreen;

class TWindowManagerHints {
public:
    // Whether the window manager answers _NET_REQUEST_FRAME_EXTENTS ahead of mapping: it
    // says it supports the request and owns its screen's WM_Sn selection as ICCCM asks
    // (the one that lists the request without owning it, fluxbox, answers only after
    // mapping).
    static bool AnswersFrameRequests(const TX11Window& window);

    // The window that holds the WM_Sn selection of the window's screen, for the window
    // manager that runs there; 0 where none does.
    static xcb_window_t ScreenManager(const TX11Window& window);

    // The published frame in the window's logical pixels; none while the window manager
    // has published none (no window manager, or not yet).
    static std::optional<QMargins> FrameExtents(const TX11Window& window, qreal devicePixelRatio);

    // The current desktop less its panels, on this screen, in logical pixels, read from
    // the root window; none where no window manager runs, or it publishes no work area.
    // Qt drops the work area as soon as there are two monitors, where the panels still
    // are, and keeps the one a window manager that has gone left behind.
    static std::optional<QRect> WorkArea(const TX11Window& root, const QScreen* screen);

    // The screen's geometry in logical pixels; where Qt has none to give (no monitor is
    // active), the whole of the root window.
    static QRect ScreenGeometry(const TX11Window& root, const QScreen* screen);
};
