// TAccessibleInterfaces: the interfaces screen readers are given for the program's own
// widget classes, where Qt's own would tell them wrong, from one factory for the program.
#pragma once

#include <QAccessible>

#include <functional>

class QMetaObject;
class QObject;

class TAccessibleInterfaces {
public:
    // Makes the interface of an object of the class, or declines with null, leaving it to
    // Qt.
    using TMaker = std::function<QAccessibleInterface*(QObject* object)>;

    // Objects of the class, or of a class derived from it, get their interface from make.
    // Later calls for the same class change nothing.
    static void Register(const QMetaObject& objectClass, TMaker make);

    // Widgets of the class are read as Qt reads any widget, but with this role.
    static void RegisterRole(const QMetaObject& widgetClass, QAccessible::Role role);
};
