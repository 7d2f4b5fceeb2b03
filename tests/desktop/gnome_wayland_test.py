"""The real program on GNOME as it runs on a Wayland session: mutter the compositor, the
program on X11 through mutter's Xwayland, mutter its window manager there. Its window and
its result boxes open centred and stay where they are first shown, each box a modal
dialog of the main window, and the keyboard's focus comes back to the button that opened
it."""

import os
import unittest

from desktop_session import GNOME_ON_WAYLAND, DesktopSession, run_cases

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)

# How far off the centre a window may be: the frame's centre falls on half pixels.
CENTRING = 1


class OnGnomeOnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = DesktopSession(width=1920, height=1080, window_manager=GNOME_ON_WAYLAND,
                                     session_bus=True)
        try:
            cls.watch = cls.desktop.watch_windows()
            cls.desktop.start([PROGRAM])
            cls.main = cls.desktop.window_named("Halvenor", timeout=60)
            cls.desktop.wait_until_managed(cls.main)
        except BaseException:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.watch.stop()
        cls.desktop.stop()

    def assert_shown_centred_and_still(self, window, what):
        """Centred on the work area from the first frame it is shown in, and never moved."""
        # Until mutter has published the frame it gave the window: it publishes none before.
        self.desktop.wait_until_centred(window, CENTRING)
        self.watch.catch_up()
        places = self.watch.shown_places(window, 1.0)
        self.assertTrue(places, f"{what} never shown")
        self.assertEqual(len(set(places)), 1, f"{what} moved: {places}")
        dx, dy = self.desktop.place_offset_from_centre(places[0],
                                                       self.desktop.frame_extents(window))
        self.assertLessEqual(max(abs(dx), abs(dy)), CENTRING,
                             f"{what} first shown off centre by {dx}, {dy}")

    def test_windows_open_centred_and_the_focus_comes_back_after_each_box(self):
        desktop = self.desktop
        self.assert_shown_centred_and_still(self.main, "main window")
        # Tab to Search #1 and Return; then Space, which opens a box only where the focus
        # has come back to Search #1, after Return and after Escape.
        def space():
            desktop.key("space")
        presses = (None, space, space)
        for index, (press, close) in enumerate(zip(presses, ("Return", "Escape", "Return"))):
            with self.subTest(f"box {index + 1}, closed by {close}"):
                box = desktop.open_box(self.main, APPLICATION, press)
                self.assert_shown_centred_and_still(box, f"box {index + 1}")
                self.assertIn(f"window id # {self.main:#x}",
                              desktop.property(box, "WM_TRANSIENT_FOR"))
                self.assertIn("_NET_WM_STATE_MODAL", desktop.property(box, "_NET_WM_STATE"))
                desktop.key(close)
                desktop.wait_for(lambda: desktop.gone(box), "the box to close")
                desktop.wait_for(lambda: desktop.has_input_focus(self.main),
                                 "the main window to have the keyboard's focus")


if __name__ == "__main__":
    run_cases()
