#include "memo.h"

#include "color_contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>

namespace {
// Close to a native edit control's inner margin; the lines were written to fit it.
constexpr int InnerMargin = 1;
// A WinPanel border is always two pixels wide.
constexpr int BorderWidth = 2;
static_assert(TMemo::TextInset == BorderWidth + InnerMargin);

// The top and left edges of the rectangle, one pixel thick.
void FillTopLeft(QPainter& painter, const QRect& rect, const QBrush& brush)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
}

// The bottom and right edges of the rectangle, one pixel thick.
void FillBottomRight(QPainter& painter, const QRect& rect, const QBrush& brush)
{
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
}
} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next control, as in a dialog, instead of typing a tab.
    setTabChangesFocus(true);
    document()->setDocumentMargin(InnerMargin);
}

void TMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TMemo::Lines() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines.append(block.text());
    }
    return lines;
}

void TMemo::SetColor(const QColor& backgroundColor)
{
    color = backgroundColor;
    ApplyColor();
}

bool TMemo::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        PaintBorder();
        return true;
    }
    return QPlainTextEdit::event(event);
}

// Qt draws a sunken panel as one-pixel lines: on a scaled screen they come out thinner
// than the border, with the background between them, and where the memo is cut off its
// top-left corner goes missing. Filled areas scale with the screen instead.
void TMemo::PaintBorder()
{
    QPainter painter(this);
    const QPalette& colors = palette();
    const QRect outer = rect();
    FillTopLeft(painter, outer.adjusted(0, 0, -1, -1), colors.dark());
    FillBottomRight(painter, outer, colors.light());
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    FillTopLeft(painter, inner.adjusted(0, 0, -1, -1), colors.shadow());
    FillBottomRight(painter, inner, colors.midlight());
}

void TMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && color.isValid()) {
        ApplyColor();
    }
}

void TMemo::ApplyColor()
{
    // Chosen from the palette the memo inherits: its own holds the last choice. Only the
    // roles set here are its own, so the rest still follow the palette.
    const QPalette inherited =
        parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
    QPalette colors;
    colors.setColor(QPalette::Base, color);
    // A disabled memo's text is meant to recede; only what can be read is changed.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = ReadableTextColor(color, inherited, group);
        if (text != inherited.color(group, QPalette::Text)) {
            colors.setColor(group, QPalette::Text, text);
        }
    }
    // The palette change this sends comes back here with the same choice, which Qt
    // ignores as no change.
    setPalette(colors);
}
