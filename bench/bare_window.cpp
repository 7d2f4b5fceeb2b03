// The smallest Qt Widgets program that opens a window: the yardstick for start-up time
// and memory of the real program, built with the same compiler and flags.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(282, 415);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.show();
    return QApplication::exec();
}
