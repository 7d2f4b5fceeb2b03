// TWindowAccessibility: a top-level window's activation told to screen readers once, as it
// happens.
#pragma once

#include <QObject>

class QWidget;

class TWindowAccessibility : public QObject {
public:
    // Keeps the echoes of the window's activation from screen readers (below). Call once its
    // native window has been made.
    static void TellActivationOnce(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
