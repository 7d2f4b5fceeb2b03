#include "window_manager_hints.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Status, ...) would otherwise reach the headers above.
#include <X11/Xlib.h>

namespace {

template <typename TReply>
using TReplyPointer = std::unique_ptr<TReply, decltype(&std::free)>;

template <typename TReply>
TReplyPointer<TReply> Owned(TReply* reply)
{
    return TReplyPointer<TReply>(reply, &std::free);
}

xcb_connection_t* Connection()
{
    if (!TWindowManagerHints::OnX11()) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

struct TAtoms {
    xcb_atom_t FrameExtents = XCB_ATOM_NONE;
    xcb_atom_t RequestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t WorkArea = XCB_ATOM_NONE;
    xcb_atom_t CurrentDesktop = XCB_ATOM_NONE;
    xcb_atom_t SupportingWindowManagerCheck = XCB_ATOM_NONE;
    xcb_atom_t Name = XCB_ATOM_NONE;
    xcb_atom_t Utf8String = XCB_ATOM_NONE;
    xcb_atom_t ActiveWindow = XCB_ATOM_NONE;
};

// Interned once per process, in one round trip.
const TAtoms& Atoms(xcb_connection_t* connection)
{
    static const TAtoms atoms = [connection] {
        constexpr std::size_t Count = 9;
        const std::array<const char*, Count> names{
            "_NET_FRAME_EXTENTS",   "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED", "_NET_WORKAREA",
            "_NET_CURRENT_DESKTOP", "_NET_SUPPORTING_WM_CHECK",   "_NET_WM_NAME",   "UTF8_STRING",
            "_NET_ACTIVE_WINDOW"};
        std::array<xcb_intern_atom_cookie_t, Count> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            cookies[i] = xcb_intern_atom(
                connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        }
        std::array<xcb_atom_t, Count> values{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto reply = Owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
            values[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return TAtoms{values[0], values[1], values[2], values[3], values[4],
                      values[5], values[6], values[7], values[8]};
    }();
    return atoms;
}

// The window manager lists what it supports on the root window; a window manager that
// does not list the request may never answer it.
bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atoms(connection).Supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (reply == nullptr || reply->format != 32) {
        return false;
    }
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(listed, listed + count, hint) != listed + count;
}

using TCardinals = std::vector<std::uint32_t>;

TCardinals CardinalProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                            std::uint32_t longest, xcb_atom_t type = XCB_ATOM_CARDINAL)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, longest), nullptr));
    if (reply == nullptr || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return TCardinals(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// ICCCM: a window manager owns the selection WM_Sn of the screen n it manages.
xcb_atom_t WindowManagerSelection(xcb_connection_t* connection, int screen)
{
    const std::string name = "WM_S" + std::to_string(screen);
    const auto atom = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto owner = Owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner != nullptr ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// The X screen Qt opens its windows on, the display's default: on a display of several X
// screens, DISPLAY=:0.1 puts them on the second one.
struct TXScreen {
    int Number = 0;
    xcb_window_t Root = XCB_WINDOW_NONE;
};

TXScreen ScreenOfWindows(xcb_connection_t* connection)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    int number = 0;
    if (x11 != nullptr && x11->display() != nullptr) {
        number = XDefaultScreen(x11->display());
    } else {
        xcb_parse_display(nullptr, nullptr, nullptr, &number);
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; roots.rem > 0 && skipped < number; ++skipped) {
        xcb_screen_next(&roots);
    }
    return {number, roots.rem > 0 ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE}};
}

// Qt's screens of the default X screen are one virtual desktop, the primary screen's;
// which root a screen of another X screen has, Qt does not say.
xcb_window_t ScreenRoot(xcb_connection_t* connection, const QScreen* screen)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr && primary->virtualSiblings().contains(screen)
               ? ScreenOfWindows(connection).Root
               : xcb_window_t{XCB_WINDOW_NONE};
}

// A window that has gone answers with an error, which is an answer here: asked for with
// an error pointer, it does not reach Qt's event queue as a fault.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t name)
{
    xcb_generic_error_t* error = nullptr;
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_WINDOW, 0, 1), &error));
    std::free(error);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// EWMH: a window manager that runs names a window of its own on the root, and that
// window names itself; one that has gone leaves its work area and the name behind, but
// not the window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = Atoms(connection).SupportingWindowManagerCheck;
    const std::optional<xcb_window_t> named = WindowProperty(connection, root, check);
    return named.has_value() && WindowProperty(connection, *named, check) == named;
}

