// TStatusPanelAccessibility: a status panel as screen readers read a label, its text also
// through the text interface, which Qt gives no label.
#pragma once

#include <QAccessibleWidget>

class TStatusPanel;

class TStatusPanelAccessibility : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TStatusPanelAccessibility(TStatusPanel* panel);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    // The text, whole, with no caret, no selection and no attributes.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString Shown() const;
};
