#include "screen_centring.h"

#include "window_manager_hints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace {

// Window managers that answer the request do so within tens of milliseconds; past this
// the program stops blocking on the answer (see LateAnswerWait).
constexpr std::chrono::milliseconds AnswerWait{120};
// Answers come within a millisecond or so; each look costs one round trip to the display.
constexpr std::chrono::microseconds AnswerPollInterval{100};
// Window managers that publish only after mapping do so within a second or two.
constexpr std::chrono::milliseconds FollowTime{5000};
// How long a window waits to be shown for a window manager that has not answered: one
// stopped or busy for longer than this would not have mapped the window by then anyway.
constexpr std::chrono::milliseconds LateAnswerWait{1500};

// The frame the window manager last published for a window of each kind (normal window,
// dialog). It frames windows of one kind alike, so the next one is placed from it at once,
// without asking and waiting for the answer; should it differ, the window follows.
std::map<Qt::WindowType, QMargins>& LastFrames()
{
    static std::map<Qt::WindowType, QMargins> frames;
    return frames;
}

} // namespace

TScreenCentring::TScreenCentring(QWidget* window)
    : QObject(window)
    , window(window)
{
    following.setSingleShot(true);
    following.setInterval(FollowTime);
    connect(&following, &QTimer::timeout, this, [this] {
        // A window manager kept busy for longer has yet to frame the window: the window
        // follows until it has, or it stays where the guess put it.
        if (frameRequested && this->window->isVisible() &&
            !TWindowManagerHints::FrameExtents(this->window->windowHandle()).has_value()) {
            following.start();
            return;
        }
        QCoreApplication::instance()->removeNativeEventFilter(this);
        this->window->removeEventFilter(this);
        filtering = false;
    });
}

TScreenCentring::~TScreenCentring()
{
    if (filtering && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

TScreenCentring* TScreenCentring::Of(QWidget* window)
{
    auto* centring = window->findChild<TScreenCentring*>(QString(), Qt::FindDirectChildrenOnly);
    return centring != nullptr ? centring : new TScreenCentring(window);
}

void TScreenCentring::Prepare(QWidget* window)
{
    // Scaled, Qt writes its unset base size, -1 by -1, as -1 times the scale into
    // WM_NORMAL_HINTS beside a resize increment; a window manager that sizes the window
    // from these (fluxbox) makes it 65534 pixels wide and high. No base size is 0 by 0;
    // the widget's own base size already is, so it would not pass that on.
    if (QWindow* handle = window->windowHandle()) {
        handle->setBaseSize(QSize(0, 0));
    }
    if (LastFrames().count(window->windowType()) != 0) {
        return;
    }
    TScreenCentring* centring = Of(window);
    centring->frameRequested = TWindowManagerHints::RequestFrameExtents(window->windowHandle());
    centring->sinceRequest.start();
}

void TScreenCentring::Centre(QWidget* window)
{
    TScreenCentring* centring = Of(window);
    if (!centring->sinceRequest.isValid()) {
        Prepare(window);
    }
    centring->AwaitRequestedFrame();
    centring->Place();
    centring->Follow();
}

void TScreenCentring::ShowCentred(QWidget* window)
{
    TScreenCentring* centring = Of(window);
    if (!centring->sinceRequest.isValid()) {
        Prepare(window);
    }
    centring->AwaitRequestedFrame();
    if (!centring->AwaitsAnswer()) {
        centring->ShowNow();
        return;
    }
    centring->showPending = true;
    centring->Follow();
    QTimer::singleShot(LateAnswerWait, centring, &TScreenCentring::ShowIfPending);
}

QRect TScreenCentring::ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {0, 0, 800, 600};
    }
    if (!TWindowManagerHints::OnX11()) {
        return screen->availableGeometry();
    }
    // Without a window manager, Qt's available geometry is cut to the work area the last
    // one left behind.
    return TWindowManagerHints::WorkArea(screen).value_or(
        TWindowManagerHints::ScreenGeometry(screen));
}

