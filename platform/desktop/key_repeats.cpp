#include "key_repeats.h"

#include "x11_window.h"

#include <QApplication>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <utility>

TKeyRepeats::TKeyRepeats(TSwallowedAt swallowedAt)
    : swallowedAt(std::move(swallowedAt))
{
}

void TKeyRepeats::Start(const TSwallowedAt& swallowedAt)
{
    static bool started = false;
    const std::optional<TX11Window> root = TX11Window::Root();
    if (started || !root.has_value()) {
        return;
    }
    started = true;
    xcb_connection_t* connection = root->Connection();
    // Qt has taken XKB into use on its connection; the flag is the connection's own.
    constexpr std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                           detectable, detectable, 0, 0, 0)
                                      .sequence);
    static TKeyRepeats repeats(swallowedAt);
    QCoreApplication::instance()->installNativeEventFilter(&repeats);
}

bool TKeyRepeats::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
    case XCB_FOCUS_IN:
        ForgetTheKeysUpNow();
        return false;
    case XCB_KEY_RELEASE:
        down.reset(static_cast<const xcb_key_release_event_t*>(message)->detail);
        return false;
    case XCB_KEY_PRESS: {
        const xcb_keycode_t key = static_cast<const xcb_key_press_event_t*>(message)->detail;
        const bool repeat = down.test(key);
        down.set(key);
        return repeat && swallowedAt(QApplication::focusWidget());
    }
    default:
        return false;
    }
}

// A key let go while another program had the keyboard was never told of.
void TKeyRepeats::ForgetTheKeysUpNow()
{
    const std::optional<TX11Window> root = TX11Window::Root();
    if (!root.has_value()) {
        return;
    }
    xcb_connection_t* connection = root->Connection();
    const auto keymap = TX11Window::Owned(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (keymap == nullptr) {
        return;
    }
    // Only forgotten: one pressed since the focus came is down by now, and its press is
    // still to be read.
    for (std::size_t key = 0; key < down.size(); ++key) {
        down[key] = down[key] && (keymap->keys[key / 8] & (1U << (key % 8))) != 0;
    }
}
