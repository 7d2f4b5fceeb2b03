// TKeyRepeatFilter: a held key acts once on the widgets it watches: only a fresh press,
// and the release that ends it, reach them.
#pragma once

#include <QObject>

class QWidget;

// Qt marks the repeats it makes itself (Wayland) or finds as such; those are swallowed
// here. The ones X sends unmarked are swallowed before Qt has them (TKeyRepeats), while
// the focus is on a watched widget or on none.
class TKeyRepeatFilter : public QObject {
public:
    explicit TKeyRepeatFilter(QObject* parent);

    // Watches the widget for as long as both exist.
    void Watch(QWidget* widget);

    // Whether a held key's repeats are swallowed while the focus is on this widget (none:
    // null). Keys that reach no widget may yet be handed to one: a box that has just
    // closed passes keys on to its owner.
    static bool SwallowsRepeatsAt(const QWidget* focus);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
