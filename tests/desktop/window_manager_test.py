"""The real program under one window manager of the table in desktop_session, named by
HALVENOR_WINDOW_MANAGER: two monitors with a panel on the primary one, the window and
its result boxes driven with the mouse and keys, where the buttons are read from the
program's accessibility tree. Writes the offsets it measured to HALVENOR_RESULTS."""

import json
import os
import sys
import time
import unittest

from desktop_session import WINDOW_MANAGERS, DesktopSession, centre, walk

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
WINDOW_MANAGER = os.environ["HALVENOR_WINDOW_MANAGER"]
RESULTS = os.environ.get("HALVENOR_RESULTS")
SCREENSHOTS = os.environ.get("HALVENOR_SCREENSHOTS")

# What each window manager that takes the box's Motif hints at their word leaves out of
# the actions it offers for the box; the others offer them whatever a program asks. KWin
# offers minimise for a modal box on purpose: it iconifies the box with its main window.
WITHHELD_ACTIONS = {
    "metacity": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "mutter": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "xfwm4": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "kwin": ("_NET_WM_ACTION_MAXIMIZE",),
}

# A 1024x768 monitor on the left and the primary 1280x1024 on its right.
MONITORS = [("LEFT", 0, 0, 1024, 768, False), ("RIGHT", 1024, 0, 1280, 1024, True)]
PANEL_HEIGHT = 32
CENTRING = 2  # pixels

# Motif hints: flags, functions, decorations; the function bits for minimise and maximise.
MOTIF_FUNCTIONS, MOTIF_ALL, MOTIF_MINIMIZE, MOTIF_MAXIMIZE = 1, 1, 8, 16

measured = {"window_manager": WINDOW_MANAGER}


def record(key, value):
    measured[key] = value
    if RESULTS:
        os.makedirs(os.path.dirname(RESULTS), exist_ok=True)
        with open(RESULTS, "w") as out:
            json.dump(measured, out, indent=1)


