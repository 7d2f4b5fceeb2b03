// The same window as Halvenor's written the way a first Qt program would be: plain Qt
// widgets with the same texts and bounds, default fonts, no icon, and Search #1 showing
// its answer with QMessageBox::information. The yardstick for the start-up time, the
// memory and the box's latency of the real program, built with the same compiler and flags.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace {

// The window given as parent owns the memo and deletes it, so callers may drop the pointer; the
// bounds are in the window's coordinates, and no layout moves them.
QPlainTextEdit* Memo(QWidget* window, const QRect& bounds, const char* text)
{
    auto* memo = new QPlainTextEdit(QString::fromUtf8(text), window);
    memo->setGeometry(bounds);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

QPushButton* Button(QWidget* window, const QRect& bounds, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), window);
    button->setGeometry(bounds);
    return button;
}

// Steps through 39, 65, 91 and so on, the odd multiples of 13, until one leaves 1 for each divisor
// from 2 to 12. That is 83161, or 3 * 27720 + 1, reached on the 3198th step and before the bound.
QString OddMultipleSearch()
{
    QElapsedTimer timer;
    timer.start();
    qint64 candidate = 13;
    bool found = false;
    while (!found && candidate <= 100000) {
        candidate += 26;
        // Taken as found until a divisor disagrees, which ends the inner loop: 39 leaves 1 for 2
        // but 0 for 3, so it is dropped there.
        found = true;
        for (int divisor = 2; divisor <= 12 && found; ++divisor) {
            found = candidate % divisor == 1;
        }
    }
    // Read before the text is built, so formatting stays out of the time; the division drops the
    // part below a microsecond, 12900 ns giving 12.
    const qint64 microseconds = timer.nsecsElapsed() / 1000;
    return QStringLiteral("Solution is %1,\nCalculation time: %2 microseconds")
        .arg(QLocale().toString(candidate))
        .arg(microseconds);
}

void StatusBar(QWidget* window, const QRect& bounds, const char* text)
{
    auto* bar = new QStatusBar(window);
    bar->setGeometry(bounds);
    auto* label = new QLabel(QString::fromUtf8(text), bar);
    label->setAlignment(Qt::AlignCenter);
    // Stretch 1 lets the label fill the bar's width, so that its text is centred in the whole bar.
    bar->addWidget(label, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Naive"));
    window.resize(282, 415);
    Memo(&window, QRect(16, 216, 257, 129),
         "Method 2:  Next number after LCM (lowest common \n"
         "multiple) of integers 2 through 12 will leave a \n"
         "remainder of 1 when divided by 2 through 12.  But it \n"
         "may not be a multiple of 13.  If not, we can add 1 to \n"
         "successive multiples of LCM until we find one that is \n"
         "a multiple of 13.\n");
    Memo(&window, QRect(16, 104, 249, 97),
         "Method 1: Check all odd mutliples of 13 up to \n"
         "100,000 looking for one leaving a remainder of 1 \n"
         "when divided by integers 2 through 12.");
    QPlainTextEdit* puzzle = Memo(&window, QRect(16, 16, 249, 73),
                                  "What is the smallest multiple of 13 which leaves a \n"
                                  "remainder of 1 when divided by each of the \n"
                                  "numbers 2 through 12?");
    QPalette yellow = puzzle->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    puzzle->setPalette(yellow);
    QPushButton* search = Button(&window, QRect(103, 168, 75, 25), "Search #1");
    QObject::connect(search, &QPushButton::clicked, &window, [&window] {
        // The search is an argument here, so it has run and been timed before the box is made; the
        // call returns once the box is closed.
        QMessageBox::information(&window, QGuiApplication::applicationDisplayName(),
                                 OddMultipleSearch());
    });
    Button(&window, QRect(103, 312, 75, 25), "Search #2");
    // The two bars stack down to the bottom edge: 377 + 19 is 396, and 396 + 19 is 415, the
    // window's height.
    StatusBar(&window, QRect(0, 377, 282, 19), "\u00A9 2026 the Halvenor developers");
    StatusBar(&window, QRect(0, 396, 282, 19), "https://halvenor.example.org/");
    window.show();
    return QApplication::exec();
}
