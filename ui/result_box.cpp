#include "result_box.h"

#include "accessible_interfaces.h"
#include "application.h"
#include "box_focus.h"
#include "form.h"
#include "key_repeat_filter.h"
#include "screen_centring.h"
#include "window_title.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

QString DisplayText(const std::string& text)
{
    // A carriage return alone starts a new line in the box; Qt's layout wants a newline.
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A window manager that iconifies a box together with its owner brings it back with it;
// one that iconifies the box alone has told the owner by then.
constexpr int IconifyTogetherWait = 250;

// The box belongs to the form the user is working in.
QWidget* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm*>(window) != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// The display has unmapped the window, or Qt is about to destroy it.
bool Unmapped(const QWindow& window, const QEvent& event)
{
    if (event.type() == QEvent::PlatformSurface) {
        return static_cast<const QPlatformSurfaceEvent&>(event).surfaceEventType() ==
               QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed;
    }
    return event.type() == QEvent::Expose && !window.isExposed();
}

} // namespace

TResultBox::TResultBox(const std::string& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    // A screen reader announces an alert as a message and reads it once; Qt gives the
    // role only to QMessageBox.
    TAccessibleInterfaces::RegisterRole(staticMetaObject, QAccessible::AlertMessage);
    TWindowTitle::Set(this, TApplication::Title());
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

    // The text is the label's alone, so that a screen reader reads it once.
    textLabel->setAccessibleName(shown);
    // The text can be selected to be copied; the keyboard stays on OK.
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setFocusPolicy(Qt::NoFocus);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setDefault(true);
    // Orca reads an alert's labels that label nothing as it opens; asked where the focus
    // is, it reads OK and OK's label. Labelling OK, the text is read once as the box opens,
    // after the title, and again at each where-am-I. (A result has no "&" that a label's
    // buddy would take for a mnemonic.)
    textLabel->setBuddy(okButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addSpacing(layout->spacing());
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // A fixed size tells the window manager the box can be neither resized nor maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    okButton->setFocus();

    focus = new TBoxFocus(this);

    // A held key's repeats would close the box it opened; only a fresh press counts.
    auto* repeats = new TKeyRepeatFilter(this);
    repeats->Watch(okButton);
    repeats->Watch(this);
    if (owner != nullptr) {
        owner->installEventFilter(this);
    }
    // Its fixed size first: the native window is made at it, and a window manager asked
    // for the frame of a box that could still be resized answers with a resizable frame.
    adjustSize();
    create();
    centring = new TScreenCentring(this);
}

void TResultBox::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    centring->ShowCentred([this] { QDialog::setVisible(true); });
}

void TResultBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
    focus->FollowWindow();
}

// The box is hidden, not closed: closing destroys its native window at once, and with it
// the keys the display still sends there until the window manager has moved the focus.
void TResultBox::done(int result)
{
    focus->GiveBack();
    setResult(result);
    dismissed = true;
    hide();
    if (result == Accepted) {
        emit accepted();
    } else {
        emit rejected();
    }
    emit finished(result);
}

// A modal box that is iconified alone leaves a program that takes no input and shows
// nothing to answer: the box comes back, unless its owner went with it.
void TResultBox::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(IconifyTogetherWait, this, &TResultBox::ComeBackUnlessOwnerIsHidden);
    }
}

QString TResultBox::PlainText(const QString& title, const QString& text, const QString& button)
{
    const QString rule(27, QLatin1Char('-'));
    return QStringList{rule, title, rule, text, rule, button, rule, QString()}.join(
        QLatin1Char('\n'));
}

// Copied, the box gives the part of its text selected with the mouse, or else all it says.
void TResultBox::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Copy)) {
        QDialog::keyPressEvent(event);
        return;
    }
    QGuiApplication::clipboard()->setText(
        textLabel->hasSelectedText()
            ? textLabel->selectedText()
            : PlainText(TApplication::Title(), textLabel->text(), okButton->text()));
}

bool TResultBox::eventFilter(QObject* watched, QEvent* event)
{
    // Once unmapped it is sent no more keys. (Qt 6.11 on Wayland tells of it while the box
    // is still hiding.)
    if (watched == windowHandle() && deleteOnceUnmapped && dismissed &&
        Unmapped(*windowHandle(), *event)) {
        deleteLater();
    }
    // The owner restored without the box, as some window managers do.
    if (watched == parentWidget() && event->type() == QEvent::WindowStateChange &&
        !parentWidget()->isMinimized() && isVisible() && isMinimized()) {
        ComeBack();
    }
    return QDialog::eventFilter(watched, event);
}

void TResultBox::ComeBackUnlessOwnerIsHidden()
{
    if (isVisible() && isMinimized() &&
        (parentWidget() == nullptr || !parentWidget()->isMinimized())) {
        ComeBack();
    }
}

void TResultBox::ComeBack()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void ShowMessage(const std::string& text)
{
    auto* box = new TResultBox(text, MainWindow());
    box->DeleteOnceUnmapped();
    box->exec();
}
