// TButton: a push button that fires on a click, on Space and on Enter while focused,
// once for each press however long the key is held, and never while a modal box blocks
// its window.
#pragma once

#include <QPushButton>

#include <functional>
#include <utility>

class TButton : public QPushButton {
public:
    using TClickHandler = std::function<void()>;

    explicit TButton(QWidget* parent);

    void SetCaption(const QString& caption) { setText(caption); }

    // Runs on each click the window takes input for. Qt blocks the mouse and keys of a
    // window under a modal box but not a screen reader's press action.
    void SetOnClick(TClickHandler handler) { onClick = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool BlockedByAModalBox() const;

    TClickHandler onClick;
};
