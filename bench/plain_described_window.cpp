// Halvenor's window as a plain Qt program would describe it to a screen reader: a
// QMainWindow, which screen readers read as a frame as they do Halvenor's, with plain
// widgets of the same texts, the same accessible names and descriptions on its controls,
// the same focus order, and Search #1 showing the same text with
// QMessageBox::information under the same title. The yardstick for how soon a screen
// reader speaks for the real program. A plain Qt window has no way to be described on
// arrival alone, so it is named and not described.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace {

void Describe(QWidget* control, const char* name, const char* description)
{
    control->setAccessibleName(QString::fromUtf8(name));
    control->setAccessibleDescription(QString::fromUtf8(description));
}

QPlainTextEdit* Memo(QWidget* window, const QRect& bounds, const char* text)
{
    auto* memo = new QPlainTextEdit(QString::fromUtf8(text), window);
    memo->setGeometry(bounds);
    memo->setTabChangesFocus(true);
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

QStatusBar* StatusBar(QWidget* window, const QRect& bounds, const char* text)
{
    auto* bar = new QStatusBar(window);
    bar->setGeometry(bounds);
    auto* label = new QLabel(QString::fromUtf8(text), bar);
    label->setAlignment(Qt::AlignCenter);
    bar->addWidget(label, 1);
    return bar;
}

// The program's own text: the number right-aligned in 8, the time in at least 8.
QString OddMultipleSearch()
{
    QElapsedTimer timer;
    timer.start();
    qint64 candidate = 13;
    bool found = false;
    while (!found && candidate <= 100000) {
        candidate += 26;
        found = true;
        for (int divisor = 2; divisor <= 12 && found; ++divisor) {
            found = candidate % divisor == 1;
        }
    }
    const qint64 microseconds = timer.nsecsElapsed() / 1000;
    return QStringLiteral("Solution is %1,\nCalculation time: %2 microseconds")
        .arg(QLocale(QLocale::English).toString(candidate), 8)
        .arg(microseconds, 9);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Halvenor"));
    mainWindow.resize(282, 415);
    auto* client = new QWidget(&mainWindow);
    mainWindow.setCentralWidget(client);
    QWidget& window = *client;
    QPlainTextEdit* puzzle = Memo(&window, QRect(16, 16, 249, 73),
                                  "What is the smallest multiple of 13 which leaves a \n"
                                  "remainder of 1 when divided by each of the \n"
                                  "numbers 2 through 12?");
    QPalette yellow = puzzle->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    puzzle->setPalette(yellow);
    Describe(puzzle, "Puzzle",
             "A puzzle of remainders: the smallest multiple of 13 that leaves remainder 1 when "
             "divided by each of 2 to 12, solved two ways");
    QPushButton* search1 = Button(&window, QRect(103, 168, 75, 25), "Search #1");
    Describe(search1, "Search #1",
             "Runs method 1 and shows the answer and its time in microseconds");
    QObject::connect(search1, &QPushButton::clicked, &mainWindow, [&mainWindow] {
        QMessageBox::information(&mainWindow, QStringLiteral("halvenor"), OddMultipleSearch());
    });
    Describe(Button(&window, QRect(103, 312, 75, 25), "Search #2"), "Search #2",
             "Runs method 2 and shows the answer and its time in microseconds");
    Describe(Memo(&window, QRect(16, 104, 249, 97),
                  "Method 1: Check all odd mutliples of 13 up to \n"
                  "100,000 looking for one leaving a remainder of 1 \n"
                  "when divided by integers 2 through 12."),
             "Method 1", "How Search #1 finds the answer");
    Describe(Memo(&window, QRect(16, 216, 257, 129),
                  "Method 2:  Next number after LCM (lowest common \n"
                  "multiple) of integers 2 through 12 will leave a \n"
                  "remainder of 1 when divided by 2 through 12.  But it \n"
                  "may not be a multiple of 13.  If not, we can add 1 to \n"
                  "successive multiples of LCM until we find one that is \n"
                  "a multiple of 13.\n"),
             "Method 2", "How Search #2 finds the answer");
    Describe(StatusBar(&window, QRect(0, 377, 282, 19), "\u00A9 2026 the Halvenor developers"),
             "Authorship", "");
    Describe(StatusBar(&window, QRect(0, 396, 282, 19), "https://halvenor.example.org/"),
             "Web address", "");
    puzzle->setFocus();
    mainWindow.show();
    return QApplication::exec();
}