// ICCCM's WM_SIZE_HINTS: 18 cardinals, the flags first and the window gravity last.
constexpr std::uint32_t SizeHintsLength = 18;
constexpr std::uint32_t WindowGravityFlag = 1u << 9;

void SetGravity(xcb_connection_t* connection, xcb_window_t window, std::uint32_t gravity)
{
    TCardinals hints = CardinalProperty(connection, window, XCB_ATOM_WM_NORMAL_HINTS,
                                        SizeHintsLength, XCB_ATOM_WM_SIZE_HINTS);
    hints.resize(SizeHintsLength, 0);
    hints.front() |= WindowGravityFlag;
    hints.back() = gravity;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsLength, hints.data());
}

} // namespace

bool TWindowManagerHints::OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool TWindowManagerHints::RequestFrameExtents(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return false;
    }
    const TXScreen screen = ScreenOfWindows(connection);
    const TAtoms& atoms = Atoms(connection);
    if (screen.Root == XCB_WINDOW_NONE ||
        !Supports(connection, screen.Root, atoms.RequestFrameExtents)) {
        return false;
    }
    const xcb_atom_t selection = WindowManagerSelection(connection, screen.Number);
    if (selection == XCB_ATOM_NONE || SelectionOwner(connection, selection) == XCB_WINDOW_NONE) {
        return false;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window->winId());
    request.type = atoms.RequestFrameExtents;
    xcb_send_event(connection, 0, screen.Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

void TWindowManagerHints::RequestActivation(const QWindow* window, std::uint32_t timestamp,
                                            const QWindow* active)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const TXScreen screen = ScreenOfWindows(connection);
    if (screen.Root == XCB_WINDOW_NONE) {
        return;
    }
    constexpr std::uint32_t FromAnApplication = 1;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window->winId());
    request.type = Atoms(connection).ActiveWindow;
    request.data.data32[0] = FromAnApplication;
    request.data.data32[1] = timestamp;
    request.data.data32[2] = active != nullptr && active->handle() != nullptr
                                 ? static_cast<std::uint32_t>(active->winId())
                                 : std::uint32_t{XCB_WINDOW_NONE};
    xcb_send_event(connection, 0, screen.Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

std::optional<std::uint32_t> TWindowManagerHints::PressTime(const void* event)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    switch (generic->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        return static_cast<const xcb_key_press_event_t*>(event)->time;
    case XCB_BUTTON_PRESS:
        return static_cast<const xcb_button_press_event_t*>(event)->time;
    default:
        return std::nullopt;
    }
}

bool TWindowManagerHints::IsFocusIn(const void* event, const QWindow* window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_FOCUS_IN || window == nullptr ||
        window->handle() == nullptr) {
        return false;
    }
    // One for the pointer's sake says the focus is elsewhere.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(event);
    return focus->event == window->winId() && focus->detail != XCB_NOTIFY_DETAIL_POINTER;
}

std::uint32_t TWindowManagerHints::ScreenManager()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return XCB_WINDOW_NONE;
    }
    const xcb_atom_t selection =
        WindowManagerSelection(connection, ScreenOfWindows(connection).Number);
    return selection != XCB_ATOM_NONE ? SelectionOwner(connection, selection)
                                      : xcb_window_t{XCB_WINDOW_NONE};
}

std::optional<QMargins> TWindowManagerHints::FrameExtents(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return std::nullopt;
    }
    const TCardinals sides = CardinalProperty(
        connection, static_cast<xcb_window_t>(window->winId()), Atoms(connection).FrameExtents, 4);
    if (sides.size() != 4) {
        return std::nullopt;
    }
    // left, right, top, bottom, in device pixels.
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](std::uint32_t side) {
        return qRound(static_cast<qreal>(std::min<std::uint32_t>(side, 1u << 16)) / ratio);
    };
    return QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
}

void TWindowManagerHints::ShowWithGravity(const QWindow* window, bool fromTheTop,
                                          const std::function<void()>& show)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        show();
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_grab_server(connection);
    show();
    SetGravity(connection, id, fromTheTop ? XCB_GRAVITY_NORTH : XCB_GRAVITY_CENTER);
    if (ScreenManager() == XCB_WINDOW_NONE && window->isVisible()) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

