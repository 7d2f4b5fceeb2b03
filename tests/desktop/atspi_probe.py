"""Reads a running program's accessibility tree over AT-SPI, as a screen reader does, and
prints it as JSON. Run with Debian's /usr/bin/python3, where pyatspi lives, in the
desktop's environment (DISPLAY and DBUS_SESSION_BUS_ADDRESS).

Usage: atspi_probe.py APPLICATION_NAME"""

import json
import sys

import pyatspi


def node(accessible, depth=0):
    entry = {
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "focusable": accessible.getState().contains(pyatspi.STATE_FOCUSABLE),
        "children": [],
    }
    # Where it is on the screen, as a screen reader's pointer tools find it.
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    if depth < 12:
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                entry["children"].append(node(child, depth + 1))
    return entry


def main():
    wanted = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == wanted:
            print(json.dumps(node(application)))
            return 0
    print(json.dumps(None))
    return 0


if __name__ == "__main__":
    sys.exit(main())
