"""The real program in a real X server with a window manager, driven as a user would,
where the buttons are read from the program's accessibility tree."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from desktop_session import DesktopSession, centre, copy_executable

PROGRAM = os.environ["HALVENOR_PROGRAM"]
SCREENSHOTS = os.environ["HALVENOR_SCREENSHOTS"]

SEARCH_1, SEARCH_2 = "Search #1", "Search #2"


class WindowOnADesktop(unittest.TestCase):
    def setUp(self):
        self.desktop = DesktopSession(session_bus=True)
        self.addCleanup(self.desktop.stop)
        self.desktop.enable_accessibility()
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.directory = tempfile.mkdtemp()

    def launch(self, program):
        process = self.desktop.start([program])
        window = self.desktop.window_named("Halvenor")
        self.application = os.path.basename(program)
        return process, window

    def assert_centred(self, window):
        x, y = self.desktop.frame_centre(window)
        self.assertAlmostEqual(x, self.desktop.width / 2, delta=1)
        self.assertAlmostEqual(y, self.desktop.height / 2, delta=1)

    def open_box(self, main, button, title):
        self.desktop.click_control(self.application, button)
        return self.desktop.window_named(title, exclude=(main,))

    def assert_result_box(self, box):
        desktop = self.desktop
        self.assert_centred(box)
        actions = desktop.property(box, "_NET_WM_ALLOWED_ACTIONS")
        self.assertNotIn("MAXIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
        self.assertIn("_NET_WM_STATE_MODAL", desktop.property(box, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", desktop.property(box, "_NET_WM_WINDOW_TYPE"))

    def test_window_and_both_result_boxes(self):
        desktop = self.desktop
        process, main = self.launch(PROGRAM)
        self.assertEqual(desktop.client_geometry(main)[2:], (282, 415))
        self.assert_centred(main)
        actions = desktop.property(main, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
        self.assertIn("_NET_WM_ACTION_MINIMIZE", actions)
        self.assertIn("Icon (32 x 32)", desktop.property(main, "_NET_WM_ICON"))
        desktop.screenshot(main, os.path.join(SCREENSHOTS, "main-window.png"))

        box = self.open_box(main, SEARCH_1, "halvenor")
        self.assert_result_box(box)
        desktop.screenshot(box, os.path.join(SCREENSHOTS, "search-1-box.png"))
        desktop.key("Return")
        desktop.wait_for(lambda: desktop.gone(box), "Enter to close the box")

        box = self.open_box(main, SEARCH_2, "halvenor")
        self.assert_result_box(box)
        desktop.screenshot(box, os.path.join(SCREENSHOTS, "search-2-box.png"))
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")

        # Closing the main window through the window manager ends the program.
        desktop.run(["xdotool", "windowactivate", "--sync", str(main)])
        desktop.key("alt+F4")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_closing_the_main_window_while_a_box_is_open(self):
        desktop = self.desktop
        process, main = self.launch(PROGRAM)
        box = self.open_box(main, SEARCH_1, "halvenor")
        desktop.ask_window_manager_to_close(main)
        # The box is modal: the close request is refused, the box stays up and answers.
        time.sleep(0.5)
        self.assertIsNone(process.poll())
        self.assertFalse(desktop.gone(box))
        self.assertFalse(desktop.gone(main))
        desktop.key("Return")
        desktop.wait_for(lambda: desktop.gone(box), "Enter to close the box")
        # Then the main window is as it was, and closes normally.
        self.assertIsNone(process.poll())
        box = self.open_box(main, SEARCH_2, "halvenor")
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")
        desktop.close_until_gone(main)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_renamed_copy_is_titled_after_its_file_name(self):
        desktop = self.desktop
        copy = copy_executable(PROGRAM, self.directory, "PuzZLE.Copy.bin")
        _, main = self.launch(copy)
        box = self.open_box(main, SEARCH_2, "Puzzle")
        desktop.key("Return")
        desktop.wait_for(lambda: desktop.gone(box), "Enter to close the box")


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
        # Qt 6.4 gives screen readers its own, unscaled pixels, half the X server's here.
        extents = desktop.controls(os.path.basename(PROGRAM))["Search #1"]["extents"]
        desktop.click_at([2 * coordinate for coordinate in centre(extents)])
        box = desktop.window_named("halvenor", exclude=(main,))
        desktop.screenshot(box, os.path.join(SCREENSHOTS, "search-1-box-scale-2.png"))
        desktop.key("Escape")
        desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")


class WithoutADisplay(unittest.TestCase):
    def check_refused(self, env):
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertRegex(lines[0], r"^halvenor: cannot open a display")

    def test_no_display_variable(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.check_refused(env)

    def test_display_that_does_not_exist(self):
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # Display numbers this high are never served here.
        env["DISPLAY"] = ":64999"
        self.check_refused(env)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
