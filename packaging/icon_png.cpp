// Renders the program's XPM icon as PNG files for the desktop's icon theme, at its own
// size and enlarged without smoothing, so that every size shows the same pixels.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "halvenor.xpm"

int main(int argc, char* argv[])
{
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: %s SIZE FILE [SIZE FILE]...\n", argv[0]);
        return 2;
    }
    const QImage icon(halvenor_xpm);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        const QImage scaled = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (size <= 0 || !scaled.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
