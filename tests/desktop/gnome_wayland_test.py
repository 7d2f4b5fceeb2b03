"""The real program on GNOME as it runs on a Wayland session: mutter the compositor, the
program on X11 through mutter's Xwayland, mutter its window manager there. Its window and
its result boxes open centred and stay where they are first shown, each box a modal
dialog of the main window, and the keyboard's focus comes back to the button that opened
it."""

import os
import unittest

from desktop_session import GNOME_ON_WAYLAND, DesktopSession, preloaded, run_cases

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
LATE_BOX_GRAVITY = os.environ.get("HALVENOR_LATE_BOX_GRAVITY")

# How far off the centre a window may be: the frame's centre falls on half pixels.
CENTRING = 1


def assert_shown_centred_and_still(case, desktop, watch, window, what):
    """Centred on the work area from the first frame it is shown in, and never moved."""
    # Until mutter has published the frame it gave the window: it publishes none before.
    desktop.wait_until_centred(window, CENTRING)
    watch.catch_up()
    places = watch.shown_places(window, 1.0)
    case.assertTrue(places, f"{what} never shown")
    case.assertEqual(len(set(places)), 1, f"{what} moved: {places}")
    dx, dy = desktop.place_offset_from_centre(places[0], desktop.frame_extents(window))
    case.assertLessEqual(max(abs(dx), abs(dy)), CENTRING,
                         f"{what} first shown off centre by {dx}, {dy}")


def start_program(desktop, extra_env=None):
    """The program started and its main window managed."""
    desktop.start([PROGRAM], extra_env)
    main = desktop.window_named("Halvenor", timeout=60)
    desktop.wait_until_managed(main)
    return main


class OnGnomeOnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = DesktopSession(width=1920, height=1080, window_manager=GNOME_ON_WAYLAND,
                                     session_bus=True)
        try:
            cls.watch = cls.desktop.watch_windows()
            cls.main = start_program(cls.desktop)
        except BaseException:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.watch.stop()
        cls.desktop.stop()

    def assert_shown_centred_and_still(self, window, what):
        assert_shown_centred_and_still(self, self.desktop, self.watch, window, what)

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


class WhenMutterReadsTheBoxFirst(unittest.TestCase):
    """Xwayland lets mutter read a window's hints while the program holds the server, as
    it writes the gravity a window is shown by: on a busy machine mutter at times manages
    a box by the gravity Qt wrote before. The box opens centred all the same."""

    def test_box_opens_centred(self):
        if not LATE_BOX_GRAVITY:
            self.skipTest("holds the program up")
        desktop = DesktopSession(width=1920, height=1080, window_manager=GNOME_ON_WAYLAND,
                                 session_bus=True)
        self.addCleanup(desktop.stop)
        watch = desktop.watch_windows()
        self.addCleanup(watch.stop)
        main = start_program(desktop, preloaded(LATE_BOX_GRAVITY))
        box = desktop.open_box(main, APPLICATION)
        assert_shown_centred_and_still(self, desktop, watch, box, "the box")


if __name__ == "__main__":
    run_cases()
