/*
 * Asks the X server which keys are down and reads one key's bit from the reply, answering false
 * where it cannot ask.
 */
#include "keyboard_state.h"

#include "window_manager_hints.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// X keycodes run from 8 to 255.
constexpr std::uint32_t LowestKeycode = 8;
constexpr std::uint32_t HighestKeycode = 255;
} // namespace

bool TKeyboardState::IsDown(std::uint32_t nativeScanCode)
{
    if (nativeScanCode < LowestKeycode || nativeScanCode > HighestKeycode ||
        !TWindowManagerHints::OnX11()) {
        return false;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return false;
    }
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    // One bit per keycode, eight to a byte: keycode 38 is bit 6 of byte 4. The range check above
    // keeps the index within the 32 bytes, as 255 / 8 is 31.
    return keymap != nullptr &&
           (keymap->keys[nativeScanCode / 8] & (1U << (nativeScanCode % 8))) != 0;
}
