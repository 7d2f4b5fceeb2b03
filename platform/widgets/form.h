// TForm: a top-level window laid out in designed pixels, scaled to its font, opened
// centred on the desktop, with controls that can keep to its bottom edge.
#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <vector>

class TScreenCentring;

class TForm : public QWidget {
    Q_OBJECT

public:
    // Bounds are designed for a font whose text height (ascent + descent) is this.
    static constexpr int DesignedTextHeight = 13;

    explicit TForm(const QFont& font = DesignFont());

    // "MS Sans Serif" at 11 pixels for 96 dpi, scaled to the screen's density, with
    // substitutes of the same text height and about its width where it is missing.
    static QFont DesignFont();

    // The font the controls use.
    const QFont& FormFont() const { return formFont; }
    // The text height (ascent + descent) of the font the form was made with; the bounds
    // are scaled by it, whatever FitFont does afterwards.
    int TextHeight() const { return textHeight; }

    // Condenses the form's font, and where that is not enough steps its size down, until
    // fits accepts it: a substitute wider than the original still shows every line whole.
    // Call before the controls take the font.
    void FitFont(const std::function<bool(const QFont&)>& fits);

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The client size as designed, scaled at once by TextHeight() / 13. The native window
    // is made here, at that size, and the window manager asked for its frame, so that the
    // answer comes while the controls are built.
    void SetClientSize(int width, int height);

    // Controls that stay on the bottom edge, each the given height, and follow the
    // width, listed from the top down. Their bounds come from here alone.
    void AlignToBottom(std::vector<QWidget*> controls, int height);

    // Scales every control's bounds by TextHeight() / 13; call once, after the controls
    // have their designed bounds.
    void ScaleToFont();
    int Scaled(int designed) const;

    // Shows the form centred on the desktop, whatever position it had. Call after
    // SetClientSize.
    void Show();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutBottomControls();

    QFont formFont;
    int textHeight;
    std::vector<QWidget*> bottomControls;
    TScreenCentring* centring = nullptr;
};
