// TBoxActivation: the keyboard focus in a modal box once the display has mapped it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <optional>

class QWidget;

// A key held on the owner as the box opens goes on repeating there, and Qt takes each
// repeat as the user's activity in the owner. Mutter, finding the owner used later than
// the box asks to be shown, keeps the focus from the box; Qt's own request to activate it
// bears a time older than the latest repeat, and mutter refuses it too. The box is left
// without the keyboard for good.
//
// KWin makes the owner active when the user clicks it under the box, and leaves it so:
// nothing asks for the box back, a request to activate it then goes unheeded, and keys
// reach the box only while Qt's own idea of the focus holds. Whenever the owner gets the
// focus, the box takes it over, as a program may between windows of its own.
class TBoxActivation : public QObject, public QAbstractNativeEventFilter {
public:
    // Notes the time of each press the display sends from now on, for as long as the box
    // exists.
    explicit TBoxActivation(QWidget* box);
    ~TBoxActivation() override;

    // Where the owner still holds the display's focus once the box is mapped, asks the
    // window manager to activate the box at the time of the latest press.
    void ActivateWhereItsOwnerHoldsTheFocus() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void TakeTheFocusFromItsOwner() const;

    QWidget* box;
    std::optional<std::uint32_t> latestPress;
};
