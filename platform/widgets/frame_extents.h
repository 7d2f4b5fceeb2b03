// TFrameExtents: the window manager's frame around a top-level window on X11, read from
// _NET_FRAME_EXTENTS and asked for ahead of mapping with _NET_REQUEST_FRAME_EXTENTS.
#pragma once

#include <QMargins>

#include <optional>

class QWindow;

class TFrameExtents {
public:
    // Whether windows are on an X11 display, where these hints exist at all.
    static bool OnX11();

    // Asks the window manager to publish the frame it will give the window, where it says
    // it supports that; returns whether the request was sent. Creates no window.
    static bool Request(const QWindow* window);

    // The published frame in the window's logical pixels; none while the window manager
    // has published none (no window manager, or not yet).
    static std::optional<QMargins> Read(const QWindow* window);

    // Whether an event from the display says the window's frame was (re)published.
    static bool IsFrameChange(const void* event, const QWindow* window);
};
