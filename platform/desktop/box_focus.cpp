#include "box_focus.h"

#include "x11_window.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QWidget>
#include <QWindow>

namespace {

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

bool IsKey(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

bool IsClick(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease ||
           event.type() == QEvent::MouseButtonDblClick;
}

// Whether the event came from the display before the time given: event times are the
// display's milliseconds, which wrap around.
bool CameBefore(const QInputEvent& event, quint64 time)
{
    return static_cast<qint32>(static_cast<quint32>(event.timestamp()) -
                               static_cast<quint32>(time)) < 0;
}

// A loaded mutter lets the clicks the user made on the owner while the box blocked it
// through only once the box has closed: the program would take them as new, and the
// control under the pointer would take the focus from the one it was given back to. Drops
// the owner's clicks made before the box closed, until the first made after.
class TClicksUnderTheBox : public QObject {
public:
    // One for each owner, made with its first box: a later box's close drops every click
    // an earlier one's would.
    static void Drop(QWindow* owner, quint64 closedAt)
    {
        TClicksUnderTheBox* clicks = Of(owner);
        clicks->closedAt = closedAt;
        clicks->dropping = true;
    }

private:
    static TClicksUnderTheBox* Of(QWindow* owner)
    {
        for (QObject* child : owner->children()) {
            if (auto* clicks = dynamic_cast<TClicksUnderTheBox*>(child)) {
                return clicks;
            }
        }
        return new TClicksUnderTheBox(owner);
    }

    explicit TClicksUnderTheBox(QWindow* owner)
        : QObject(owner)
    {
        owner->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!dropping || !IsClick(*event)) {
            return false;
        }
        dropping = CameBefore(*static_cast<QInputEvent*>(event), closedAt);
        return dropping;
    }

    quint64 closedAt = 0;
    bool dropping = false;
};

} // namespace

TBoxFocus::TBoxFocus(QWidget* box)
    : QObject(box)
    , box(box)
{
    // The owner's own: a click on a window that is not active yet gives the control the
    // focus within it before the window manager activates the window.
    const QWidget* owner = box->parentWidget();
    focusInOwner = owner != nullptr ? owner->focusWidget() : nullptr;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TBoxFocus::~TBoxFocus()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void TBoxFocus::FollowWindow()
{
    if (QWindow* window = box->windowHandle()) {
        window->installEventFilter(this);
    }
}

void TBoxFocus::GiveBack() const
{
    QWidget* owner = box->parentWidget();
    if (owner == nullptr || !box->isVisible()) {
        return;
    }
    if (focusInOwner != nullptr) {
        focusInOwner->setFocus(Qt::ActiveWindowFocusReason);
    }
    owner->activateWindow();
    if (lastInput != 0 && owner->windowHandle() != nullptr) {
        TClicksUnderTheBox::Drop(owner->windowHandle(), lastInput);
    }
}

// The time of the input that dismisses the box; and keys pressed just after the box
// closed, before the window manager moved the focus.
bool TBoxFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box->windowHandle() || !(IsKey(*event) || IsClick(*event))) {
        return false;
    }
    if (box->isVisible()) {
        lastInput = static_cast<QInputEvent*>(event)->timestamp();
        return false;
    }
    if (IsKey(*event) && focusInOwner != nullptr) {
        QCoreApplication::sendEvent(focusInOwner, event);
        return true;
    }
    return false;
}

// The box may have closed since the owner was given the focus; a hidden one takes none.
void TBoxFocus::TakeTheFocusFromItsOwner() const
{
    const std::optional<TX11Window> owner = TX11Window::Of(box->parentWidget());
    const std::optional<TX11Window> window = TX11Window::Of(box);
    if (box->isVisible() && owner.has_value() && window.has_value()) {
        PassFocus(*owner, *window);
    }
}

bool TBoxFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !box->isVisible()) {
        return false;
    }
    const std::optional<TX11Window> owner = TX11Window::Of(box->parentWidget());
    if (owner.has_value() && IsFocusIn(message, owner->Id)) {
        QMetaObject::invokeMethod(
            this, [this] { TakeTheFocusFromItsOwner(); }, Qt::QueuedConnection);
    }
    return false;
}
