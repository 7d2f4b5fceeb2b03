#include "status_panel.h"

#include "accessible_interfaces.h"
#include "status_panel_accessibility.h"

TStatusPanel::TStatusPanel(QWidget* parent)
    : QLabel(parent)
{
    TAccessibleInterfaces::Register(staticMetaObject, [](QObject* panel) {
        return new TStatusPanelAccessibility(static_cast<TStatusPanel*>(panel));
    });
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}
