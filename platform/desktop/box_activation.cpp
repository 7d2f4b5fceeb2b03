#include "box_activation.h"

#include "window_manager_hints.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

TBoxActivation::TBoxActivation(QWidget* box)
    : QObject(box)
    , box(box)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TBoxActivation::~TBoxActivation()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// No press since the box was made: none can have made the owner's use the later.
void TBoxActivation::ActivateWhereItsOwnerHoldsTheFocus() const
{
    const QWidget* owner = box->parentWidget();
    if (!latestPress || owner == nullptr ||
        !TWindowManagerHints::HoldsInputFocus(owner->windowHandle())) {
        return;
    }
    TWindowManagerHints::RequestActivation(box->windowHandle(), *latestPress,
                                           owner->windowHandle());
}

// The box may have closed since the owner was given the focus; a hidden one takes none.
void TBoxActivation::TakeTheFocusFromItsOwner() const
{
    const QWidget* owner = box->parentWidget();
    if (box->isVisible() && owner != nullptr) {
        TWindowManagerHints::PassFocus(owner->windowHandle(), box->windowHandle());
    }
}

// Seen before Qt handles the press and writes its time as the user's latest activity.
bool TBoxActivation::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    if (const auto pressed = TWindowManagerHints::PressTime(message)) {
        latestPress = pressed;
    }
    const QWidget* owner = box->parentWidget();
    if (box->isVisible() && owner != nullptr &&
        TWindowManagerHints::IsFocusIn(message, owner->windowHandle())) {
        QMetaObject::invokeMethod(
            this, [this] { TakeTheFocusFromItsOwner(); }, Qt::QueuedConnection);
    }
    return false;
}