class UnderTheWindowManager(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if WINDOW_MANAGER not in WINDOW_MANAGERS:
            raise AssertionError(f"no window manager {WINDOW_MANAGER!r} in the table")
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
        cls.desktop = DesktopSession(width=2304, height=1024, monitors=MONITORS,
                                     window_manager=WINDOW_MANAGER, session_bus=True)
        try:
            cls.desktop.add_panel(PANEL_HEIGHT)
            cls.desktop.enable_accessibility()
            if WINDOW_MANAGERS[WINDOW_MANAGER] is not None:
                # Window managers that reserve a panel's strip say so in the work area.
                time.sleep(0.3)
        except BaseException:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        desktop = self.desktop
        self.process = desktop.start([PROGRAM])
        self.addCleanup(self.end_program)
        self.main = desktop.window_named("Halvenor")
        # Long enough for a window manager that frames late to have framed it, and for
        # the program to have followed.
        time.sleep(1.0)
        self.controls = desktop.controls(APPLICATION)

    def end_program(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)

    def offset_from_centre(self, window):
        x, y = self.desktop.frame_centre(window)
        ax, ay, aw, ah = self.desktop.work_area()
        return x - (ax + aw / 2), y - (ay + ah / 2)

    def assert_centred(self, window, what):
        dx, dy = self.offset_from_centre(window)
        record(what, [dx, dy])
        self.assertLessEqual(abs(dx), CENTRING, f"{what} off centre by {dx}, {dy}")
        self.assertLessEqual(abs(dy), CENTRING, f"{what} off centre by {dx}, {dy}")

    def button(self, name):
        return centre(self.controls[name]["extents"])

    def open_box(self, name="Search #1"):
        self.desktop.click_at(self.button(name))
        box = self.desktop.window_named(APPLICATION, exclude=(self.main,))
        self.desktop.wait_until_managed(box)
        return box

    def boxes(self):
        return [w for w in self.desktop.visible_windows()
                if w != self.main and self.desktop.title(w) == APPLICATION]

    def assert_closes(self, box, how):
        self.desktop.wait_for(lambda: self.desktop.gone(box), f"{how} to close the box")
        self.assertIsNone(self.process.poll(), "the program ended")

    def close_main_window(self):
        self.desktop.close_until_gone(self.main)
        self.assertEqual(self.process.wait(timeout=10), 0)

    def test_window_is_centred_on_the_primary_monitors_work_area(self):
        self.assert_centred(self.main, "main window")
        self.assertEqual(self.desktop.client_geometry(self.main)[2:], (282, 415))
        record("work area", list(self.desktop.work_area()))
        if SCREENSHOTS:
            self.desktop.screenshot(
                self.main, os.path.join(SCREENSHOTS, f"main-window-{WINDOW_MANAGER}.png"))

    def test_box_is_a_centred_modal_dialog_of_the_main_window(self):
        desktop = self.desktop
        box = self.open_box()
        time.sleep(0.5)
        self.assert_centred(box, "result box")
        self.assertIn(f"window id # {self.main:#x}", desktop.property(box, "WM_TRANSIENT_FOR"))
        self.assertIn("_NET_WM_STATE_MODAL", desktop.property(box, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", desktop.property(box, "_NET_WM_WINDOW_TYPE"))
        motif = [int(n, 0) for n in desktop.property(box, "_MOTIF_WM_HINTS").split("=")[1].split(",")]
        self.assertTrue(motif[0] & MOTIF_FUNCTIONS)
        self.assertFalse(motif[1] & MOTIF_ALL, motif)
        self.assertFalse(motif[1] & (MOTIF_MINIMIZE | MOTIF_MAXIMIZE), motif)
        actions = desktop.property(box, "_NET_WM_ALLOWED_ACTIONS")
        for action in WITHHELD_ACTIONS.get(WINDOW_MANAGER, ()):
            self.assertNotIn(action, actions)
        if SCREENSHOTS:
            desktop.screenshot(box, os.path.join(SCREENSHOTS, f"box-{WINDOW_MANAGER}.png"))

        # The main window takes no clicks while the box is open.
        self.desktop.click_at(self.button("Search #2"))
        time.sleep(0.7)
        self.assertEqual(self.boxes(), [box])

        dialog = next(e for e in walk(desktop.accessible_tree(APPLICATION))
                      if e["role"] == "alert")
        ok = next(e for e in walk(dialog) if e["role"] == "push button" and e["name"] == "OK")
        # Where the box lays its button out, on the box where the X server has it.
        bx, by = desktop.client_geometry(box)[:2]
        ox, oy = centre(ok["extents"])
        self.desktop.click_at((bx + ox - dialog["extents"][0], by + oy - dialog["extents"][1]))
        self.assert_closes(box, "OK")

        # The next box is placed from the frame the first one was given, without asking.
        box = self.open_box("Search #2")
        time.sleep(0.5)
        self.assert_centred(box, "second result box")
        desktop.key("Escape")
        self.assert_closes(box, "Esc")

    def test_enter_escape_and_the_close_button_close_the_box(self):
        for name, close in (("Search #1", lambda box: self.desktop.key("Return")),
                            ("Search #2", lambda box: self.desktop.key("Escape")),
                            ("Search #1", lambda box: self.desktop.key("KP_Enter")),
                            ("Search #2", self.desktop.close_until_gone)):
            box = self.open_box(name)
            close(box)
            self.assert_closes(box, f"closing the box of {name}")
        self.close_main_window()

    def test_held_enter_opens_one_box_that_stays_until_a_fresh_press(self):
        desktop = self.desktop
        # The focus on Search #1 as a keyboard user puts it there, then Enter held well
        # past the repeat delay.
        self.desktop.click_at(centre(self.controls["Puzzle"]["extents"]))
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            # Nobody gives a window the focus on a bare X server but the program itself.
            desktop.run(["xdotool", "windowfocus", "--sync", str(self.main)], check=True)
        desktop.key("Tab")
        desktop.run(["xdotool", "keydown", "Return"], check=True)
        time.sleep(1.5)
        desktop.run(["xdotool", "keyup", "Return"], check=True)
        time.sleep(0.5)
        boxes = self.boxes()
        self.assertEqual(len(boxes), 1, "one box for one held press")
        desktop.key("Return")
        self.assert_closes(boxes[0], "a fresh Enter")
        time.sleep(0.3)
        self.assertEqual(self.boxes(), [])

    def test_after_a_box_the_focus_is_back_on_its_button_whatever_was_clicked(self):
        desktop = self.desktop
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            desktop.run(["xdotool", "windowfocus", "--sync", str(self.main)], check=True)
        box = self.open_box("Search #1")
        # A memo takes the focus on a click and a status bar takes none; under the box,
        # neither click may change anything.
        for name in ("Puzzle", "Authorship"):
            desktop.click_at(self.button(name))
        time.sleep(0.5)
        self.assertEqual(self.boxes(), [box])
        # Tab at once after Enter: a key that comes while the focus moves back is not lost.
        desktop.run(["xdotool", "key", "Return", "Tab"], check=True)
        self.assert_closes(box, "Enter")

        def focused():
            tree = desktop.accessible_tree(APPLICATION)
            return [entry["name"] for entry in walk(tree) if entry["focused"]]
        try:
            desktop.wait_for(lambda: focused() == ["Search #2"], "Tab to move on from Search #1")
        except AssertionError as error:
            raise AssertionError(f"{error}: the focus is on {focused()}") from None

    def test_an_iconified_box_never_strands_the_program(self):
        desktop = self.desktop
        box = self.open_box()
        time.sleep(0.3)
        placed = desktop.client_geometry(self.main)
        desktop.run(["xdotool", "windowminimize", str(box)], check=True)
        time.sleep(1.0)
        if desktop.viewable(box):
            outcome = "box came back" if WINDOW_MANAGERS[WINDOW_MANAGER] else "not iconified"
        else:
            # Iconified together with the main window: restoring that brings both back.
            self.assertTrue(desktop.iconic(self.main), "the box is hidden, the main window is not")
            desktop.run(["xdotool", "windowactivate", str(self.main)], check=True)
            # Some window managers animate the restoring; it ends where the window was.
            desktop.wait_for(lambda: desktop.viewable(box) and desktop.viewable(self.main) and
                             desktop.client_geometry(self.main) == placed,
                             "both windows to come back")
            outcome = "iconified and restored together"
        record("stranding", outcome)
        self.assertTrue(desktop.viewable(self.main))
        desktop.run(["xdotool", "windowactivate", str(box)])
        desktop.key("Return")
        self.assert_closes(box, "Enter")
        # The main window answers again.
        box = self.open_box("Search #2")
        desktop.key("Escape")
        self.assert_closes(box, "Esc")

    def test_resizing_moves_only_the_status_bars(self):
        desktop = self.desktop
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            desktop.run(["xdotool", "windowsize", str(self.main), "400", "560"], check=True)
        else:
            desktop.run(["xdotool", "windowsize", "--sync", str(self.main), "400", "560"],
                        check=True)
        desktop.wait_for(lambda: desktop.client_geometry(self.main)[2:] == (400, 560),
                         "the window to take its new size")
        x, y, width, height = desktop.client_geometry(self.main)
        before = self.controls
        after = desktop.controls(APPLICATION)
        for name in ("Search #1", "Search #2", "Puzzle", "Method 1", "Method 2"):
            self.assertEqual(after[name]["extents"], before[name]["extents"], name)
        upper, lower = after["Authorship"]["extents"], after["Web address"]["extents"]
        self.assertEqual(lower[0:3], [x, y + height - lower[3], width])
        self.assertEqual(upper[0:3], [x, lower[1] - upper[3], width])


class OnAScreenSmallerThanTheWindow(unittest.TestCase):
    """A 1280x800 laptop screen at twice the density: the window is taller than the screen
    and keeps its title bar on it, centred across."""

    def test_title_bar_stays_on_the_screen(self):
        desktop = DesktopSession(width=1280, height=800, window_manager=WINDOW_MANAGER,
                                 extra_env={"QT_SCALE_FACTOR": "2"})
        self.addCleanup(desktop.stop)
        process = desktop.start([PROGRAM])
        self.addCleanup(process.terminate)
        main = desktop.window_named("Halvenor")
        time.sleep(1.0)
        x, y, width, height = desktop.client_geometry(main)
        left, right, top, bottom = desktop.frame_extents(main)
        frame = (x - left, y - top, left + width + right, top + height + bottom)
        area = desktop.work_area()
        record("tall window frame", list(frame))
        # Some window managers shrink a window to the work area; either way its top is on
        # the screen, and along each side it is centred where it fits.
        self.assertGreaterEqual(frame[1], area[1])
        for start, length, area_start, area_length in ((frame[0], frame[2], area[0], area[2]),
                                                       (frame[1], frame[3], area[1], area[3])):
            expected = area_start + max(0, (area_length - length) / 2)
            self.assertLessEqual(abs(start - expected), CENTRING, (frame, area))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
