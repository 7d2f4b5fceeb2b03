#include "application_icon.h"

#include <QPixmap>

// The same picture is installed for the desktop menu.
#include "halvenor.xpm"

QIcon ApplicationIcon()
{
    return QIcon(QPixmap(halvenor_xpm));
}
