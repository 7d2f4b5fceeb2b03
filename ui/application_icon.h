// The program's icon: its own 32 x 32, 16-colour picture (13 on a yellow tile, with a red
// +1), and the same drawing rendered for the desktop at every other size.
#pragma once

#include <QIcon>

QIcon ApplicationIcon();
