#include "window_title.h"

#include "window_requests.h"
#include "x11_window.h"

#include <QAccessible>
#include <QEvent>
#include <QWidget>

namespace {

const QString Placeholder = QStringLiteral("[*]");
const QString EscapedPlaceholder = QStringLiteral("[*][*]");

} // namespace

TWindowTitle::TWindowTitle(QWidget* window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void TWindowTitle::Set(QWidget* window, const QString& title)
{
    const QString escaped = Escaped(title);
    window->setWindowTitle(escaped);
    // Screen readers read the window's name, which Qt makes from the escaped text. It is
    // set only where that may not be the title: a name given is one more event for a
    // screen reader to work through before it can announce the window. (Qt 6.11 names a
    // window only once it is shown, so the name it has now tells nothing.)
    if (escaped != title || title.isEmpty()) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        if (accessible == nullptr || accessible->text(QAccessible::Name) != title) {
            window->setAccessibleName(title);
        }
    }
    if (title.isEmpty() &&
        window->findChild<TWindowTitle*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new TWindowTitle(window);
    }
}

QString TWindowTitle::Escaped(const QString& title)
{
    // "[*]" never overlaps itself, so every one found is doubled and none is made anew.
    return QString(title).replace(Placeholder, EscapedPlaceholder);
}

bool TWindowTitle::eventFilter(QObject* watched, QEvent* event)
{
    // Qt writes the title into a native window as it makes it, then tells the widget.
    if (event->type() == QEvent::WinIdChange && watched == parent()) {
        const auto* window = static_cast<const QWidget*>(watched);
        const std::optional<TX11Window> x11 = TX11Window::Of(window);
        if (window->windowTitle().isEmpty() && x11.has_value()) {
            TWindowRequests::ClearName(*x11);
        }
    }
    return QObject::eventFilter(watched, event);
}
