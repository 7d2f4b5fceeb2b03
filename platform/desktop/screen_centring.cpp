#include "screen_centring.h"

#include "window_manager_hints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Window managers that answer the request do so within tens of milliseconds; one that
// has not answered by then is left to publish late, and the window follows.
constexpr std::chrono::milliseconds AnswerWait{120};
// Answers come within a millisecond or so; each look costs one round trip to the display.
constexpr std::chrono::microseconds AnswerPollInterval{100};
// Window managers that publish only after mapping do so within a second or two.
constexpr std::chrono::milliseconds FollowTime{5000};

// The frame last published for a window of each kind (normal window, dialog). A window
// manager frames windows of one kind alike, so the next one is placed from it at once,
// without asking and waiting for the answer; should it differ, the window follows.
QHash<int, QMargins>& KnownFrames()
{
    static QHash<int, QMargins> frames;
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
    if (KnownFrames().contains(window->windowType())) {
        return;
    }
    window->winId();
    TScreenCentring* centring = Of(window);
    centring->frameRequested = TWindowManagerHints::RequestFrameExtents(window->windowHandle());
    centring->sinceRequest.start();
}

void TScreenCentring::Centre(QWidget* window)
{
    window->winId();
    TScreenCentring* centring = Of(window);
    centring->AwaitRequestedFrame();
    centring->Place();
    centring->Follow();
}

QRect TScreenCentring::ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {0, 0, 800, 600};
    }
    return TWindowManagerHints::WorkArea(screen).value_or(screen->availableGeometry());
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

void TScreenCentring::Place()
{
    const std::optional<QMargins> published =
        TWindowManagerHints::FrameExtents(window->windowHandle());
    if (published.has_value()) {
        KnownFrames().insert(window->windowType(), *published);
    }
    placedFrame = published.value_or(KnownFrames().value(window->windowType()));
    const QSize client = window->size();
    const QPoint frameTopLeft = FramePosition(client.grownBy(placedFrame), ScreenArea());
    window->setGeometry(
        QRect(frameTopLeft + QPoint(placedFrame.left(), placedFrame.top()), client));
}

// Window managers republish the frame on other occasions too (iconifying, restoring);
// only a frame of another size moves the window, and never while it is hidden.
void TScreenCentring::PlaceAgainIfTheFrameChanged()
{
    const std::optional<QMargins> frame = TWindowManagerHints::FrameExtents(window->windowHandle());
    if (frame.has_value() && !window->isMinimized()) {
        KnownFrames().insert(window->windowType(), *frame);
    }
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
        QMetaObject::invokeMethod(this, &TScreenCentring::PlaceAgainIfTheFrameChanged,
                                  Qt::QueuedConnection);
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
