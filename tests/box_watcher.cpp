#include "box_watcher.h"

#include "result_box.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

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

std::string TextOfBoxOpenedBy(QWidget* button, Qt::Key closingKey)
{
    std::string shown;
    TBoxWatcher watcher([&](TResultBox& box) {
        shown = box.TextLabel()->text().toStdString();
        QTest::keyClick(&box, closingKey);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return shown;
}
