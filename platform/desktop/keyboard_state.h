// TKeyboardState: whether a key is down on the keyboard right now, as the display says.
#pragma once

#include <cstdint>

class TKeyboardState {
public:
    // Whether the key with this native scan code (on X11 the keycode) is down now; asks
    // the display, so a key an X auto-repeat has just released and pressed again counts as
    // down. False off X11 and for a key no display sent.
    static bool IsDown(std::uint32_t nativeScanCode);
};
