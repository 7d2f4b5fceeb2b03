#include "window_accessibility.h"

#include <QFocusEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Qt tells a screen reader that a window is activated or deactivated as the application's
// active window changes, and for a window of the window role a second time as its native
// window gains or loses the focus, in the state of that moment, which is still the old
// one: a box opening announced the form as activated, and the box closing announced it as
// deactivated, each before the real change. A screen reader works through every one of
// them before it speaks. Of the native window's own focus events Qt uses nothing else but
// a focus that comes in by Tab or Backtab, which it hands to the first or last control.
bool IsActivationEcho(const QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        return true;
    }
    if (event->type() != QEvent::FocusIn) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason;
}

} // namespace

void TWindowAccessibility::TellActivationOnce(QWidget* window)
{
    window->windowHandle()->installEventFilter(new TWindowAccessibility(window));
}

bool TWindowAccessibility::eventFilter(QObject* watched, QEvent* event)
{
    return IsActivationEcho(event) || QObject::eventFilter(watched, event);
}
