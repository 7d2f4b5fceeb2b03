/*
 * Makes the owner active in Qt when the display already gives it the focus, then watches for up to
 * two seconds and does so once more if Qt reports the focus lost.
 */
#include "focus_return.h"

#include "window_manager_hints.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// How long after a box Qt may still take the focus as lost.
constexpr int FocusSettlingTime = 2000;
} // namespace

void TFocusReturn::ActivateWhereItHoldsTheFocus(QWidget* owner)
{
    if (owner == nullptr || owner->isActiveWindow() ||
        !TWindowManagerHints::HoldsInputFocus(owner->windowHandle())) {
        return;
    }
    QApplication::setActiveWindow(owner);
    // A child of the owner that carries the connection and the timer, so the lambda is not called
    // once the owner has gone.
    auto* settling = new QObject(owner);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, settling,
                     [owner, settling](const QWindow* focused) {
                         // The focus went to a window and was not lost, so the watch goes on.
                         if (focused != nullptr) {
                             return;
                         }
                         if (TWindowManagerHints::HoldsInputFocus(owner->windowHandle())) {
                             QApplication::setActiveWindow(owner);
                         }
                         settling->deleteLater();
                     });
    QTimer::singleShot(FocusSettlingTime, settling, &QObject::deleteLater);
}
