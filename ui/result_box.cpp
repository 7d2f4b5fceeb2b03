#include "result_box.h"

#include "application.h"
#include "screen_centring.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString DisplayText(const std::string& text)
{
    // A carriage return alone starts a new line in the box; Qt's layout wants a newline.
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TResultBox::TResultBox(const std::string& text)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
{
    setWindowTitle(TApplication::Title());
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon());

    const QString shown = DisplayText(text);
    textLabel = new QLabel(shown, this);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    // A wrapping label picks its own, narrower width; give it the width its text needs,
    // up to half the screen, and let only longer lines wrap.
    // Measured in fractions of a pixel and rounded up, as the label lays text out.
    const int widest = TScreenCentring::ScreenArea().width() / 2;
    const QRectF needed = QFontMetricsF(textLabel->font())
                              .boundingRect(QRectF(0, 0, widest, QWIDGETSIZE_MAX),
                                            Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    textLabel->setFixedWidth(std::min(static_cast<int>(std::ceil(needed.width())), widest));

    // A screen reader announces a dialog by its name and description: the text is both
    // the label's name and the box's description.
    setAccessibleName(windowTitle());
    setAccessibleDescription(shown);
    textLabel->setAccessibleName(shown);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addSpacing(layout->spacing());
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // A fixed size tells the window manager the box can be neither resized nor maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    okButton->setFocus();
}

void TResultBox::showEvent(QShowEvent* event)
{
    adjustSize();
    TScreenCentring::Centre(this);
    QDialog::showEvent(event);
}

void ShowMessage(const std::string& text)
{
    TResultBox box(text);
    box.exec();
}
