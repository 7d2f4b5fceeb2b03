// TBoxFocus: the keyboard focus around a modal box: taken from the owner while the box is
// shown, given back to the control that had it once the box is dismissed, with the keys
// the display still sends the box's window until the window manager has moved the focus.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

// KWin makes the owner active when the user clicks it under the box, and leaves it so:
// nothing asks for the box back, a request to activate it then goes unheeded, and keys
// reach the box only while Qt's own idea of the focus holds. Whenever the owner gets the
// focus, the box takes it over, as a program may between windows of its own.
//
// Without a window manager nobody gives the owner the keyboard once the box is gone, and
// keys pressed meanwhile are lost; asked for before the box goes, it is there at once.
class TBoxFocus : public QObject, public QAbstractNativeEventFilter {
public:
    // Remembers the control that has the focus in the box's owner, as the box is made.
    explicit TBoxFocus(QWidget* box);
    ~TBoxFocus() override;

    // Follows the box's native window, once it has one: the keys it is sent once hidden go
    // to the control the focus is given back to.
    void FollowWindow();

    // Gives the focus back to the owner and the control that had it, as the box goes; the
    // clicks the owner was given meanwhile are dropped as they come.
    void GiveBack() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeTheFocusFromItsOwner() const;

    QWidget* box;
    QPointer<QWidget> focusInOwner;
    // The display's time of the latest key or click the box was given while shown.
    quint64 lastInput = 0;
};
