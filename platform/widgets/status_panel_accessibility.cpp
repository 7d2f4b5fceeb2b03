#include "status_panel_accessibility.h"

#include "status_panel.h"

TStatusPanelAccessibility::TStatusPanelAccessibility(TStatusPanel* panel)
    : QAccessibleWidget(panel, QAccessible::StaticText)
{
}

// Screen readers from Orca 48 on pass over a label inside a status bar that has no text
// for them to read, whatever its name.
void* TStatusPanelAccessibility::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
}

// Named by its text, as Qt names a label, where it has no name of its own.
QString TStatusPanelAccessibility::text(QAccessible::Text kind) const
{
    const QString own = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && own.isEmpty() ? Shown() : own;
}

QString TStatusPanelAccessibility::text(int startOffset, int endOffset) const
{
    return Shown().mid(startOffset, endOffset - startOffset);
}

int TStatusPanelAccessibility::characterCount() const
{
    return static_cast<int>(Shown().size());
}

void TStatusPanelAccessibility::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString TStatusPanelAccessibility::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

QString TStatusPanelAccessibility::Shown() const
{
    return static_cast<const TStatusPanel*>(widget())->text();
}
