// TButton: a push button that fires on a click, on Space and on Enter while focused,
// once for each press however long the key is held.
#pragma once

#include <QPushButton>

class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    void SetCaption(const QString& caption) { setText(caption); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
