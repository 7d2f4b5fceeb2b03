#include "accessible_interfaces.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<const QMetaObject*, TAccessibleInterfaces::TMaker>>& Makers()
{
    static std::vector<std::pair<const QMetaObject*, TAccessibleInterfaces::TMaker>> makers;
    return makers;
}

QAccessibleInterface* InterfaceOf(const QString&, QObject* object)
{
    for (const auto& [objectClass, make] : Makers()) {
        if (object->metaObject()->inherits(objectClass)) {
            return make(object);
        }
    }
    return nullptr;
}

} // namespace

void TAccessibleInterfaces::Register(const QMetaObject& objectClass, TMaker make)
{
    if (Makers().empty()) {
        QAccessible::installFactory(InterfaceOf);
    }
    for (const auto& known : Makers()) {
        if (known.first == &objectClass) {
            return;
        }
    }
    Makers().emplace_back(&objectClass, std::move(make));
}

void TAccessibleInterfaces::RegisterRole(const QMetaObject& widgetClass, QAccessible::Role role)
{
    Register(widgetClass, [role](QObject* object) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), role);
    });
}
