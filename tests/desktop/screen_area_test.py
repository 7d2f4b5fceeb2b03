"""The real program on X displays that make the screen hard to find: no monitor active, a
second X screen, and a work area left behind by a window manager that has gone. Both
windows open centred in the desktop they are on, the result box with its text."""

import os
import re
import subprocess
import unittest

from desktop_session import DesktopSession, WINDOW_MANAGERS, run_cases, walk

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
CENTRING = 2  # pixels
# The box's first line, "Solution is   83,161,", is wider than this in any of the fonts.
SHORTEST_TEXT_WIDTH = 80


def root_window_property(desktop, display, name):
    return subprocess.run(["xprop", "-root", name], env=dict(desktop.env, DISPLAY=display),
                          capture_output=True, text=True, timeout=30).stdout


class CentredOnDifficultDisplays(unittest.TestCase):
    def start_program(self, desktop):
        process = desktop.start([PROGRAM])
        self.addCleanup(process.terminate)
        return desktop.window_named("Halvenor")

    def open_box(self, desktop, main):
        """Search #1 from the keyboard: the puzzle has the focus, Tab goes to the button."""
        return desktop.open_box(main, APPLICATION)

    def assert_centred_in(self, desktop, window, area, what):
        offset = desktop.wait_until_centred(window, CENTRING, area)
        if max(map(abs, offset)) > CENTRING:
            self.fail(f"{what} centred at {desktop.frame_centre(window)}, not in {area}")

    def assert_box_shows_its_text(self, desktop):
        def label_in(dialog):
            return next((e for e in walk(dialog) if e["role"] == "label" and
                         e["name"].startswith("Solution is") and "extents" in e), None)
        dialog = desktop.accessible_part(
            APPLICATION, lambda e: e["role"] == "alert" and "extents" in e and label_in(e),
            "the box's text on the accessibility bus")
        label = label_in(dialog)
        self.assertGreaterEqual(label["extents"][2], SHORTEST_TEXT_WIDTH, label)
        self.assertLessEqual(label["extents"][2], dialog["extents"][2], (label, dialog))

    def test_no_active_monitor(self):
        """With RandR's only output off, Qt's screen is 0x0; the root window is the desktop."""
        for window_manager in ("none", "openbox"):
            with self.subTest(window_manager):
                desktop = DesktopSession(window_manager=window_manager, session_bus=True)
                self.addCleanup(desktop.stop)
                # Xvfb turns the output off, then refuses to shrink the screen to nothing;
                # xrandr reports that as a failure.
                desktop.run(["xrandr", "--output", "screen", "--off"])
                self.assertIn("Monitors: 0", desktop.run(["xrandr", "--listmonitors"]))
                desktop.enable_accessibility()
                main = self.start_program(desktop)
                whole_root = (0, 0, desktop.width, desktop.height)
                self.assert_centred_in(desktop, main, whole_root, "the main window")
                box = self.open_box(desktop, main)
                self.assert_centred_in(desktop, box, whole_root, "the box")
                self.assert_box_shows_its_text(desktop)
                desktop.stop()

    def test_second_x_screen(self):
        """DISPLAY=:N.1: the windows go on the second X screen, and its work area counts,
        not the first one's."""
        panel = 32
        for name, manage_the_second in (("window managers on both screens", True),
                                        ("a window manager on the first screen only", False)):
            with self.subTest(name):
                desktop = DesktopSession(width=1600, height=1000, screens_before=[(640, 480)],
                                         window_manager="openbox" if manage_the_second else "none")
                self.addCleanup(desktop.stop)
                first_screen = re.sub(r"\.1$", ".0", desktop.display)
                self.start_on_other_screen(desktop, first_screen, WINDOW_MANAGERS["openbox"])
                if manage_the_second:
                    desktop.add_panel(panel)
                    desktop.wait_for(lambda: f"0, {panel}, 1600, {1000 - panel}" in
                                     root_window_property(desktop, desktop.display,
                                                          "_NET_WORKAREA"),
                                     "the panel's strip to leave the work area")
                area = (0, panel, 1600, 1000 - panel) if manage_the_second else (0, 0, 1600, 1000)
                main = self.start_program(desktop)
                self.assert_centred_in(desktop, main, area, "the main window")
                box = self.open_box(desktop, main)
                self.assert_centred_in(desktop, box, area, "the box")
                desktop.stop()

    def start_on_other_screen(self, desktop, display, command):
        process = subprocess.Popen(command, env=dict(desktop.env, DISPLAY=display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        desktop.processes.append(process)
        desktop.wait_for(lambda: "window id #" in root_window_property(
            desktop, display, "_NET_SUPPORTING_WM_CHECK"), "a window manager on the first screen")

    def test_work_area_of_a_window_manager_that_has_gone(self):
        """The window manager leaves its _NET_WORKAREA for 1024x768 on the root; the screen
        then grows to 1600x1200, where both windows open centred."""
        desktop = DesktopSession(width=1600, height=1200, window_manager="none")
        self.addCleanup(desktop.stop)
        desktop.run(["xrandr", "--newmode", "1024x768", "60", "1024", "1030", "1040", "1050",
                     "768", "770", "772", "774"], check=True)
        desktop.run(["xrandr", "--addmode", "screen", "1024x768"], check=True)
        desktop.run(["xrandr", "--output", "screen", "--mode", "1024x768", "--fb", "1024x768"],
                    check=True)
        window_manager = desktop.start_window_manager(WINDOW_MANAGERS["openbox"])
        window_manager.terminate()
        window_manager.wait(timeout=10)
        self.assertIn("1024, 768", root_window_property(desktop, desktop.display, "_NET_WORKAREA"))
        desktop.run(["xrandr", "--output", "screen", "--mode", "1600x1200", "--fb", "1600x1200"],
                    check=True)
        main = self.start_program(desktop)
        self.assert_centred_in(desktop, main, (0, 0, 1600, 1200), "the main window")
        box = self.open_box(desktop, main)
        self.assert_centred_in(desktop, box, (0, 0, 1600, 1200), "the box")


if __name__ == "__main__":
    run_cases()
