#include "box_activation.h"

#include "window_requests.h"
#include "x11_window.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// The time an event from the display says a key or a button was pressed; none for any
// other event.
std::optional<std::uint32_t> PressTime(const void* event)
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

// Whether the event from the display tells that the window has been given the keyboard's
// focus.
bool IsFocusIn(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(event);
    // One for the pointer's sake says the focus is elsewhere.
    return (generic->response_type & 0x7f) == XCB_FOCUS_IN && focus->event == window &&
           focus->detail != XCB_NOTIFY_DETAIL_POINTER;
}

// Whether the display's keyboard focus is on the window itself.
bool HoldsInputFocus(const TX11Window& window)
{
    xcb_connection_t* connection = window.Connection();
    const auto focus = TX11Window::Owned(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus != nullptr && focus->focus == window.Id;
}

// Moves the display's keyboard focus from the one window to the other where the one holds
// it, as ICCCM lets a program move it between windows of its own.
void PassFocus(const TX11Window& from, const TX11Window& to)
{
    xcb_connection_t* connection = to.Connection();
    // Nobody can move the focus elsewhere between the look and the move.
    xcb_grab_server(connection);
    if (HoldsInputFocus(from)) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, to.Id, XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

} // namespace

TBoxActivation::TBoxActivation(QWidget* box)
    : QObject(box)
    , box(box)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TBoxActivation::~TBoxActivation()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// No press since the box was made: none can have made the owner's use the later.
void TBoxActivation::ActivateWhereItsOwnerHoldsTheFocus() const
{
    const std::optional<TX11Window> owner = TX11Window::Of(box->parentWidget());
    const std::optional<TX11Window> window = TX11Window::Of(box);
    if (latestPress && owner.has_value() && window.has_value() && HoldsInputFocus(*owner)) {
        TWindowRequests::RequestActivation(*window, *latestPress, owner->Id);
    }
}

// The box may have closed since the owner was given the focus; a hidden one takes none.
void TBoxActivation::TakeTheFocusFromItsOwner() const
{
    const std::optional<TX11Window> owner = TX11Window::Of(box->parentWidget());
    const std::optional<TX11Window> window = TX11Window::Of(box);
    if (box->isVisible() && owner.has_value() && window.has_value()) {
        PassFocus(*owner, *window);
    }
}

// Seen before Qt handles the press and writes its time as the user's latest activity.
bool TBoxActivation::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    if (const auto pressed = PressTime(message)) {
        latestPress = pressed;
    }
    if (!box->isVisible()) {
        return false;
    }
    const std::optional<TX11Window> owner = TX11Window::Of(box->parentWidget());
    if (owner.has_value() && IsFocusIn(message, owner->Id)) {
        QMetaObject::invokeMethod(
            this, [this] { TakeTheFocusFromItsOwner(); }, Qt::QueuedConnection);
    }
    return false;
}
