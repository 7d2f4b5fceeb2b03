#include "window_title.h"

#include "window_manager_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const QString Placeholder = QStringLiteral("[*]");
const QString EscapedPlaceholder = QStringLiteral("[*][*]");

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

TWindowTitle::TWindowTitle(QWidget* window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void TWindowTitle::Set(QWidget* window, const QString& title)
{
    window->setWindowTitle(Escaped(title));
    // Screen readers read the window's name; Qt's own is made from the escaped text.
    window->setAccessibleName(title);
    if (title.isEmpty()) {
        if (window->findChild<TWindowTitle*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
            new TWindowTitle(window);
        }
        ClearNameOnX11(window);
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
        if (window->windowTitle().isEmpty()) {
            ClearNameOnX11(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowTitle::ClearNameOnX11(const QWidget* window)
{
    if (!TWindowManagerHints::OnX11() || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // WM_NAME is already empty: Qt fills in only the name it writes in UTF-8.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
        Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"), 8, 0, nullptr);
    xcb_flush(connection);
}
