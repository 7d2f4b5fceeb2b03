#include "memo.h"

#include "color_contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>

#include <cmath>

namespace {
// Close to a native edit control's inner margin; the lines were written to fit it.
constexpr int InnerMargin = 1;
// A WinPanel border is always two pixels wide.
constexpr int BorderWidth = 2;
static_assert(TMemo::TextInset == BorderWidth + InnerMargin);

// The top and left edges of the rectangle, as thick as given.
void FillTopLeft(QPainter& painter, const QRectF& rect, qreal thickness, const QBrush& brush)
{
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() - thickness, thickness), brush);
    painter.fillRect(QRectF(rect.left(), rect.top(), thickness, rect.height() - thickness), brush);
}

// The bottom and right edges of the rectangle, as thick as given.
void FillBottomRight(QPainter& painter, const QRectF& rect, qreal thickness, const QBrush& brush)
{
    painter.fillRect(QRectF(rect.left(), rect.bottom() - thickness, rect.width(), thickness),
                     brush);
    painter.fillRect(QRectF(rect.right() - thickness, rect.top(), thickness, rect.height()), brush);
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
    // The memo fills the inside of its border itself: the text area's edges, in the memo's
    // own pixels, fall between device pixels at such scales and covered a line of it.
    viewport()->setAutoFillBackground(false);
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
// top-left corner goes missing. Filled areas scale with the screen instead. They are laid
// out in device pixels, each line a whole number of them on every side: at a scale such as
// 1.25 a line in the memo's own pixels falls between device pixels and rounded to one on
// two sides and two on the others.
void TMemo::PaintBorder()
{
    QPainter painter(this);
    const qreal scale = devicePixelRatioF();
    painter.scale(1 / scale, 1 / scale);
    const qreal outerLine = std::round(scale);
    const qreal border = std::round(BorderWidth * scale);
    const QPalette& colors = palette();
    const QRectF outer(QPointF(0, 0), QSizeF(size()) * scale);
    FillTopLeft(painter, outer, outerLine, colors.dark());
    FillBottomRight(painter, outer, outerLine, colors.light());
    const QRectF inner = outer.adjusted(outerLine, outerLine, -outerLine, -outerLine);
    FillTopLeft(painter, inner, border - outerLine, colors.shadow());
    FillBottomRight(painter, inner, border - outerLine, colors.midlight());
    painter.fillRect(outer.adjusted(border, border, -border, -border), colors.base());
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
