#include "window_requests.h"

#include "window_manager_hints.h"

#include <xcb/xcb_icccm.h>

namespace {

// Keeps the rest of the size hints as Qt wrote them.
void SetGravity(const TX11Window& window, xcb_gravity_t gravity)
{
    xcb_connection_t* connection = window.Connection();
    xcb_size_hints_t hints{};
    xcb_icccm_get_wm_normal_hints_reply(
        connection, xcb_icccm_get_wm_normal_hints(connection, window.Id), &hints, nullptr);
    xcb_icccm_size_hints_set_win_gravity(&hints, gravity);
    xcb_icccm_set_wm_normal_hints(connection, window.Id, &hints);
}

} // namespace

void TWindowRequests::RequestFrameExtents(const TX11Window& window)
{
    xcb_ewmh_request_frame_extents(window.Ewmh, window.Screen, window.Id);
    xcb_flush(window.Connection());
}

void TWindowRequests::ShowWithGravity(const TX11Window& window, bool fromTheTop,
                                      const std::function<void()>& show)
{
    xcb_grab_server(window.Connection());
    show();
    SetGravity(window, fromTheTop ? XCB_GRAVITY_NORTH : XCB_GRAVITY_CENTER);
    if (TWindowManagerHints::ScreenManager(window) == XCB_WINDOW_NONE) {
        xcb_set_input_focus(window.Connection(), XCB_INPUT_FOCUS_PARENT, window.Id,
                            XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(window.Connection());
    xcb_flush(window.Connection());
}

void TWindowRequests::RestoreQtsGravity(const TX11Window& window)
{
    // Qt places its windows by the client's own corner, not the frame's.
    SetGravity(window, XCB_GRAVITY_STATIC);
    xcb_flush(window.Connection());
}

void TWindowRequests::ConfirmPositionToQt(const TX11Window& window)
{
    xcb_connection_t* connection = window.Connection();
    xcb_grab_server(connection);
    const auto geometry = TX11Window::Owned(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window.Id), nullptr));
    const auto origin =
        geometry == nullptr
            ? TX11Window::Owned<xcb_translate_coordinates_reply_t>(nullptr)
            : TX11Window::Owned(xcb_translate_coordinates_reply(
                  connection,
                  xcb_translate_coordinates(connection, window.Id, geometry->root, 0, 0), nullptr));
    if (origin != nullptr) {
        // ICCCM's word on a move: a synthetic ConfigureNotify in the root's coordinates.
        xcb_configure_notify_event_t notify{};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = window.Id;
        notify.window = window.Id;
        notify.x = origin->dst_x;
        notify.y = origin->dst_y;
        notify.width = geometry->width;
        notify.height = geometry->height;
        notify.border_width = geometry->border_width;
        xcb_send_event(connection, 0, window.Id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notify));
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

void TWindowRequests::ClearName(const TX11Window& window)
{
    xcb_ewmh_set_wm_name(window.Ewmh, window.Id, 0, nullptr);
    xcb_flush(window.Connection());
}
