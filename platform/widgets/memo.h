// TMemo: an editable multi-line text box with a sunken border, word wrap and no scroll
// bars, whose text is a list of lines.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);

    // Between the memo's outer edge and its text, on each side: the sunken border and
    // the inner margin.
    static constexpr int TextInset = 3;

    void SetLines(const QStringList& lines);
    QStringList Lines() const;

    // A background colour of its own; the text takes a colour that reads on it from the
    // palette, now and whenever the palette changes.
    void SetColor(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintBorder();
    void ApplyColor();

    QColor color; // invalid: the palette's own
};
