// TWindowManagerHints: what the window manager says about the desktop and a window's
// frame on X11 (EWMH): _NET_FRAME_EXTENTS, asked for ahead of mapping with
// _NET_REQUEST_FRAME_EXTENTS, and _NET_WORKAREA, while _NET_SUPPORTING_WM_CHECK says the
// window manager that wrote it still runs.
#pragma once

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

class QScreen;
class QWindow;

class TWindowManagerHints {
public:
    // Whether windows are on an X11 display, where these hints exist at all.
    static bool OnX11();

    // Asks the window manager to publish the frame it will give the window, where it says
    // it supports that and owns its screen's WM_Sn selection as ICCCM asks (the one that
    // lists the request without owning it, fluxbox, answers only after mapping); returns
    // whether the request was sent, that is whether an answer is worth waiting for.
    // Creates no window.
    static bool RequestFrameExtents(const QWindow* window);

    // Asks the window manager to make the window active, as the program's own request made
    // at the timestamp, in place of the active window given (none: null). The window
    // manager may refuse a request older than the user's latest activity it knows of.
    static void RequestActivation(const QWindow* window, std::uint32_t timestamp,
                                  const QWindow* active);

    // The time an event from the display says a key or a button was pressed; none for
    // any other event.
    static std::optional<std::uint32_t> PressTime(const void* event);

    // Whether the event from the display tells that the window has been given the
    // keyboard's focus.
    static bool IsFocusIn(const void* event, const QWindow* window);

    // The window that holds the WM_Sn selection of the screen windows open on, for the
    // window manager that runs there; 0 where none does.
    static std::uint32_t ScreenManager();

    // The published frame in the window's logical pixels; none while the window manager
    // has published none (no window manager, or not yet).
    static std::optional<QMargins> FrameExtents(const QWindow* window);

    // Shows the window by calling show, with a window gravity that has the window manager
    // put the frame's centre where the client's centre is (or, fromTheTop, the middle of
    // its top edge); where it knows no frame ahead, only it can centre the frame at once.
    // Qt writes a gravity of its own as it maps the window, so the hints are written again
    // inside a server grab, before the window manager can read them. Where no window
    // manager runs, the window is given the keyboard's focus in the same grab: Qt gives it
    // only once it has read that the window is mapped, and a key the user presses as the
    // window shows went meanwhile to the window below, which a modal box blocks.
    static void ShowWithGravity(const QWindow* window, bool fromTheTop,
                                const std::function<void()>& show);

    // Gives the window Qt's own gravity back once it is mapped: kept, the centre gravity
    // would have the window manager keep the centre where the program resizes the window.
    static void RestoreQtsGravity(const QWindow* window);

    // Tells Qt where the window is on the screen, as the window manager should have once it
    // placed it: icewm moves a new window's frame after its last word on the position, and
    // Qt trusts that word over the display. Read and told inside a server grab, so a move
    // of the window manager's comes after it.
    static void ConfirmPosition(const QWindow* window);

    // Whether an event from the display says the window was mapped.
    static bool IsMapping(const void* event, const QWindow* window);

    // Moves the window a pixel to the right on the display, where Qt would only move it
    // once it shows it. Unmapped, the move goes by way of the window manager, which passes
    // it on in turn.
    static void MoveAside(const QWindow* window);

    // Whether the display itself says the window was moved or resized. A window manager's
    // synthetic word on the place is left out: openbox sends one to a window whose frame it
    // was asked for while it works the frame out, before it publishes it.
    static bool IsConfigured(const void* event, const QWindow* window);

    // Whether an event from the display says the window's frame was (re)published.
    static bool IsFrameExtentsChange(const void* event, const QWindow* window);

    // Writes an empty _NET_WM_NAME, where Qt puts the program's name for an empty title
    // (WM_NAME it leaves empty). Nothing off X11 or before the native window is made.
    static void ClearName(const QWindow* window);

    // Whether the display's keyboard focus is on the window itself.
    static bool HoldsInputFocus(const QWindow* window);

    // Moves the display's keyboard focus from the one window to the other where the one
    // holds it, as ICCCM lets a program move it between windows of its own.
    static void PassFocus(const QWindow* from, const QWindow* to);

    // The current desktop less its panels, on this screen, in logical pixels, read from
    // the screen's own root window; none where no window manager runs, or it publishes no
    // work area. Qt drops the work area as soon as there are two monitors, where the panels
    // still are, and keeps the one a window manager that has gone left behind.
    static std::optional<QRect> WorkArea(const QScreen* screen);

    // The screen's geometry in logical pixels; where Qt has none to give (no monitor is
    // active), the whole of its root window.
    static QRect ScreenGeometry(const QScreen* screen);
};
