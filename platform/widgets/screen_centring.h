// TScreenCentring: opens a top-level window with its frame centred on the screen.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The window manager's frame is known only once the window is mapped, so the window is
// centred with the best guess of its frame before it is shown, and once more after.
class TScreenCentring : public QObject {
public:
    // Call just before the window is shown.
    static void Centre(QWidget* window);

    // The part of the screen windows are placed in: the primary screen less its panels.
    static QRect ScreenArea();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScreenCentring(QWidget* window, QMargins guessedFrame);

    static void MoveFrameToCentre(QWidget* window, QMargins frame);

    QWidget* window;
    QMargins guessedFrame;
};