void TWindowManagerHints::ConfirmPosition(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_grab_server(connection);
    const auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    const auto origin =
        geometry == nullptr
            ? TReplyPointer<xcb_translate_coordinates_reply_t>(nullptr, &std::free)
            : Owned(xcb_translate_coordinates_reply(
                  connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0),
                  nullptr));
    if (origin != nullptr) {
        // ICCCM's word on a move: a synthetic ConfigureNotify in the root's coordinates.
        xcb_configure_notify_event_t notify{};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = id;
        notify.window = id;
        notify.x = origin->dst_x;
        notify.y = origin->dst_y;
        notify.width = geometry->width;
        notify.height = geometry->height;
        notify.border_width = geometry->border_width;
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notify));
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

bool TWindowManagerHints::IsMapping(const void* event, const QWindow* window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return (generic->response_type & 0x7f) == XCB_MAP_NOTIFY && window->handle() != nullptr &&
           static_cast<const xcb_map_notify_event_t*>(event)->window == window->winId();
}

void TWindowManagerHints::MoveAside(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (geometry == nullptr) {
        return;
    }
    const std::uint32_t x = static_cast<std::uint32_t>(geometry->x + 1);
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X, &x);
    xcb_flush(connection);
}

bool TWindowManagerHints::IsConfigured(const void* event, const QWindow* window)
{
    // The server's own notice has the top bit clear; one sent by a client has it set.
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return generic->response_type == XCB_CONFIGURE_NOTIFY && window->handle() != nullptr &&
           static_cast<const xcb_configure_notify_event_t*>(event)->window == window->winId();
}

void TWindowManagerHints::RestoreQtsGravity(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    // Qt places its windows by the client's own corner, not the frame's.
    SetGravity(connection, static_cast<xcb_window_t>(window->winId()), XCB_GRAVITY_STATIC);
    xcb_flush(connection);
}

bool TWindowManagerHints::IsFrameExtentsChange(const void* event, const QWindow* window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY || window->handle() == nullptr) {
        return false;
    }
    xcb_connection_t* connection = Connection();
    const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
    return connection != nullptr && property->window == window->winId() &&
           property->atom == Atoms(connection).FrameExtents;
}

QRect TWindowManagerHints::ScreenGeometry(const QScreen* screen)
{
    const QRect geometry = screen->geometry();
    xcb_connection_t* connection = Connection();
    if (!geometry.isEmpty() || connection == nullptr) {
        return geometry;
    }
    const xcb_window_t root = ScreenRoot(connection, screen);
    if (root == XCB_WINDOW_NONE) {
        return geometry;
    }
    const auto rootGeometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (rootGeometry == nullptr) {
        return geometry;
    }
    const qreal ratio = screen->devicePixelRatio();
    return QRect(0, 0, static_cast<int>(rootGeometry->width / ratio),
                 static_cast<int>(rootGeometry->height / ratio));
}

void TWindowManagerHints::ClearName(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const TAtoms& atoms = Atoms(connection);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atoms.Name, atoms.Utf8String, 8,
                        0, nullptr);
    xcb_flush(connection);
}

bool TWindowManagerHints::HoldsInputFocus(const QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return false;
    }
    const auto focus =
        Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus != nullptr && focus->focus == window->winId();
}

void TWindowManagerHints::PassFocus(const QWindow* from, const QWindow* to)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || to == nullptr || to->handle() == nullptr) {
        return;
    }
    // Nobody can move the focus elsewhere between the look and the move.
    xcb_grab_server(connection);
    if (HoldsInputFocus(from)) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(to->winId()), XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

std::optional<QRect> TWindowManagerHints::WorkArea(const QScreen* screen)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || screen == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t root = ScreenRoot(connection, screen);
    if (root == XCB_WINDOW_NONE || !WindowManagerRuns(connection, root)) {
        return std::nullopt;
    }
    const TAtoms& atoms = Atoms(connection);
    const TCardinals current = CardinalProperty(connection, root, atoms.CurrentDesktop, 1);
    const TCardinals areas = CardinalProperty(connection, root, atoms.WorkArea, 4 * 64);
    const std::size_t desktop = current.empty() ? 0 : current.front();
    if (areas.size() < 4 * (desktop + 1)) {
        return std::nullopt;
    }
    const std::uint32_t* area = &areas[4 * desktop];
    // Device pixels; a screen's logical geometry keeps its device origin and scales from it.
    const qreal ratio = screen->devicePixelRatio();
    const QRect logicalScreen = ScreenGeometry(screen);
    const QRect deviceScreen(logicalScreen.topLeft(), logicalScreen.size() * ratio);
    const QRect inScreen = QRect(static_cast<int>(area[0]), static_cast<int>(area[1]),
                                 static_cast<int>(area[2]), static_cast<int>(area[3]))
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
