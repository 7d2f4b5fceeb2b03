"""The running program identifies itself as its desktop entry says: the X11 window class
matches the entry, the launcher's busy feedback ends when the window maps, and the window
carries the icon at every size the icon theme has. (The Wayland app id is checked where
the program runs on Wayland, in the desktop tests.)"""

import configparser
import os
import select
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display

from desktop_session import DesktopSession

PROGRAM = os.environ["HALVENOR_PROGRAM"]
DESKTOP_ENTRY = os.environ["HALVENOR_DESKTOP_ENTRY"]
ICON_SIZES = [int(size) for size in os.environ["HALVENOR_ICON_SIZES"].split()]
SCREENSHOTS = os.environ["HALVENOR_SCREENSHOTS"]
APPLICATION_ID = os.environ["HALVENOR_APPLICATION_ID"]


def desktop_entry():
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(DESKTOP_ENTRY, encoding="utf-8")
    return parser["Desktop Entry"]


def save_side_by_side(pictures, path):
    """The window's icons as a dock or window switcher gets them, in one picture."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as directory:
        files = []
        for (width, height), pixels in sorted(pictures.items()):
            raw = os.path.join(directory, f"{width}.rgba")
            with open(raw, "wb") as out:
                for argb in pixels:
                    out.write(bytes(((argb >> 16) & 255, (argb >> 8) & 255, argb & 255,
                                     (argb >> 24) & 255)))
            files += ["-size", f"{width}x{height}", f"rgba:{raw}"]
        subprocess.run(["montage", "-depth", "8", *files,
                        "-tile", "x1", "-geometry", "+6+6", "-background", "#d8d8d8", path],
                       check=True, timeout=30)


class StartupMessages:
    """Reads startup-notification messages as a launcher does: _NET_STARTUP_INFO client
    messages on the root window, 20 bytes each, a message ending at its first NUL."""

    def __init__(self, display_name):
        self.connection = display.Display(display_name)
        self.begin = self.connection.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.connection.intern_atom("_NET_STARTUP_INFO")
        self.connection.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        self.connection.sync()
        self.pending = {}

    def close(self):
        self.connection.close()

    def next(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.connection.pending_events():
                message = self.receive(self.connection.next_event())
                if message is not None:
                    return message
            select.select([self.connection.fileno()], [], [], 0.05)
        raise AssertionError("no startup-notification message arrived")

    def receive(self, event):
        if event.type != X.ClientMessage or event.client_type not in (self.begin, self.more):
            return None
        chunk = bytes(event.data[1])
        key = event.window.id
        text = chunk if event.client_type == self.begin else self.pending.get(key, b"") + chunk
        if b"\0" not in text:
            self.pending[key] = text
            return None
        self.pending.pop(key, None)
        return text.split(b"\0", 1)[0].decode("utf-8")


class OnX11(unittest.TestCase):
    def setUp(self):
        self.desktop = DesktopSession()
        self.addCleanup(self.desktop.stop)
        self.connection = display.Display(self.desktop.display)
        self.addCleanup(self.connection.close)

    def window(self, identifier):
        return self.connection.create_resource_object("window", identifier)

    def program_windows(self, mapped):
        found, pending = [], [self.connection.screen().root]
        while pending:
            window = pending.pop()
            pending.extend(window.query_tree().children)
            if (window.get_wm_class() is not None and window.get_wm_name() == "Halvenor"
                    and (not mapped or window.get_attributes().map_state == X.IsViewable)):
                found.append(window.id)
        return found

    def test_launch_feedback_ends_as_the_window_is_mapped(self):
        startup_id = f"halvenor-identity-{os.getpid()}_TIME0"
        messages = StartupMessages(self.desktop.display)
        self.addCleanup(messages.close)
        self.desktop.env["DESKTOP_STARTUP_ID"] = startup_id
        self.desktop.start([PROGRAM])
        message = messages.next(timeout=15)
        self.assertEqual(message, f"remove: ID={startup_id}")
        # Qt ends the feedback as it asks for its window to be mapped; the window manager
        # then frames and maps it.
        self.assertEqual(len(self.program_windows(mapped=False)), 1,
                         "the feedback ended before the window was made")
        self.desktop.wait_for(lambda: self.program_windows(mapped=True), "the window to map")

    def test_window_class_and_icon_sizes_match_the_desktop_entry(self):
        self.desktop.start([PROGRAM])
        main = self.window(self.desktop.window_named("Halvenor"))
        instance, window_class = main.get_wm_class()
        entry = desktop_entry()
        self.assertEqual(window_class, entry["StartupWMClass"])
        self.assertEqual(instance, entry["StartupWMClass"])
        self.assertEqual(entry["StartupNotify"], "true")
        self.assertEqual(entry["Icon"], APPLICATION_ID)

        icons = main.get_full_property(self.connection.intern_atom("_NET_WM_ICON"), 0).value
        pictures, at = {}, 0
        while at < len(icons):
            width, height = icons[at], icons[at + 1]
            pictures[(width, height)] = icons[at + 2:at + 2 + width * height]
            at += 2 + width * height
        self.assertEqual(sorted(pictures), [(size, size) for size in ICON_SIZES])
        save_side_by_side(pictures, os.path.join(SCREENSHOTS, "window-icons.png"))


if __name__ == "__main__":
    unittest.main()
