#include "application_icon.h"

#include <QDirIterator>

QIcon ApplicationIcon()
{
    // The build puts one picture per size into the resources; QIcon picks by size.
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), QDir::Files);
    while (pictures.hasNext()) {
        icon.addFile(pictures.next());
    }
    return icon;
}
