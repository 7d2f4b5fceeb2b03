#include "box_watcher.h"

#include "result_box.h"

#include <QApplication>

TBoxWatcher::TBoxWatcher(TInspect inspect)
    : inspect(std::move(inspect))
{
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, &TBoxWatcher::Poll);
    timer.start();
}

void TBoxWatcher::Poll()
{
    auto* box = qobject_cast<TResultBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    timer.stop();
    ++boxesSeen;
    inspect(*box);
    if (box->isVisible()) {
        box->reject();
    }
}
