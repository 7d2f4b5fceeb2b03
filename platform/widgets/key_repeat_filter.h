// TKeyRepeatFilter: swallows the presses and releases a held key repeats, so that only a
// fresh press, and the release that really ends it, reach the widgets it watches.
#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QKeyEvent;

// X reports a repeat as a release and a press with one timestamp; Qt marks the pair as
// a repeat only when both are queued when it looks, which under load they are not. An
// unmarked release matters as much as the press: a button fires on Space's release.
class TKeyRepeatFilter : public QObject {
public:
    // Whether the key a release names is still down, that is whether the release is a
    // repeat's.
    using TStillDown = std::function<bool(const QKeyEvent& release)>;

    // Asks the display whether a released key is still down.
    explicit TKeyRepeatFilter(QObject* parent);
    TKeyRepeatFilter(QObject* parent, TStillDown stillDown);

    // Watches the widget for as long as both exist.
    void Watch(QObject* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRepeatedPress(const QKeyEvent* press) const;
    bool IsRepeatedRelease(const QKeyEvent* release) const;

    TStillDown stillDown;
};
