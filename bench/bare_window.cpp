// The smallest Qt Widgets program that opens a window: the yardstick for start-up time
// and memory of the real program, built with the same compiler and flags. With the
// argument "text" it also shows one line of text, which costs the font set-up that any
// window with text pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(282, 415);
    window.setWindowTitle(QStringLiteral("Bare"));
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        new QLabel(QStringLiteral("What is the smallest multiple of 13?"), &window);
    }
    window.show();
    return QApplication::exec();
}
