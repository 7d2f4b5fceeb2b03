// TBoxWatcher: waits, inside the modal loop a click starts, for the result box to open,
// lets a test look at it and close it, and closes it anyway so that no test can hang.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QWidget;
class TResultBox;

class TBoxWatcher : public QObject {
public:
    using TInspect = std::function<void(TResultBox& box)>;

    // inspect runs once, when the box is showing; it should close the box.
    explicit TBoxWatcher(TInspect inspect);

    int BoxesSeen() const { return boxesSeen; }

private:
    void Poll();

    TInspect inspect;
    QTimer timer;
    int boxesSeen = 0;
};

// Clicks the button, waits for the box it opens, closes it with the key (Enter or Esc) and
// returns the text the box showed; empty when no box opened.
std::string TextOfBoxOpenedBy(QWidget* button, Qt::Key closingKey);
