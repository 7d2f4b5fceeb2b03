// TKeyRepeats: on X11, a held key's repeats told from the user's presses as the display
// sends them, and swallowed where a key should act once.
#pragma once

#include <QAbstractNativeEventFilter>

#include <bitset>
#include <functional>

class QWidget;

// X sends a held key's repeats as releases and presses like the user's own, which Qt marks
// as repeats only when it finds the two queued together, and a screen reader that Qt hands
// keys to gives them back later still, unmarked and without their time. With XKB's
// detectable auto-repeat the display sends repeats as presses alone: a press of a key that
// is already down is a repeat, told as it arrives, before Qt or a screen reader has it.
class TKeyRepeats : public QAbstractNativeEventFilter {
public:
    // Whether a repeat is swallowed while the keyboard's focus is on this widget (none:
    // null).
    using TSwallowedAt = std::function<bool(const QWidget* focus)>;

    explicit TKeyRepeats(TSwallowedAt swallowedAt);

    // Has the display send repeats as presses alone, and from now on swallows each one
    // where swallowedAt says so; nothing off X11. Later calls change nothing.
    static void Start(const TSwallowedAt& swallowedAt);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ForgetTheKeysUpNow();

    TSwallowedAt swallowedAt;
    // By X keycode.
    std::bitset<256> down;
};
