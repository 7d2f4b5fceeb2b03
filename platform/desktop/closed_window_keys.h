// TClosedWindowKeys: the keys the display still sends a window that has just closed,
// handed on to the window it belonged to.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

class QEventLoop;
class QWindow;

// Qt destroys a top-level window's native window as soon as it closes, and drops the keys
// the display sends that window afterwards. Until the window manager moves the keyboard's
// focus, which under load takes a while, those are keys the user pressed right after the
// one that closed it, meant for the window below.
class TClosedWindowKeys : public QAbstractNativeEventFilter {
public:
    // To be made while the closing window still has its native window, just before it
    // closes; from then on the keys the display sends it go to the owner's. Does nothing
    // off X11.
    TClosedWindowKeys(const QWindow* closing, const QWindow* owner);
    ~TClosedWindowKeys() override;

    TClosedWindowKeys(const TClosedWindowKeys&) = delete;
    TClosedWindowKeys& operator=(const TClosedWindowKeys&) = delete;

    // Returns once every key the display sent the closed window has been handed on, that
    // is once Qt has read that it was unmapped; at most half a second.
    void AwaitUnmapped();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void NoteGone(std::uint32_t window);

    std::uint32_t closing = 0;
    std::uint32_t owner = 0;
    bool unmapped = false;
    QEventLoop* waiting = nullptr;
};
