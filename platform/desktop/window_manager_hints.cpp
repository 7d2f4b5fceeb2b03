#include "window_manager_hints.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

// The window manager lists what it supports on the root window; a window manager that
// does not list the request may never answer it.
bool ListsFrameRequests(const TX11Window& window, xcb_get_property_cookie_t supported)
{
    xcb_ewmh_get_atoms_reply_t listed{};
    if (xcb_ewmh_get_supported_reply(window.Ewmh, supported, &listed, nullptr) == 0) {
        return false;
    }
    const bool lists = std::count(listed.atoms, listed.atoms + listed.atoms_len,
                                  window.Ewmh->_NET_REQUEST_FRAME_EXTENTS) > 0;
    xcb_ewmh_get_atoms_reply_wipe(&listed);
    return lists;
}

xcb_window_t Owner(xcb_connection_t* connection, xcb_get_selection_owner_cookie_t selection)
{
    const auto owner =
        TX11Window::Owned(xcb_get_selection_owner_reply(connection, selection, nullptr));
    return owner != nullptr ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Qt's screens of the default X screen are one virtual desktop, the primary screen's;
// which root a screen of another X screen has, Qt does not say.
bool IsOnTheRoot(const QScreen* screen)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr && primary->virtualSiblings().contains(screen);
}

// A window that has gone answers with an error, which is an answer here: asked for with
// an error pointer, it does not reach Qt's event queue as a fault.
std::optional<xcb_window_t> CheckedWindow(const TX11Window& root, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    xcb_window_t named = XCB_WINDOW_NONE;
    const xcb_get_property_cookie_t check = xcb_get_property(
        root.Connection(), 0, window, root.Ewmh->_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 0, 1);
    const bool found =
        xcb_ewmh_get_supporting_wm_check_reply(root.Ewmh, check, &named, &error) != 0;
    std::free(error);
    return found ? std::optional<xcb_window_t>(named) : std::nullopt;
}

// EWMH: a window manager that runs names a window of its own on the root, and that
// window names itself; one that has gone leaves its work area and the name behind, but
// not the window.
bool WindowManagerRuns(const TX11Window& root)
{
    const std::optional<xcb_window_t> named = CheckedWindow(root, root.Id);
    return named.has_value() && CheckedWindow(root, *named) == named;
}

// The current desktop's work area, in device pixels.
std::optional<xcb_ewmh_geometry_t> CurrentDesktopsArea(const TX11Window& root)
{
    const xcb_get_property_cookie_t current = xcb_ewmh_get_current_desktop(root.Ewmh, root.Screen);
    const xcb_get_property_cookie_t areas = xcb_ewmh_get_workarea(root.Ewmh, root.Screen);
    std::uint32_t desktop = 0;
    xcb_ewmh_get_current_desktop_reply(root.Ewmh, current, &desktop, nullptr);
    xcb_ewmh_get_workarea_reply_t listed{};
    if (xcb_ewmh_get_workarea_reply(root.Ewmh, areas, &listed, nullptr) == 0) {
        return std::nullopt;
    }
    const std::optional<xcb_ewmh_geometry_t> area =
        desktop < listed.workarea_len ? std::optional(listed.workarea[desktop]) : std::nullopt;
    xcb_ewmh_get_workarea_reply_wipe(&listed);
    return area;
}

} // namespace

bool TWindowManagerHints::AnswersFrameRequests(const TX11Window& window)
{
    const xcb_get_property_cookie_t supported = xcb_ewmh_get_supported(window.Ewmh, window.Screen);
    const xcb_get_selection_owner_cookie_t manager =
        xcb_get_selection_owner(window.Connection(), window.WindowManagerSelection);
    const bool lists = ListsFrameRequests(window, supported);
    const bool managed = Owner(window.Connection(), manager) != XCB_WINDOW_NONE;
    return lists && managed;
}

xcb_window_t TWindowManagerHints::ScreenManager(const TX11Window& window)
{
    return Owner(window.Connection(),
                 xcb_get_selection_owner(window.Connection(), window.WindowManagerSelection));
}

std::optional<QMargins> TWindowManagerHints::FrameExtents(const TX11Window& window,
                                                          qreal devicePixelRatio)
{
    xcb_ewmh_get_extents_reply_t sides{};
    if (xcb_ewmh_get_frame_extents_reply(window.Ewmh,
                                         xcb_ewmh_get_frame_extents(window.Ewmh, window.Id), &sides,
                                         nullptr) == 0) {
        return std::nullopt;
    }
    // In device pixels.
    const auto logical = [devicePixelRatio](std::uint32_t side) {
        return qRound(static_cast<qreal>(std::min<std::uint32_t>(side, 1u << 16)) /
                      devicePixelRatio);
    };
    return QMargins(logical(sides.left), logical(sides.top), logical(sides.right),
                    logical(sides.bottom));
}

QRect TWindowManagerHints::ScreenGeometry(const TX11Window& root, const QScreen* screen)
{
    const QRect geometry = screen->geometry();
    if (!geometry.isEmpty() || !IsOnTheRoot(screen)) {
        return geometry;
    }
    const auto rootGeometry = TX11Window::Owned(xcb_get_geometry_reply(
        root.Connection(), xcb_get_geometry(root.Connection(), root.Id), nullptr));
    if (rootGeometry == nullptr) {
        return geometry;
    }
    const qreal ratio = screen->devicePixelRatio();
    return QRect(0, 0, static_cast<int>(rootGeometry->width / ratio),
                 static_cast<int>(rootGeometry->height / ratio));
}

std::optional<QRect> TWindowManagerHints::WorkArea(const TX11Window& root, const QScreen* screen)
{
    if (screen == nullptr || !IsOnTheRoot(screen) || !WindowManagerRuns(root)) {
        return std::nullopt;
    }
    const std::optional<xcb_ewmh_geometry_t> area = CurrentDesktopsArea(root);
    if (!area.has_value()) {
        return std::nullopt;
    }
    // Device pixels; a screen's logical geometry keeps its device origin and scales from it.
    const qreal ratio = screen->devicePixelRatio();
    const QRect logicalScreen = ScreenGeometry(root, screen);
    const QRect deviceScreen(logicalScreen.topLeft(), logicalScreen.size() * ratio);
    const QRect inScreen = QRect(static_cast<int>(area->x), static_cast<int>(area->y),
                                 static_cast<int>(area->width), static_cast<int>(area->height))
                               .intersected(deviceScreen);
    if (inScreen.isEmpty()) {
        return std::nullopt;
    }
    const QPoint origin = logicalScreen.topLeft();
    const auto toLogical = [origin, ratio](QPoint device) {
        return origin + (device - origin) / ratio;
    };
    return QRect(toLogical(inScreen.topLeft()),
                 toLogical(inScreen.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
}
