#include "memo.h"

#include <QTextBlock>

namespace {
// Close to a native edit control's inner margin; the lines were written to fit it.
constexpr int InnerMargin = 1;
// A WinPanel border is always two pixels wide.
constexpr int BorderWidth = 2;
static_assert(TMemo::TextInset == BorderWidth + InnerMargin);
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

void TMemo::SetColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}
