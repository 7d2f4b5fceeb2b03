// TStatusArea: the strip along a form's bottom edge that holds its status bars, one above
// another; to a screen reader it is the window's one status bar, read whole.
#pragma once

#include <QWidget>

#include <vector>

class TStatusBar;

class TStatusArea : public QWidget {
    Q_OBJECT

public:
    explicit TStatusArea(QWidget* parent);

    // Adds a bar below the others; the bars share the area's height equally.
    TStatusBar* AddBar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutBars();

    std::vector<TStatusBar*> bars;
};
