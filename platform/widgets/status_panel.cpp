#include "status_panel.h"

#include "status_panel_accessibility.h"

namespace {
QAccessibleInterface* StatusPanelAccessibility(const QString&, QObject* object)
{
    auto* panel = qobject_cast<TStatusPanel*>(object);
    return panel != nullptr ? new TStatusPanelAccessibility(panel) : nullptr;
}
} // namespace

TStatusPanel::TStatusPanel(QWidget* parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(StatusPanelAccessibility);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}
