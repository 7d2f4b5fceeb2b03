// TScreenCentring: keeps a top-level window's frame centred in the screen's work area
// while the window manager frames it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

// The window manager's frame is known for sure only once it has published it, which
// some do when asked before mapping and others only after. So the frame is asked for as
// early as possible, the client is placed from the frame in client coordinates, and it
// is placed again whenever the frame is published anew in the first seconds it is shown.
class TScreenCentring : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Asks the window manager for the window's frame, so that the answer is in by the time
    // the window is shown. Call once its native window has been made (QWidget::create(),
    // after its kind, flags and size are set; not winId(), which marks the window native,
    // and Qt then makes every child of its parent widget native too).
    static void Prepare(QWidget* window);

    // Call just before the window is shown, whatever position it had; prepares it first
    // where that was not done.
    static void Centre(QWidget* window);

    // Centres and shows the window. Where the window manager was asked for the frame and
    // has not answered in the wait, the window is shown once it has (or LateAnswerWait
    // has passed): it answers requests in order, so it could not have mapped the window
    // sooner, and the window is then placed from the frame it really gets.
    static void ShowCentred(QWidget* window);

    // The part of the screen windows are placed in: the primary screen less its panels.
    static QRect ScreenArea();

    // Where a frame of this size goes: centred in the area, but where it does not fit,
    // its top and left edges (with the title bar) stay inside the area.
    static QPoint FramePosition(QSize frame, const QRect& area);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ~TScreenCentring() override;

private:
    explicit TScreenCentring(QWidget* window);
    static TScreenCentring* Of(QWidget* window);

    static std::optional<QMargins> ExpectedFrame(const QWidget* window);
    void AwaitRequestedFrame() const;
    bool AwaitsAnswer() const;
    void Place();
    void PlaceAgainIfTheFrameChanged();
    void FrameChanged();
    void ShowNow();
    void ShowIfPending();
    void Follow();

    QWidget* window;
    bool frameRequested = false;
    bool showPending = false;
    QElapsedTimer sinceRequest;
    QTimer following;
    bool filtering = false;
    QMargins placedFrame;
    int corrections = 0;
};
