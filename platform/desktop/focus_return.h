// TFocusReturn: the keyboard focus back in a window once its modal box has gone.
#pragma once

class QWidget;

class TFocusReturn {
public:
    // KWin makes the owner the active window when it is clicked under its modal box, and
    // fails to hand the focus on to the box. When the box goes the owner already has the
    // display's focus, so it hears of no change, and a moment later Qt takes the box's
    // focus as lost: the owner is made active then too. Call once the box has closed.
    static void ActivateWhereItHoldsTheFocus(QWidget* owner);
};
