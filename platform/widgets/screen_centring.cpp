#include "screen_centring.h"

#include "frame_extents.h"

#include <QCoreApplication>
#include <QGuiApplication>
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
// Window managers that publish only after mapping do so within a second or two.
constexpr std::chrono::milliseconds FollowTime{5000};

} // namespace

TScreenCentring::TScreenCentring(QWidget* window)
    : QObject(window)
    , window(window)
{
    following.setSingleShot(true);
    following.setInterval(FollowTime);
    connect(&following, &QTimer::timeout, this, [this] {
        QCoreApplication::instance()->removeNativeEventFilter(this);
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
    window->winId();
    TScreenCentring* centring = Of(window);
    centring->frameRequested = TFrameExtents::Request(window->windowHandle());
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
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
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
    while (!TFrameExtents::Read(window->windowHandle()).has_value() &&
           sinceRequest.elapsed() < AnswerWait.count()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TScreenCentring::Place()
{
    const QMargins frame = TFrameExtents::Read(window->windowHandle()).value_or(QMargins());
    const QSize client = window->size();
    const QPoint frameTopLeft = FramePosition(client.grownBy(frame), ScreenArea());
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), client));
}

void TScreenCentring::Follow()
{
    if (!TFrameExtents::OnX11()) {
        return;
    }
    if (!filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering = true;
    }
    following.start();
}

bool TScreenCentring::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t" &&
        TFrameExtents::IsFrameChange(message, window->windowHandle())) {
        QMetaObject::invokeMethod(this, &TScreenCentring::Place, Qt::QueuedConnection);
    }
    return false;
}
