// TScreenCentring: shows a top-level window with its frame centred in the screen's work
// area.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// A window manager that answers the frame request publishes the frame before it maps the
// window, and the client is placed from it. One that does not is told to centre the frame
// itself, by the window's gravity: it puts the frame's centre where the client's was.
// Once mapped, the window is not moved again: a window manager may apply the gravity of a
// move in its own way (icewm puts a tall window 4 pixels too high).
class TScreenCentring : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Asks the window manager for the window's frame, so that the answer is in by the time
    // the window is shown. Call once its native window has been made (QWidget::create(),
    // after its kind, flags and size are set; not winId(), which marks the window native,
    // and Qt then makes every child of its parent widget native too).
    static void Prepare(QWidget* window);

    // Centres the window and shows it by calling show (QWidget::show() where none is
    // given); prepares it first where that was not done. Where the window manager was
    // asked for the frame and has not answered yet, the window is shown from the event
    // loop once it has answered or taken the request in, without blocking.
    static void ShowCentred(QWidget* window, const std::function<void()>& show = {});

    // The part of the screen windows are placed in: the primary screen less its panels.
    static QRect ScreenArea();

    // Where a frame of this size goes: centred in the area, but where it does not fit,
    // its top and left edges (with the title bar) stay inside the area.
    static QPoint FramePosition(QSize frame, const QRect& area);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    ~TScreenCentring() override;

private:
    explicit TScreenCentring(QWidget* window);
    static TScreenCentring* Of(QWidget* window);

    std::optional<QMargins> KnownFrame() const;
    void AskForWordOfTheRequest();
    void LookForTheWindowManager();
    void Place(const QMargins& frame);
    void ShowNow();
    void ShowByGravity(const std::function<void()>& show);
    void GiveGravityBackOnceFramed();
    void Listen();
    void StopListening();

    QWidget* window;
    // Whether the window manager publishes frames before mapping, and was asked to now.
    bool framesKnownAhead = false;
    bool frameRequested = false;
    bool prepared = false;
    std::function<void()> pendingShow;
    std::uint32_t askedWindowManager = 0;
    QTimer windowManagerCheck;
    bool gravityRewritten = false;
    bool mapped = false;
    bool listening = false;
};
