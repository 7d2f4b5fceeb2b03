"""Reads a running program's accessibility tree over AT-SPI, as a screen reader does, and
prints it as JSON. Run with Debian's /usr/bin/python3, where pyatspi lives, in the
desktop's environment (DISPLAY and DBUS_SESSION_BUS_ADDRESS).

Usage: atspi_probe.py APPLICATION_NAME [--press NAME]
With --press, presses the first control of that name through its action, as a screen
reader's user does, instead of printing the tree."""

import json
import sys

import pyatspi


def node(accessible, depth=0):
    entry = {
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "focusable": accessible.getState().contains(pyatspi.STATE_FOCUSABLE),
        "focused": accessible.getState().contains(pyatspi.STATE_FOCUSED),
        "modal": accessible.getState().contains(pyatspi.STATE_MODAL),
        "pressed": accessible.getState().contains(pyatspi.STATE_PRESSED),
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


def named(accessible, name, depth=0):
    if accessible.name == name:
        return accessible
    if depth < 12:
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            found = named(child, name, depth + 1) if child is not None else None
            if found is not None:
                return found
    return None


def press(application, name):
    control = named(application, name)
    if control is None:
        return False
    control.queryAction().doAction(0)
    return True


def main():
    wanted = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == wanted:
            if sys.argv[2:3] == ["--press"]:
                print(json.dumps(press(application, sys.argv[3])))
            else:
                print(json.dumps(node(application)))
            return 0
    print(json.dumps(None))
    return 0


if __name__ == "__main__":
    sys.exit(main())
