// TKeyRepeatFilter: swallows the presses a held key repeats, so that only a fresh press
// reaches the widgets it watches.
#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

// X reports a repeat as a release and a press with one timestamp; Qt marks the pair as
// a repeat only when both are queued when it looks, which under load they are not.
class TKeyRepeatFilter : public QObject {
public:
    explicit TKeyRepeatFilter(QObject* parent);

    // Watches the widget for as long as both exist.
    void Watch(QObject* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRepeat(const QKeyEvent* press) const;

    QHash<int, unsigned long> releasedAt;
};
