// The program's own 32 x 32, 16-colour icon: 13 on a yellow tile, with a red +1.
#pragma once

#include <QIcon>

QIcon ApplicationIcon();
