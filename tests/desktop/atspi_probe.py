"""Reads a running program's accessibility tree over AT-SPI, as a screen reader does, and
prints it as JSON. Run with Debian's /usr/bin/python3, where pyatspi lives, in the
desktop's environment (DISPLAY and DBUS_SESSION_BUS_ADDRESS).

Usage: atspi_probe.py APPLICATION_NAME [--press NAME]
       atspi_probe.py --serve
With --press, presses the first control of that name through its action, as a screen
reader's user does, instead of printing the tree. With --serve, reads application names
one a line and answers each with its tree as a line of JSON, read afresh each time."""

import json
import os
import sys

# A reader that lives on would otherwise answer from what libatspi last heard of the
# program, which it hears only while a main loop runs.
os.environ["ATSPI_NO_CACHE"] = "1"

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402


# The roles the tests ask about, by AT-SPI's role itself: its name is only how one version
# of at-spi2-core words it ("push button" became "button").
ROLES = {
    pyatspi.ROLE_ALERT: "alert",
    pyatspi.ROLE_DIALOG: "dialog",
    pyatspi.ROLE_FRAME: "frame",
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_PUSH_BUTTON: "push button",
    pyatspi.ROLE_SECTION: "section",
    pyatspi.ROLE_STATUS_BAR: "status bar",
    pyatspi.ROLE_TEXT: "text",
}


def node(accessible, depth=0):
    states = accessible.getState()
    role = accessible.getRole()
    entry = {
        "role": ROLES.get(role, f"other role {int(role)}"),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "modal": states.contains(pyatspi.STATE_MODAL),
        "pressed": states.contains(pyatspi.STATE_PRESSED),
        "children": [],
    }
    # Where it is on the screen, as a screen reader's pointer tools find it.
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    # What a screen reader reads as its text, where it has the text interface.
    try:
        text = accessible.queryText()
        entry["text"] = text.getText(0, text.characterCount)
        entry["caret"] = text.caretOffset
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


def application_named(wanted):
    """The program on the bus. Where Qt's platform theme is GTK's (on GNOME), the GTK it
    loads lists the program too, with no windows: the one with windows is the program's."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = [application for application in (desktop.getChildAtIndex(index)
                                             for index in range(desktop.childCount))
             if application is not None and application.name == wanted]
    return next((application for application in found if application.childCount > 0),
                found[0] if found else None)


def tree(wanted):
    application = application_named(wanted)
    return node(application) if application is not None else None


def serve():
    context = GLib.MainContext.default()
    for line in sys.stdin:
        # What came from the buses since the last read is handled first, so that it
        # neither piles up nor is taken in during the read.
        while context.pending():
            context.iteration(False)
        try:
            answer = tree(line.rstrip("\n"))
        except Exception:  # a program that goes while it is read is not there
            answer = None
        print(json.dumps(answer), flush=True)
    return 0


def main():
    if sys.argv[1:] == ["--serve"]:
        return serve()
    wanted = sys.argv[1]
    application = application_named(wanted)
    if application is None:
        print(json.dumps(None))
    elif sys.argv[2:3] == ["--press"]:
        print(json.dumps(press(application, sys.argv[3])))
    else:
        print(json.dumps(node(application)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
