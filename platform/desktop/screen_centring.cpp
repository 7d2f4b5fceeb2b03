#include "screen_centring.h"

#include "window_manager_hints.h"
#include "window_requests.h"
#include "x11_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace {

// How long a window waits for the window manager's answer before it is shown without it.
// A busy one answers late, and the window then stands where it was first shown; one that
// has stopped, gone or never answers would leave it unshown.
constexpr std::chrono::seconds AnswerBound{3};

// The frame the window manager last published for a window of each kind (normal window,
// dialog). It frames windows of one kind alike, so the next one is placed from it at once,
// without asking and waiting for the answer; and a window of a kind it has not framed yet
// as it framed one of another kind.
std::map<Qt::WindowType, QMargins>& LastFrames()
{
    static std::map<Qt::WindowType, QMargins> frames;
    return frames;
}

std::optional<QMargins> FrameExtents(const QWidget* window)
{
    const std::optional<TX11Window> x11 = TX11Window::Of(window);
    return x11.has_value()
               ? TWindowManagerHints::FrameExtents(*x11, window->windowHandle()->devicePixelRatio())
               : std::nullopt;
}

// The frame the window manager published for the window, where it published one at all.
// No frame is no answer: mutter as a Wayland compositor publishes that for a window it has
// yet to frame, and frames it with a title bar once it maps it. Centre gravity places that
// window right, and one a window manager truly leaves unframed the same.
std::optional<QMargins> PublishedFrame(const QWidget* window)
{
    const std::optional<QMargins> frame = FrameExtents(window);
    return frame.has_value() && !frame->isNull() ? frame : std::nullopt;
}

// Whether an event from the display says the window was mapped.
bool IsMapping(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return (generic->response_type & 0x7f) == XCB_MAP_NOTIFY &&
           static_cast<const xcb_map_notify_event_t*>(event)->window == window;
}

// Whether an event from the display says the window's frame was (re)published.
bool IsFrameExtentsChange(const void* event, const TX11Window& window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
    return (generic->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
           property->window == window.Id && property->atom == window.Ewmh->_NET_FRAME_EXTENTS;
}

} // namespace

TScreenCentring::TScreenCentring(QWidget* window)
    : QObject(window)
    , window(window)
{
    answerOverdue.setSingleShot(true);
    answerOverdue.setInterval(AnswerBound);
    connect(&answerOverdue, &QTimer::timeout, this, &TScreenCentring::ShowNow);
    // Scaled, Qt writes its unset base size, -1 by -1, as -1 times the scale into
    // WM_NORMAL_HINTS beside a resize increment; a window manager that sizes the window
    // from these (fluxbox) makes it 65534 pixels wide and high. No base size is 0 by 0;
    // the widget's own base size already is, so it would not pass that on.
    if (QWindow* handle = window->windowHandle()) {
        handle->setBaseSize(QSize(0, 0));
    }
    // A window manager that published a frame ahead before does so again.
    if (LastFrames().count(window->windowType()) != 0) {
        framesKnownAhead = true;
        return;
    }
    const std::optional<TX11Window> x11 = TX11Window::Of(window);
    frameRequested = x11.has_value() && TWindowManagerHints::AnswersFrameRequests(*x11);
    if (frameRequested) {
        TWindowRequests::RequestFrameExtents(*x11);
    }
    framesKnownAhead = frameRequested;
}

TScreenCentring::~TScreenCentring()
{
    StopListening();
}

// A window manager that was asked for the frame and has not answered yet could not map the
// window sooner than it answers: the window is shown once it has, placed from the frame it
// really gets. Centre gravity is no stand-in for the frame there: openbox and icewm put
// the frame off centre by it.
void TScreenCentring::ShowCentred(const std::function<void()>& show)
{
    pendingShow = show;
    Listen();
    if (frameRequested && !FrameExtents(window).has_value()) {
        answerOverdue.start();
        return;
    }
    ShowNow();
}

QRect TScreenCentring::ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {0, 0, 800, 600};
    }
    const std::optional<TX11Window> root = TX11Window::Root();
    if (!root.has_value()) {
        return screen->availableGeometry();
    }
    // Without a window manager, Qt's available geometry is cut to the work area the last
    // one left behind.
    return TWindowManagerHints::WorkArea(*root, screen)
        .value_or(TWindowManagerHints::ScreenGeometry(*root, screen));
}

