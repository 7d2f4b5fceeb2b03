#include "status_bar.h"

#include "status_panel.h"

#include <QSizeGrip>

TStatusBar::TStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Opaque in the button face: in a window made shorter than its controls the bars lie
    // over them, and a bar that lets them through shows its text over theirs.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setSizeGripEnabled(true);
    for (QSizeGrip* grip : findChildren<QSizeGrip*>()) {
        grip->setFocusPolicy(Qt::NoFocus);
    }
}

TStatusPanel* TStatusBar::AddPanel()
{
    auto* panel = new TStatusPanel(this);
    // Balances the size grip on the right, so that centred text is centred on the bar.
    if (const auto* grip = findChild<QSizeGrip*>()) {
        panel->setContentsMargins(grip->sizeHint().width(), 0, 0, 0);
    }
    addWidget(panel, 1);
    return panel;
}
