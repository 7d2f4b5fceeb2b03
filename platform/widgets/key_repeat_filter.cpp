#include "key_repeat_filter.h"

#include "keyboard_state.h"

#include <QHash>
#include <QKeyEvent>

namespace {
// The time of each key's last release, shared by every filter: the release may fire a
// button that moves the focus, and the press that makes it a repeat's then reaches
// another widget.
QHash<int, unsigned long>& ReleasedAt()
{
    static QHash<int, unsigned long> releasedAt;
    return releasedAt;
}
} // namespace

TKeyRepeatFilter::TKeyRepeatFilter(QObject* parent)
    : TKeyRepeatFilter(parent, [](const QKeyEvent& release) {
        return TKeyboardState::IsDown(release.nativeScanCode());
    })
{
}

TKeyRepeatFilter::TKeyRepeatFilter(QObject* parent, TStillDown stillDown)
    : QObject(parent)
    , stillDown(std::move(stillDown))
{
}

void TKeyRepeatFilter::Watch(QObject* widget)
{
    widget->installEventFilter(this);
}

bool TKeyRepeatFilter::IsRepeatedPress(const QKeyEvent* press) const
{
    if (press->isAutoRepeat()) {
        return true;
    }
    const auto released = ReleasedAt().constFind(press->key());
    return press->timestamp() != 0 && released != ReleasedAt().constEnd() &&
           *released == press->timestamp();
}

// Qt's own widgets already ignore a marked release; an unmarked one is a repeat's while
// the key is still down. One read late, once the key has come up, passes: the press after
// it is then dropped wherever it goes.
bool TKeyRepeatFilter::IsRepeatedRelease(const QKeyEvent* release) const
{
    return !release->isAutoRepeat() && stillDown(*release);
}

bool TKeyRepeatFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* release = static_cast<const QKeyEvent*>(event);
        ReleasedAt().insert(release->key(), release->timestamp());
        if (IsRepeatedRelease(release)) {
            return true;
        }
    } else if (event->type() == QEvent::KeyPress &&
               IsRepeatedPress(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}
