#include "status_area.h"

#include "accessible_interfaces.h"
#include "status_bar.h"

#include <QAccessibleWidget>
#include <QStatusBar>

TStatusArea::TStatusArea(QWidget* parent)
    : QWidget(parent)
{
    // A screen reader's command to read the status bar reads one status bar of the
    // window, its first (Orca 48 and later) or its last (Orca 43): of two side by side, one
    // was never heard. The area is that one, and the bars in it are sections of it: as
    // status bars with names of their own, Orca 51 read each bar's name and text, and the
    // text again as the area's.
    TAccessibleInterfaces::RegisterRole(staticMetaObject, QAccessible::StatusBar);
    TAccessibleInterfaces::Register(QStatusBar::staticMetaObject, [](QObject* bar) {
        return qobject_cast<TStatusArea*>(bar->parent()) != nullptr
                   ? new QAccessibleWidget(static_cast<QWidget*>(bar), QAccessible::Section)
                   : nullptr;
    });
}

TStatusBar* TStatusArea::AddBar()
{
    bars.push_back(new TStatusBar(this));
    LayOutBars();
    return bars.back();
}

void TStatusArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutBars();
}

void TStatusArea::LayOutBars()
{
    const auto count = static_cast<int>(bars.size());
    int index = 0;
    for (TStatusBar* bar : bars) {
        const int top = height() * index / count;
        const int bottom = height() * ++index / count;
        bar->setGeometry(0, top, width(), bottom - top);
    }
}