QPoint TScreenCentring::FramePosition(QSize frame, const QRect& area)
{
    const auto along = [](int start, int areaLength, int length) {
        return start + std::max(0, (areaLength - length) / 2);
    };
    return {along(area.left(), area.width(), frame.width()),
            along(area.top(), area.height(), frame.height())};
}

// Waiting here, just before mapping, costs nothing when the answer came in while the
// window was being built, and keeps the window from jumping when it comes late.
void TScreenCentring::AwaitRequestedFrame() const
{
    if (!frameRequested) {
        return;
    }
    while (!TWindowManagerHints::FrameExtents(window->windowHandle()).has_value() &&
           sinceRequest.elapsed() < AnswerWait.count()) {
        std::this_thread::sleep_for(AnswerPollInterval);
    }
}

// The window's published frame, else the last one published for a window of its kind,
// else of any kind: a window manager that publishes a frame only once it has mapped the
// window (fluxbox) gives the next window of the kind the same.
std::optional<QMargins> TScreenCentring::ExpectedFrame(const QWidget* window)
{
    std::map<Qt::WindowType, QMargins>& lastFrames = LastFrames();
    const Qt::WindowType kind = window->windowType();
    if (const std::optional<QMargins> frame =
            TWindowManagerHints::FrameExtents(window->windowHandle())) {
        lastFrames[kind] = *frame;
        return frame;
    }
    if (const auto same = lastFrames.find(kind); same != lastFrames.end()) {
        return same->second;
    }
    // Another kind's frame differs at most in its bottom edge, by a handle a few pixels high.
    if (!lastFrames.empty()) {
        return lastFrames.begin()->second;
    }
    return std::nullopt;
}

bool TScreenCentring::AwaitsAnswer() const
{
    return frameRequested && TWindowManagerHints::OnX11() &&
           !TWindowManagerHints::FrameExtents(window->windowHandle()).has_value();
}

void TScreenCentring::ShowNow()
{
    showPending = false;
    Place();
    window->show();
    Follow();
}

void TScreenCentring::ShowIfPending()
{
    if (showPending) {
        ShowNow();
    }
}

void TScreenCentring::FrameChanged()
{
    if (showPending) {
        ShowNow();
    } else {
        PlaceAgainIfTheFrameChanged();
    }
}

void TScreenCentring::Place()
{
    placedFrame = ExpectedFrame(window).value_or(QMargins());
    const QSize client = window->size();
    const QPoint frameTopLeft = FramePosition(client.grownBy(placedFrame), ScreenArea());
    window->setGeometry(
        QRect(frameTopLeft + QPoint(placedFrame.left(), placedFrame.top()), client));
}

// Window managers republish the frame on other occasions too (iconifying, restoring);
// only a frame of another size moves the window, and never while it is hidden.
void TScreenCentring::PlaceAgainIfTheFrameChanged()
{
    const std::optional<QMargins> frame = ExpectedFrame(window);
    if (frame.has_value() && *frame != placedFrame && window->isVisible() &&
        !window->isMinimized()) {
        Place();
    }
}

void TScreenCentring::Follow()
{
    if (!TWindowManagerHints::OnX11()) {
        return;
    }
    if (!filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        window->installEventFilter(this);
        filtering = true;
    }
    corrections = 0;
    following.start();
}

bool TScreenCentring::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t" &&
        TWindowManagerHints::IsFrameExtentsChange(message, window->windowHandle())) {
        QMetaObject::invokeMethod(this, &TScreenCentring::FrameChanged, Qt::QueuedConnection);
    }
    return false;
}

// A window manager that fits a tall window to the screen in its own way may push its
// title bar off the top; the window goes back, a few times at most, so as never to fight.
bool TScreenCentring::eventFilter(QObject* watched, QEvent* event)
{
    constexpr int MostCorrections = 3;
    if (event->type() == QEvent::Move && corrections < MostCorrections && window->isVisible() &&
        window->geometry().top() - placedFrame.top() < ScreenArea().top()) {
        ++corrections;
        QMetaObject::invokeMethod(this, &TScreenCentring::Place, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
