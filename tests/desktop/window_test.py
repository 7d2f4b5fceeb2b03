"""The real program under openbox, driven as a user would, where the buttons are read
from the program's accessibility tree: what the window-manager table does not check,
the actions each window offers, a close request while the box is open and the window at
twice the density. (The title's rule is checked in startup_test, the window and its
boxes under every window manager in window_manager_test.)"""

import os
import unittest

from desktop_session import DesktopSession, centre, run_cases

PROGRAM = os.environ["HALVENOR_PROGRAM"]
SCREENSHOTS = os.environ["HALVENOR_SCREENSHOTS"]

SEARCH_1, SEARCH_2 = "Search #1", "Search #2"


class WindowOnADesktop(unittest.TestCase):
    def setUp(self):
        self.desktop = DesktopSession(session_bus=True)
        self.addCleanup(self.desktop.stop)
        self.desktop.enable_accessibility()
        os.makedirs(SCREENSHOTS, exist_ok=True)

    def launch(self, program):
        process = self.desktop.start([program])
        window = self.desktop.window_named("Halvenor")
        self.application = os.path.basename(program)
        return process, window

    def open_box(self, main, button, title):
        return self.desktop.open_box(
            main, title, lambda: self.desktop.click_control(self.application, button))

    def test_main_window_offers_maximise_and_minimise_and_the_box_neither(self):
        desktop = self.desktop
        _, main = self.launch(PROGRAM)
        actions = desktop.property(main, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
        self.assertIn("_NET_WM_ACTION_MINIMIZE", actions)
        desktop.screenshot(main, os.path.join(SCREENSHOTS, "main-window.png"))
        for button, close in ((SEARCH_1, "Return"), (SEARCH_2, "Escape")):
            box = self.open_box(main, button, "halvenor")
            desktop.wait_until_managed(box)
            actions = desktop.property(box, "_NET_WM_ALLOWED_ACTIONS")
            self.assertNotIn("MAXIMIZE", actions)
            self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
            desktop.screenshot(box, os.path.join(SCREENSHOTS, f"search-{button[-1]}-box.png"))
            desktop.key(close)
            desktop.wait_for(lambda: desktop.gone(box), f"{close} to close the box")

    def test_closing_the_main_window_while_a_box_is_open(self):
        desktop = self.desktop
        process, main = self.launch(PROGRAM)
        box = self.open_box(main, SEARCH_1, "halvenor")
        desktop.ask_window_manager_to_close(main)
        # The box is modal: the close request is refused, the box stays up and answers.
        # Judged once the window manager has passed the request on and the program has
        # acted on it: a window it closed would be unmapped by then.
        desktop.wait_for_window_manager()
        desktop.round_trip(main)
        self.assertIsNone(process.poll())
        self.assertFalse(desktop.gone(box))
        self.assertFalse(desktop.gone(main))
        desktop.wait_until_focused(box)
        desktop.key("Return")
        desktop.wait_for(lambda: desktop.gone(box), "Enter to close the box")
        # Then the main window is as it was, and closes normally.
        self.assertIsNone(process.poll())
        box = self.open_box(main, SEARCH_2, "halvenor")
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")
        desktop.close_until_gone(main)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_a_key_let_go_in_another_program_is_up_on_return(self):
        """Enter goes down on the puzzle and comes up after the user has gone to another
        program: back in the window, the next Enter is a press of its own and opens a box."""
        desktop = self.desktop
        _, main = self.launch(PROGRAM)
        from Xlib import X, display
        connection = display.Display(desktop.display)
        self.addCleanup(connection.close)
        other = connection.screen().root.create_window(0, 0, 200, 100, 0, X.CopyFromParent)
        other.set_wm_name("Another program")
        other.map()
        connection.sync()
        desktop.focus(main)
        desktop.run(["xdotool", "keydown", "Return"], check=True)
        desktop.focus(other.id)
        desktop.run(["xdotool", "keyup", "Return"], check=True)
        desktop.focus(main)
        box = desktop.open_box(main, "halvenor")
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")


class OnAHighDensityScreen(unittest.TestCase):
    """At a device scale of 2 every bound doubles in device pixels and the text is drawn
    at the doubled size, not enlarged from a small rendering."""

    def test_window_keeps_its_proportions(self):
        desktop = DesktopSession(width=1920, height=1200, extra_env={"QT_SCALE_FACTOR": "2"},
                                 session_bus=True)
        self.addCleanup(desktop.stop)
        desktop.enable_accessibility()
        os.makedirs(SCREENSHOTS, exist_ok=True)
        desktop.start([PROGRAM])
        main = desktop.window_named("Halvenor")
        self.assertEqual(desktop.client_geometry(main)[2:], (564, 830))
        # Qt places windows in logical pixels, two device pixels each here, and an odd
        # frame height has no whole logical half.
        x, y = desktop.frame_centre(main)
        self.assertAlmostEqual(x, 960, delta=2)
        self.assertAlmostEqual(y, 600, delta=2)
        desktop.screenshot(main, os.path.join(SCREENSHOTS, "main-window-scale-2.png"))
        # Qt gives screen readers its own, unscaled pixels, half the X server's here.
        extents = desktop.controls(os.path.basename(PROGRAM), ["Search #1"])["Search #1"]["extents"]
        desktop.click_at([2 * coordinate for coordinate in centre(extents)])
        box = desktop.window_named("halvenor", exclude=(main,))
        desktop.screenshot(box, os.path.join(SCREENSHOTS, "search-1-box-scale-2.png"))
        desktop.wait_until_focused(box)
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")


if __name__ == "__main__":
    run_cases()
