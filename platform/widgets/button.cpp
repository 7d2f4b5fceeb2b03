/*
 * Mouse, Space and Enter all end in the clicked signal, whose one handler checks for a modal box
 * before running onClick.
 */
#include "button.h"

#include "key_repeat_filter.h"

#include <QApplication>
#include <QKeyEvent>

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    (new TKeyRepeatFilter(this))->Watch(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick && !BlockedByAModalBox()) {
            onClick();
        }
    });
}

bool TButton::BlockedByAModalBox() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A button in the modal box itself still fires.
    return modal != nullptr && modal != window();
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Qt fires a focused button on Space only; desktop users expect Enter too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that bit is ignored; Ctrl+Enter still goes to
    // Qt.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