QPoint TScreenCentring::FramePosition(QSize frame, const QRect& area)
{
    const auto along = [](int start, int areaLength, int length) {
        return start + std::max(0, (areaLength - length) / 2);
    };
    return {along(area.left(), area.width(), frame.width()),
            along(area.top(), area.height(), frame.height())};
}

// The window's published frame, else the last one published for a window of its kind,
// else for one of another kind. mutter as a Wayland compositor publishes a frame only once
// it has mapped a window, and its Xwayland lets it read a window's hints in the middle of
// the program's server grab: by centre gravity, it at times reads Qt's gravity in place of
// the one written after it, and a box would be placed by that.
std::optional<QMargins> TScreenCentring::KnownFrame() const
{
    if (!framesKnownAhead) {
        return std::nullopt;
    }
    if (const std::optional<QMargins> frame = RememberedFrame()) {
        return frame;
    }
    const auto last = LastFrames().find(window->windowType());
    if (last != LastFrames().end()) {
        return last->second;
    }
    return LastFrames().empty() ? std::nullopt
                                : std::optional<QMargins>(LastFrames().begin()->second);
}

// The window's published frame, remembered for the next window of its kind where the
// window manager answers frame requests: one that does not (kwin, fluxbox) places every
// window by its gravity.
std::optional<QMargins> TScreenCentring::RememberedFrame() const
{
    const std::optional<QMargins> frame = PublishedFrame(window);
    if (frame.has_value() && framesKnownAhead) {
        LastFrames()[window->windowType()] = *frame;
    }
    return frame;
}

void TScreenCentring::Place(const QMargins& frame)
{
    const QSize client = window->size();
    const QPoint frameTopLeft = FramePosition(client.grownBy(frame), ScreenArea());
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), client));
}

void TScreenCentring::ShowNow()
{
    if (!pendingShow) {
        return;
    }
    answerOverdue.stop();
    const std::function<void()> show = std::exchange(pendingShow, {});
    if (const std::optional<QMargins> frame = KnownFrame()) {
        Place(*frame);
        show();
    } else {
        ShowByGravity(show);
    }
}

// The client is placed as its frame should be, and the window manager grows the frame
// around the client's centre, or down from its top edge where it is taller than the area.
void TScreenCentring::ShowByGravity(const std::function<void()>& show)
{
    Place(QMargins());
    gravityRewritten = true;
    const std::optional<TX11Window> x11 = TX11Window::Of(window);
    if (x11.has_value()) {
        TWindowRequests::ShowWithGravity(*x11, window->height() > ScreenArea().height(), show);
    } else {
        show();
    }
}

void TScreenCentring::Listen()
{
    if (!listening) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        listening = true;
    }
}

void TScreenCentring::StopListening()
{
    if (listening && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    listening = false;
}

bool TScreenCentring::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const std::optional<TX11Window> x11 =
        eventType == "xcb_generic_event_t" ? TX11Window::Of(window) : std::nullopt;
    if (!x11.has_value()) {
        return false;
    }
    const bool frameChanged = IsFrameExtentsChange(message, *x11);
    if (frameChanged) {
        QMetaObject::invokeMethod(this, &TScreenCentring::ShowNow, Qt::QueuedConnection);
    }
    if (IsMapping(message, x11->Id)) {
        QMetaObject::invokeMethod(
            this,
            [this, x11] {
                mapped = true;
                GiveGravityBackOnceFramed();
                TWindowRequests::ConfirmPositionToQt(*x11);
            },
            Qt::QueuedConnection);
    } else if (frameChanged && mapped) {
        QMetaObject::invokeMethod(this, &TScreenCentring::GiveGravityBackOnceFramed,
                                  Qt::QueuedConnection);
    }
    return false;
}

// Centre gravity is given back to Qt once the window is mapped and framed: mutter as a
// Wayland compositor frames and places an X11 window only after mapping it, by the
// gravity it reads then, and publishes the frame as it does. Where no window manager runs
// nobody frames it.
void TScreenCentring::GiveGravityBackOnceFramed()
{
    const std::optional<TX11Window> x11 = TX11Window::Of(window);
    if (gravityRewritten && x11.has_value()) {
        if (!RememberedFrame() && TWindowManagerHints::ScreenManager(*x11) != 0) {
            return;
        }
        gravityRewritten = false;
        TWindowRequests::RestoreQtsGravity(*x11);
    }
    StopListening();
}
