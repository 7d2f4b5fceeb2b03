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

#include <functional>
#include <optional>

class QWidget;

// One path: the window manager is asked for the window's frame as the native window is
// made; the window is shown once the frame is known, or once the answer is overdue, and
// placed from it. A window manager that answers publishes the frame before it maps the
// window. Without an answer, nor a frame it gave a window before, it is told to centre the
// frame itself, by the window's gravity: it puts the frame's centre where the client's
// was. Once mapped, the window is not moved again: a window manager may apply the gravity
// of a move in its own way (icewm puts a tall window 4 pixels too high).
class TScreenCentring : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Made once the window's native window has been (QWidget::create(), after its kind,
    // flags and size are set; not winId(), which marks the window native, and Qt then makes
    // every child of its parent widget native too), so that the answer is in by the time
    // the window is shown.
    explicit TScreenCentring(QWidget* window);
    ~TScreenCentring() override;

    // Centres the window and shows it by calling show. Where the frame has not been
    // published yet, the window is shown from the event loop once it has, or the answer is
    // overdue, without blocking.
    void ShowCentred(const std::function<void()>& show);

    // The part of the screen windows are placed in: the primary screen less its panels.
    static QRect ScreenArea();

    // Where a frame of this size goes: centred in the area, but where it does not fit,
    // its top and left edges (with the title bar) stay inside the area.
    static QPoint FramePosition(QSize frame, const QRect& area);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::optional<QMargins> KnownFrame() const;
    std::optional<QMargins> RememberedFrame() const;
    void Place(const QMargins& frame);
    void ShowNow();
    void ShowByGravity(const std::function<void()>& show);
    void GiveGravityBackOnceFramed();
    void Listen();
    void StopListening();

    QWidget* window;
    // Whether the window manager was asked for the frame, or published one for a window of
    // this kind before.
    bool frameRequested = false;
    bool framesKnownAhead = false;
    std::function<void()> pendingShow;
    QTimer answerOverdue;
    bool gravityRewritten = false;
    bool mapped = false;
    bool listening = false;
};
