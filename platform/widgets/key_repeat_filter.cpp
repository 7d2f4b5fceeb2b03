#include "key_repeat_filter.h"

#include <QKeyEvent>

TKeyRepeatFilter::TKeyRepeatFilter(QObject* parent)
    : QObject(parent)
{
}

void TKeyRepeatFilter::Watch(QObject* widget)
{
    widget->installEventFilter(this);
}

bool TKeyRepeatFilter::IsRepeat(const QKeyEvent* press) const
{
    if (press->isAutoRepeat()) {
        return true;
    }
    const auto released = releasedAt.constFind(press->key());
    return press->timestamp() != 0 && released != releasedAt.constEnd() &&
           *released == press->timestamp();
}

bool TKeyRepeatFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* release = static_cast<const QKeyEvent*>(event);
        releasedAt.insert(release->key(), release->timestamp());
    } else if (event->type() == QEvent::KeyPress && IsRepeat(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}
