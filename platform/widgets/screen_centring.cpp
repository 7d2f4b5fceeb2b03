#include "screen_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Another window of this program, already framed, is framed the same way.
QMargins FrameOfAnotherWindow(const QWindow* self)
{
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != self && other->isExposed() && !other->frameMargins().isNull()) {
            return other->frameMargins();
        }
    }
    return {};
}

} // namespace

TScreenCentring::TScreenCentring(QWidget* window, QMargins guessedFrame)
    : QObject(window)
    , window(window)
    , guessedFrame(guessedFrame)
{
}

void TScreenCentring::Centre(QWidget* window)
{
    window->winId();
    QWindow* handle = window->windowHandle();
    const QMargins guess = FrameOfAnotherWindow(handle);
    MoveFrameToCentre(window, guess);
    handle->installEventFilter(new TScreenCentring(window, guess));
}

QRect TScreenCentring::ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void TScreenCentring::MoveFrameToCentre(QWidget* window, QMargins frame)
{
    QRect outer = QRect(QPoint(0, 0), window->size()).marginsAdded(frame);
    outer.moveCenter(ScreenArea().center());
    window->move(outer.topLeft());
}

bool TScreenCentring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && window->windowHandle()->isExposed()) {
        const QMargins frame = window->windowHandle()->frameMargins();
        if (frame != guessedFrame) {
            MoveFrameToCentre(window, frame);
        }
        watched->removeEventFilter(this);
        deleteLater();
    }
    return false;
}
