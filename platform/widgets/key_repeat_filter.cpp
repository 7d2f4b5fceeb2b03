#include "key_repeat_filter.h"

#include "key_repeats.h"

#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace {
QSet<const QWidget*>& Watched()
{
    static QSet<const QWidget*> watched;
    return watched;
}
} // namespace

TKeyRepeatFilter::TKeyRepeatFilter(QObject* parent)
    : QObject(parent)
{
}

void TKeyRepeatFilter::Watch(QWidget* widget)
{
    widget->installEventFilter(this);
    Watched().insert(widget);
    connect(widget, &QObject::destroyed, widget, [widget] { Watched().remove(widget); });
    TKeyRepeats::Start(&TKeyRepeatFilter::SwallowsRepeatsAt);
}

bool TKeyRepeatFilter::SwallowsRepeatsAt(const QWidget* focus)
{
    return focus == nullptr || Watched().contains(focus);
}

bool TKeyRepeatFilter::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && static_cast<const QKeyEvent*>(event)->isAutoRepeat()) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}
