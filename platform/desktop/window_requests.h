// TWindowRequests: what the program asks of the window manager and the X display for one
// of its windows: the frame ahead of mapping, a gravity to map it by, its
// position as the window manager should have told it, and its name.
#pragma once

#include "x11_window.h"

#include <functional>

class TWindowRequests {
public:
    // Asks the window manager to publish the frame it will give the window
    // (_NET_REQUEST_FRAME_EXTENTS). Creates no window.
    static void RequestFrameExtents(const TX11Window& window);

    // Shows the window by calling show, with a window gravity that has the window manager
    // put the frame's centre where the client's centre is (or, fromTheTop, the middle of
    // its top edge); where it knows no frame ahead, only it can centre the frame at once.
    // Qt writes a gravity of its own as it maps the window, so the hints are written again
    // inside a server grab, before the window manager can read them. Where no window
    // manager runs, the window is given the keyboard's focus in the same grab: Qt gives it
    // only once it has read that the window is mapped, and a key the user presses as the
    // window shows went meanwhile to the window below, which a modal box blocks.
    static void ShowWithGravity(const TX11Window& window, bool fromTheTop,
                                const std::function<void()>& show);

    // Gives the window Qt's own gravity back once it is mapped: kept, the centre gravity
    // would have the window manager keep the centre where the program resizes the window.
    static void RestoreQtsGravity(const TX11Window& window);

    // Tells Qt where the window is on the screen, as the window manager should have once it
    // placed it: icewm moves a new window's frame after its last word on the position, and
    // Qt trusts that word over the display. Read and told inside a server grab, so a move
    // of the window manager's comes after it.
    static void ConfirmPositionToQt(const TX11Window& window);

    // Writes an empty _NET_WM_NAME, where Qt puts the program's name for an empty title
    // (WM_NAME it leaves empty).
    static void ClearName(const TX11Window& window);
};
