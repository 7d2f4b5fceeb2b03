// TStatusBar: a bar of panels with a size grip at its right end; it never takes focus.
#pragma once

#include <QStatusBar>

class TStatusPanel;

class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* parent);

    // Adds a panel that stretches over the rest of the bar, up to the size grip.
    TStatusPanel* AddPanel();
};
