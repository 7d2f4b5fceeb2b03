// A build tool: writes a picture's pixels as raw 32-bit ARGB words, which the program
// shows as its icon without decoding anything at start-up.
//
// Usage: halvenor_icon_pixels PICTURE OUTPUT
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE OUTPUT\n", argc > 0 ? argv[0] : "icon_pixels");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.width() != image.height()) {
        std::fprintf(stderr, "%s: no square picture in %s\n", argv[0], argv[1]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    const qint64 rowBytes = qint64{image.width()} * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (output.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) !=
            rowBytes) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
    }
    return 0;
}
