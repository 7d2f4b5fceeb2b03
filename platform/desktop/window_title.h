// TWindowTitle: a window's title shown exactly as given, in every title property the
// desktop reads and in the window's accessible name.
#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QWidget;

// Qt rewrites titles on their way to the desktop: it reads "[*]" as the place of its
// "modified" mark (dropped while the window is unmodified) and "[*][*]" as a literal
// "[*]", and on X11 it fills an empty _NET_WM_NAME, the name EWMH window managers show,
// with the application's name. TWindowTitle undoes both.
class TWindowTitle : public QObject {
    Q_OBJECT

public:
    // Sets the title and accessible name of the top-level window, before its native window
    // is made; the title stays as it is however often that is made anew.
    static void Set(QWidget* window, const QString& title);

    // The text that Qt shows as the title given.
    static QString Escaped(const QString& title);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWindowTitle(QWidget* window);
};
