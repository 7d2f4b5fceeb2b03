// The time the result box shows for Search #1, from clicks on the real window, next to the
// plain loop timed the same way in the same run: each after the same idle time and other
// work, alternating. Runs on Qt's offscreen platform unless another is asked for.
//
// Usage: halvenor_click_bench [CLICKS]
#include "application.h"
#include "button.h"
#include "main_form.h"
#include "reference_loop.h"
#include "result_box.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Clicks the button and reads the microseconds off the box it opens, then closes it.
double ShownMicroseconds(QWidget* button)
{
    QString text;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TResultBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            watcher.stop();
            text = box->TextLabel()->text();
            box->reject();
        }
    });
    watcher.start();
    QTest::mouseClick(button, Qt::LeftButton);
    static const QRegularExpression time(QStringLiteral("time: +(\\d+) microseconds"));
    return time.match(text).captured(1).toDouble();
}

// The idle part of CoolDown spent in the event loop, as it is between two real clicks.
void IdleInTheEventLoop()
{
    QTest::qWait(30);
    CoolDown();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 41;
    TApplication application(argc, argv);
    application.Initialize();
    // The offscreen platform warns about every box it sizes; the figures are the output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    TForm1 form;
    form.Show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }
    std::vector<double> shown;
    std::vector<double> plain;
    for (int click = 0; click < clicks; ++click) {
        IdleInTheEventLoop();
        shown.push_back(ShownMicroseconds(form.SearchBtn1));
        IdleInTheEventLoop();
        plain.push_back(static_cast<double>(TimedReferenceLoopNanoseconds()) / 1000.0);
    }
    const double shownMedian = Median(shown);
    const double plainMedian = Median(plain);
    std::printf("Search #1 as shown in its box: median %.0f us of %d clicks (min %.0f, max %.0f)\n",
                shownMedian, clicks, *std::min_element(shown.begin(), shown.end()),
                *std::max_element(shown.begin(), shown.end()));
    std::printf("plain loop, timed the same way: median %.2f us\n", plainMedian);
    std::printf("shown / plain: %.2f\n", shownMedian / plainMedian);
    return 0;
}
