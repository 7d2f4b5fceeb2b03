// Loaded into the program by a test (LD_PRELOAD) to play a loaded machine on a display
// that lets the window manager read a window's hints while the program holds the server
// (Xwayland): the centre gravity the program writes for a box as it shows it reaches the
// display only once the window manager has managed the box, by the gravity Qt wrote.
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Long enough for any window manager to manage a window it is told of.
constexpr std::chrono::seconds Bound{10};

bool HasProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr);
    const bool has = reply != nullptr && reply->type != XCB_ATOM_NONE;
    std::free(reply);
    return has;
}

xcb_atom_t WmState(xcb_connection_t* connection)
{
    const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

void WaitUntilManaged(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = WmState(connection);
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (!HasProperty(connection, window, state) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

extern "C" xcb_void_cookie_t xcb_icccm_set_wm_normal_hints(xcb_connection_t* connection,
                                                           xcb_window_t window,
                                                           xcb_size_hints_t* hints)
{
    using TSetHints = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t, xcb_size_hints_t*);
    static const auto next =
        reinterpret_cast<TSetHints>(dlsym(RTLD_NEXT, "xcb_icccm_set_wm_normal_hints"));
    // Qt writes no centre gravity of its own.
    if (hints->win_gravity == XCB_GRAVITY_CENTER &&
        HasProperty(connection, window, XCB_ATOM_WM_TRANSIENT_FOR)) {
        WaitUntilManaged(connection, window);
    }
    return next(connection, window, hints);
}
