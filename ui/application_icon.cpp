#include "application_icon.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QResource>

QIcon ApplicationIcon()
{
    // The build puts one picture per size into the resources as raw RGBA bytes, stored
    // uncompressed: decoding image files would load Qt's image plugins and decode every
    // size before the window could open. QIcon picks by size.
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), QDir::Files);
    while (pictures.hasNext()) {
        const QResource pixels(pictures.next());
        const int size = QFileInfo(pixels.fileName()).baseName().toInt();
        if (pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != qint64{size} * size * 4) {
            continue;
        }
        const QImage picture(pixels.data(), size, size, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
