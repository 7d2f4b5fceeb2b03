// TWindowAccessibility: what a screen reader is told of a top-level window, beyond what Qt
// tells it: the role the window plays, and its activation once, as it happens.
#pragma once

#include <QAccessible>
#include <QObject>

class QMetaObject;
class QWidget;

class TWindowAccessibility : public QObject {
public:
    // Windows of this class (or a class derived from it) are read with this role: Qt reads
    // a plain top-level QWidget as a "filler", and gives the alert role, which screen
    // readers announce as a message and read once, only to QMessageBox.
    static void SetRole(const QMetaObject& windowClass, QAccessible::Role role);

    // Keeps the echoes of the window's activation from screen readers (below). Call once its
    // native window has been made.
    static void TellActivationOnce(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
