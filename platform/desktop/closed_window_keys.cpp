/*
 * Rewrites the keys sent to a closing window so that they arrive at its owner. The constructor
 * records both native windows and installs the event filter, which readdresses key events and
 * watches for the closing window's unmapping or destruction. After the close, AwaitUnmapped runs a
 * nested event loop, which the filter ends on that news or a timer ends after 500 ms. Window
 * numbers are kept, not pointers, because the native window may be gone by then.
 */
#include "closed_window_keys.h"

#include "window_manager_hints.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>

namespace {

// The display reports the unmapping within a round trip; this is for a loaded machine.
constexpr std::chrono::milliseconds UnmapWait{500};

xcb_window_t NativeWindow(const QWindow* window)
{
    // winId() would create a native window where there is none, so the handle is tested first.
    return window != nullptr && window->handle() != nullptr
               ? static_cast<xcb_window_t>(window->winId())
               : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

TClosedWindowKeys::TClosedWindowKeys(const QWindow* closing, const QWindow* owner)
{
    if (!TWindowManagerHints::OnX11()) {
        return;
    }
    this->closing = NativeWindow(closing);
    this->owner = NativeWindow(owner);
    if (this->closing != XCB_WINDOW_NONE && this->owner != XCB_WINDOW_NONE) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

TClosedWindowKeys::~TClosedWindowKeys()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void TClosedWindowKeys::AwaitUnmapped()
{
    if (closing == XCB_WINDOW_NONE || owner == XCB_WINDOW_NONE || unmapped) {
        return;
    }
    QEventLoop loop;
    waiting = &loop;
    QTimer::singleShot(UnmapWait, &loop, &QEventLoop::quit);
    loop.exec();
    waiting = nullptr;
}

bool TClosedWindowKeys::nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                                          qintptr* /*result*/)
{
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent; masking it off lets both kinds match.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        // One layout for both: xcb_key_release_event_t is the same type.
        if (auto* key = static_cast<xcb_key_press_event_t*>(message); key->event == closing) {
            key->event = owner;
            key->child = XCB_WINDOW_NONE;
        }
        break;
    case XCB_UNMAP_NOTIFY:
        NoteGone(static_cast<const xcb_unmap_notify_event_t*>(message)->window);
        break;
    case XCB_DESTROY_NOTIFY:
        NoteGone(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        break;
    default:
        break;
    }
    // False in every case, so Qt goes on to handle the event, a key now bearing its new address.
    return false;
}

// Once the window is unmapped the display sends it no more keys.
void TClosedWindowKeys::NoteGone(std::uint32_t window)
{
    if (window != closing) {
        return;
    }
    unmapped = true;
    if (waiting != nullptr) {
        waiting->quit();
    }
}
