"""The real program under one window manager of the table in desktop_session, named by
HALVENOR_WINDOW_MANAGER: two monitors with a panel on the primary one, the window and
its result boxes driven with the mouse and keys, where the buttons are read from the
program's accessibility tree. Writes the offsets it measured to HALVENOR_RESULTS."""

import contextlib
import json
import os
import time
import unittest

from desktop_session import (DesktopSession, WINDOW_MANAGERS, centre, preloaded, run_cases,
                             walk)

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
WINDOW_MANAGER = os.environ["HALVENOR_WINDOW_MANAGER"]
RESULTS = os.environ.get("HALVENOR_RESULTS")
# The screen's density as Qt is told it, and what that makes of the designed 282x415.
SCALE = float(os.environ.get("HALVENOR_SCALE", "1"))
SCALE_ENV = {"QT_SCALE_FACTOR": os.environ["HALVENOR_SCALE"]} if SCALE != 1 else {}
CLIENT_SIZE = (round(282 * SCALE), round(415 * SCALE))
ROW = WINDOW_MANAGER if SCALE == 1 else f"{WINDOW_MANAGER}.scale_{SCALE:g}"
SCREENSHOTS = os.environ.get("HALVENOR_SCREENSHOTS")
# A library that makes the program read keys late, as on a loaded machine.
SLOW_KEY_READER = os.environ.get("HALVENOR_SLOW_KEY_READER")
# One that makes it see a held key's repeats as presses and releases of the user's own.
TORN_KEY_REPEATS = os.environ.get("HALVENOR_TORN_KEY_REPEATS")
# One that holds openbox up between working a frame out and publishing it.
SLOW_FRAME_ANSWER = os.environ.get("HALVENOR_SLOW_FRAME_ANSWER")
UNANSWERING_WINDOW_MANAGER = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "unanswering_window_manager.py")

# What each window manager that takes the box's Motif hints at their word leaves out of
# the actions it offers for the box; the others offer them whatever a program asks. KWin
# offers minimise for a modal box on purpose: it iconifies the box with its main window.
WITHHELD_ACTIONS = {
    "metacity": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "mutter": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "xfwm4": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"),
    "kwin": ("_NET_WM_ACTION_MAXIMIZE",),
}

# fluxbox maps a new frame with the window a pixel high, over the title bar's lower border,
# and moves it into place a moment later, whatever hints the window gives: a bare X window
# fares the same.
WINDOWS_SETTLED_A_PIXEL_LOWER_AFTER_MAPPING = {"fluxbox"}

# icewm reserves no strip in the work area for a panel not its own.
PANEL_STRIP_KEPT = {"icewm"}

# A 1024x768 monitor on the left and the primary 1280x1024 on its right.
MONITORS = [("LEFT", 0, 0, 1024, 768, False), ("RIGHT", 1024, 0, 1280, 1024, True)]
PANEL_HEIGHT = 32
CENTRING = 2  # pixels
# A window is shown where it stays, with its frame's centre within one of the program's
# pixels of the area's: on a scaled screen the program places windows on its own grid.
FIRST_FRAME_CENTRING = SCALE

# A quick typist's keyboard: held keys repeat after a quarter of a second, so that a key
# held through its delay and twenty repeats is soon up again. Repeats come 25 times a
# second, as the server's own do: a program that reads each release late (torn key
# repeats) falls no further behind them.
KEY_REPEAT = (250, 40)  # milliseconds

# The window and the controls the tests click or measure.
CONTROLS = ("Halvenor", "Search #1", "Search #2", "Puzzle", "Method 1", "Method 2",
            "Authorship", "Web address")

# Motif hints: flags, functions, decorations; the function bits for minimise and maximise.
MOTIF_FUNCTIONS, MOTIF_ALL, MOTIF_MINIMIZE, MOTIF_MAXIMIZE = 1, 1, 8, 16

measured = {"window_manager": WINDOW_MANAGER, "scale": SCALE}


def on_screen(desktop, extents):
    """AT-SPI extents where the X server has them: Qt gives them in its logical pixels (6.4,
    6.8 and 6.11 alike), which on a scaled screen keep the screen's device origin and scale
    from it. A Qt that gives device pixels fails here, with every extent scaled twice."""
    return device_extents(desktop.primary_monitor(), extents)


def device_extents(monitor, extents):
    mx, my = monitor[:2]
    x, y, width, height = extents
    return [round(mx + (x - mx) * SCALE), round(my + (y - my) * SCALE), round(width * SCALE),
            round(height * SCALE)]


def device_controls(desktop, controls):
    monitor = desktop.primary_monitor()
    return {name: dict(entry, extents=device_extents(monitor, entry["extents"]))
            if "extents" in entry else entry
            for name, entry in controls.items()}


def wait_until_waiting_for_the_window_manager(desktop):
    """Until the program, started while the window manager is stopped, has made its window,
    asked for it to be framed and shown, and gone back to its event loop: all it does next
    waits for the window manager."""
    desktop.round_trip(desktop.window_named("Halvenor", shown=False, timeout=60))


def assert_shown_where_it_stays(test, desktop, places, frame, what):
    """That the window, shown at these places in its first second on the screen, in a frame
    of these extents, stood still there, centred from its first frame on."""
    if WINDOW_MANAGER in WINDOWS_SETTLED_A_PIXEL_LOWER_AFTER_MAPPING and \
            len(places) > 1 and places[0] == pixel_higher(places[1]):
        places = places[1:]
    test.assertTrue(places, f"{what} never shown")
    test.assertEqual(len(set(places)), 1, f"{what} moved: {places}")
    dx, dy = desktop.place_offset_from_centre(places[0], frame)
    test.assertLessEqual(max(abs(dx), abs(dy)), FIRST_FRAME_CENTRING,
                         f"{what} first shown off centre by {dx}, {dy}")


def pixel_higher(place):
    x, y, width, height = place
    return x, y - 1, width, height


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
                                     window_manager=WINDOW_MANAGER, session_bus=True,
                                     extra_env=SCALE_ENV, key_repeat=KEY_REPEAT)
        try:
            cls.desktop.add_panel(PANEL_HEIGHT)
            cls.desktop.enable_accessibility()
            if WINDOW_MANAGER in PANEL_STRIP_KEPT:
                cls.desktop.wait_for_window_manager()
            elif WINDOW_MANAGERS[WINDOW_MANAGER] is not None:
                # Window managers that reserve a panel's strip say so in the work area.
                cls.desktop.wait_for(lambda: cls.desktop.work_area()[1] == PANEL_HEIGHT,
                                     "the panel's strip to leave the work area")
        except BaseException:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        self.watch = self.desktop.watch_windows()
        self.addCleanup(self.watch.stop)
        self.start_program()
        self.addCleanup(self.end_program)

    def start_program(self, extra_env=None):
        self.process = self.desktop.start([PROGRAM], extra_env=extra_env)
        self.main = self.desktop.window_named("Halvenor")
        self.controls = self.controls_once_placed()

    def controls_once_placed(self):
        """The controls where the program says they are, once the window stands where it
        settles: a window manager that frames late (kwin) moves it by the frame when it
        gets round to it, on a busy machine seconds after it appeared, and clicks aimed
        from the place before miss. A window that never settles is left for the tests to
        judge."""
        desktop = self.desktop

        def placed():
            controls = self.controls_where_the_window_stands()
            dx, dy = self.offset_from_centre(self.main)
            return controls if controls and max(abs(dx), abs(dy)) <= CENTRING else None
        desktop.wait_until_managed(self.main)
        try:
            return desktop.wait_for(placed, "the window to settle", timeout=30)
        except AssertionError:
            return device_controls(desktop, desktop.controls(APPLICATION, CONTROLS))

    def controls_where_the_window_stands(self):
        """The controls as the program places them, where that is where the display has
        the window; none while the two disagree, as while the window is being moved, or
        while a read lacks one of them."""
        read = self.desktop.read_controls(APPLICATION, CONTROLS)
        if read is None:
            return None
        controls = device_controls(self.desktop, read)
        x, y = self.desktop.client_geometry(self.main)[:2]
        said_x, said_y = controls["Halvenor"]["extents"][:2]
        return controls if abs(said_x - x) <= 1 and abs(said_y - y) <= 1 else None

    def end_program(self):
        """Until its window has gone as well: on a busy machine the display can take it
        down after the program has ended, and the next program's window would be looked
        for beside it."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.desktop.wait_for(lambda: self.desktop.gone(self.main), "the program's window to go")

    def offset_from_centre(self, window):
        return self.desktop.offset_from_centre(window)

    def assert_centred(self, window, what):
        dx, dy = self.desktop.wait_until_centred(window, CENTRING)
        record(what, [dx, dy])
        self.assertLessEqual(abs(dx), CENTRING, f"{what} off centre by {dx}, {dy}")
        self.assertLessEqual(abs(dy), CENTRING, f"{what} off centre by {dx}, {dy}")

    def button(self, name):
        """Where the control is now: a window manager that frames late (kwin) can still
        move the window after the controls were first read."""
        try:
            controls = self.desktop.wait_for(self.controls_where_the_window_stands,
                                             "the controls where the window stands", timeout=10)
        except AssertionError:
            controls = self.controls
        return centre(controls[name]["extents"])

    def click_into_the_puzzle(self):
        """Clicks in the middle of the puzzle's text, as a user starts from it, and waits
        until the program has the click (the puzzle's caret has left its start): a loaded
        mutter can pass a click on after keys pressed later, and the click would then take
        the focus back from where they moved it."""
        self.desktop.click_at(self.button("Puzzle"))

        def caret():
            tree = self.desktop.read_tree(APPLICATION)
            puzzle = next((e for e in walk(tree) if e["name"] == "Puzzle"), None) if tree else None
            return puzzle.get("caret", 0) if puzzle else 0
        self.desktop.wait_for(lambda: caret() > 0, "the click to reach the puzzle")

    def open_box(self, name="Search #1"):
        point = self.button(name)
        try:
            return self.desktop.open_box(self.main, APPLICATION,
                                         lambda: self.desktop.click_at(point))
        except AssertionError as error:
            read = self.desktop.read_controls(APPLICATION, [name])
            now = device_controls(self.desktop, read)[name]["extents"] if read else None
            raise AssertionError(f"{error} after a click at {point} on {name}, now at {now} in "
                                 f"the window at {self.desktop.client_geometry(self.main)}") from None

    def boxes(self):
        return [w for w in self.desktop.visible_windows()
                if w != self.main and self.desktop.title(w) == APPLICATION]

    def windows_made(self):
        return self.watch.made_until_now()

    def boxes_made_since(self, made):
        return self.desktop.boxes_made_since(self.watch, self.main, made)

    def assert_closes(self, box, how):
        self.desktop.wait_for(lambda: self.desktop.gone(box), f"{how} to close the box")
        self.assertIsNone(self.process.poll(), "the program ended")

    def close_main_window(self):
        self.desktop.close_until_gone(self.main)
        # Under the sanitizers the leak check at exit takes seconds on a loaded machine.
        self.assertEqual(self.process.wait(timeout=30), 0)

    def test_window_is_centred_on_the_primary_monitors_work_area(self):
        self.assert_centred(self.main, "main window")
        self.assertEqual(self.desktop.client_geometry(self.main)[2:], CLIENT_SIZE)
        record("work area", list(self.desktop.work_area()))
        if SCREENSHOTS:
            self.desktop.screenshot(
                self.main, os.path.join(SCREENSHOTS, f"main-window-{ROW}.png"))

    def test_box_is_a_centred_modal_dialog_of_the_main_window(self):
        desktop = self.desktop
        box = self.open_box()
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
            desktop.screenshot(box, os.path.join(SCREENSHOTS, f"box-{ROW}.png"))

        # The main window takes no clicks while the box is open.
        made = self.windows_made()
        self.desktop.click_at(self.button("Search #2"))
        self.assertEqual(self.boxes_made_since(made), [])
        self.assertEqual(self.boxes(), [box])

        def ok_in(dialog):
            return next((e for e in walk(dialog) if e["role"] == "push button" and
                         e["name"] == "OK" and "extents" in e), None)
        dialog = desktop.accessible_part(
            APPLICATION, lambda e: e["role"] == "alert" and "extents" in e and ok_in(e),
            "the box and its OK on the accessibility bus")
        ok = ok_in(dialog)
        # The program knows where the box is: a click where it says OK is, presses OK.
        said_x, said_y = on_screen(desktop, dialog["extents"])[:2]
        x, y = desktop.client_geometry(box)[:2]
        self.assertLessEqual(max(abs(said_x - x), abs(said_y - y)), 1,
                             f"the box said at {said_x}, {said_y}, shown at {x}, {y}")
        self.desktop.click_at(centre(on_screen(desktop, ok["extents"])))
        self.assert_closes(box, "OK")

        # The next box is placed from the frame the first one was given, without asking.
        box = self.open_box("Search #2")
        self.assert_centred(box, "second result box")
        desktop.key("Escape")
        self.assert_closes(box, "Esc")

    def test_windows_stay_where_they_are_first_shown(self):
        desktop = self.desktop
        self.watch.catch_up()
        shown = {"main window": (self.watch.shown_places(self.main, 1.0),
                                 desktop.frame_extents(self.main))}
        for index, name in enumerate(("Search #1", "Search #2", "Search #1", "Search #2")):
            box = self.open_box(name)
            # Every place the box was shown at until it stands where the program puts it,
            # which it does once a window manager that publishes the frame late has.
            desktop.wait_until_centred(box, CENTRING)
            self.watch.catch_up()
            shown[f"box {index + 1}"] = (self.watch.shown_places(box, 1.0),
                                         desktop.frame_extents(box))
            desktop.key("Return")
            self.assert_closes(box, "Enter")
        record("places shown", {what: sorted(set(places)) for what, (places, _) in shown.items()})
        for what, (places, frame) in shown.items():
            assert_shown_where_it_stays(self, desktop, places, frame, what)

    def test_enter_escape_and_the_close_button_close_the_box(self):
        for name, close in (("Search #1", lambda box: self.desktop.key("Return")),
                            ("Search #2", lambda box: self.desktop.key("Escape")),
                            ("Search #1", lambda box: self.desktop.key("KP_Enter")),
                            ("Search #2", self.desktop.close_until_gone)):
            box = self.open_box(name)
            self.assertEqual(self.watch.made_size(box), self.desktop.client_geometry(box)[2:],
                             "the box made at another size than it shows")
            close(box)
            self.assert_closes(box, f"closing the box of {name}")
        # The controls are drawn by the window itself, before and after boxes, as in any
        # Qt window: native ones would each be an X window of their own.
        self.assertEqual(self.desktop.child_windows(self.main), [])
        self.assertEqual(self.watch.made_size(self.main), self.desktop.client_geometry(self.main)[2:])
        self.close_main_window()

    def test_every_close_request_reaches_the_window(self):
        """What the tests send for the close button, sent one after the other, reaches the
        window each time however soon the sender hangs up."""
        if WINDOW_MANAGERS[WINDOW_MANAGER] is not None:
            self.skipTest("a window manager passes the request on in its own time")
        from Xlib import X, display
        connection = display.Display(self.desktop.display)
        try:
            window = connection.screen().root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
            delete = connection.intern_atom("WM_DELETE_WINDOW")
            connection.sync()
            tries = 30
            for _ in range(tries):
                self.desktop.close(window.id)
            received = []

            def all_received():
                while connection.pending_events():
                    event = connection.next_event()
                    if event.type == X.ClientMessage and event.data[1][0] == delete:
                        received.append(event)
                return len(received) == tries
            try:
                self.desktop.wait_for(all_received, "every close request")
            except AssertionError:
                self.fail(f"{len(received)} of {tries} close requests reached the window")
        finally:
            connection.close()

    def test_held_enter_opens_one_box_that_stays_until_a_fresh_press(self):
        desktop = self.desktop
        # The focus on Search #1 as a keyboard user puts it there, then Enter held past
        # the repeat delay and through its repeats.
        self.click_into_the_puzzle()
        desktop.focus(self.main)
        desktop.key("Tab")
        made = self.windows_made()
        held = self.desktop.repeating_hold()
        desktop.run(["xdotool", "keydown", "Return"], check=True)
        time.sleep(held)
        desktop.run(["xdotool", "keyup", "Return"], check=True)
        try:
            box = desktop.window_named(APPLICATION, exclude=(self.main,))
        except AssertionError as error:
            raise AssertionError(f"{error}; {self.where_the_focus_is()}") from None
        boxes = self.boxes_made_since(made)
        self.assertEqual(boxes, [box], "one box for one held press")
        desktop.wait_until_managed(box)
        desktop.wait_for(lambda: desktop.has_input_focus(box), "the box to have the focus")
        made = self.windows_made()
        desktop.key("Return")
        self.assert_closes(boxes[0], "a fresh Enter")
        self.assertEqual(self.boxes_made_since(made), [])
        self.assertEqual(self.boxes(), [])

    def test_held_keys_fire_once_however_their_repeats_come(self):
        """Held past the repeat delay on Search #1 and then on the box's OK, Space fires
        each as it comes up, Enter and keypad Enter as they go down: one box, which only
        the next press closes, and no other. The program sees the repeats unmarked, as on
        a loaded machine."""
        if not TORN_KEY_REPEATS:
            self.skipTest("no torn key repeats given")
        self.restart_program_with(TORN_KEY_REPEATS)
        desktop = self.desktop
        self.click_into_the_puzzle()
        desktop.focus(self.main)
        desktop.key("Tab")
        for key, fires_as_it_comes_up in (("space", True), ("Return", False),
                                          ("KP_Enter", False)):
            with self.subTest(key):
                desktop.wait_for(lambda: desktop.has_input_focus(self.main),
                                 "the window to have the keyboard's focus")
                shown = self.boxes_while_held(key)
                if fires_as_it_comes_up:
                    self.assertEqual(shown, [[]], "a box while held on Search #1")
                    box = desktop.window_named(APPLICATION, exclude=(self.main,))
                else:
                    box = shown[-1][0] if shown[-1] else None
                    self.assertIn(shown, ([[box]], [[], [box]]), "held on Search #1")
                desktop.wait_until_managed(box)
                desktop.wait_for(lambda: desktop.has_input_focus(box),
                                 "the box to have the keyboard's focus")
                shown = self.boxes_while_held(key)
                expected = ([[box]],) if fires_as_it_comes_up else ([[box], []], [[]])
                self.assertIn(shown, expected, "held on OK")
                self.assert_closes(box, f"{key} on OK")
                self.assert_focus_comes_to("Search #1", "the focus back on Search #1")
                self.assertEqual(self.boxes(), [], "a box opened after the box closed")

    def boxes_while_held(self, key):
        """The boxes shown while the key is held down past the display's repeat delay and
        through twenty repeats, each change of them in turn."""
        desktop = self.desktop
        held = self.desktop.repeating_hold()
        shown = []
        desktop.run(["xdotool", "keydown", key], check=True)
        try:
            held_until = time.monotonic() + held
            while time.monotonic() < held_until:
                # Some window managers' stacking lists a window twice for a moment.
                boxes = sorted(set(self.boxes()))
                if not shown or shown[-1] != boxes:
                    shown.append(boxes)
        finally:
            desktop.run(["xdotool", "keyup", key], check=True)
        return shown

    def where_the_focus_is(self):
        """The display's keyboard focus and the control the program says has it, for a
        failure that comes once in hundreds of runs."""
        desktop = self.desktop
        tree = desktop.read_tree(APPLICATION)
        focused = [e["name"] for e in walk(tree) if e["focused"]] if tree else "unread"
        return (f"the display's focus on {desktop.x().connection.get_input_focus().focus}, in "
                f"the main window {desktop.has_input_focus(self.main)}; the program's on "
                f"{focused}")

    def assert_focus_comes_to(self, name, what):
        def focused():
            tree = self.desktop.read_tree(APPLICATION)
            return [entry["name"] for entry in walk(tree) if entry["focused"]] if tree else None
        try:
            self.desktop.wait_for(lambda: focused() == [name], what)
        except AssertionError as error:
            raise AssertionError(f"{error}: the focus is on {focused()}") from None

    def test_after_a_box_the_focus_is_back_on_its_button_whatever_was_clicked(self):
        # Tab at once after Enter: a key that comes while the focus moves back is not lost.
        self.assert_tab_after_enter_moves_on_from_search_1(delay=12)

    def test_a_key_that_comes_once_the_box_has_closed_still_counts(self):
        """Read late, as on a loaded machine, the Tab reaches the program when the box it
        was sent to has closed and the window manager has not moved the focus yet."""
        if not SLOW_KEY_READER:
            self.skipTest("no slow key reader given")
        self.restart_program_with(SLOW_KEY_READER)
        # Sent while the program still holds Enter back, so that it goes to the box.
        self.assert_tab_after_enter_moves_on_from_search_1(delay=100)

    def test_a_key_that_comes_as_the_box_shows_reaches_it(self):
        """Where no window manager gives the box the keyboard, the program does: a key the
        user presses once the box is on the screen is the box's, however late the program
        learns that it is mapped."""
        if WINDOW_MANAGERS[WINDOW_MANAGER] is not None:
            self.skipTest("the window manager gives the box the keyboard")
        if not SLOW_KEY_READER:
            self.skipTest("no slow key reader given")
        self.restart_program_with(SLOW_KEY_READER, {"HALVENOR_SLOW_READ": "map"})
        desktop = self.desktop
        desktop.focus(self.main)
        desktop.key("Tab")
        desktop.key("space")
        box = desktop.window_named(APPLICATION, exclude=(self.main,))
        desktop.key("Return")
        self.assert_closes(box, "Enter as soon as the box was on the screen")

    def restart_program_with(self, library, extra_env=None):
        self.end_program()
        self.start_program({**preloaded(library), **(extra_env or {})})

    def assert_tab_after_enter_moves_on_from_search_1(self, delay):
        """Opens a box from Search #1, clicks the window under it, then closes it with Enter
        and presses Tab the given milliseconds later."""
        desktop = self.desktop
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            desktop.focus(self.main)
        box = self.open_box("Search #1")
        # A memo takes the focus on a click and a status bar takes none; under the box,
        # neither click may change anything. A window manager may give the clicked window
        # the keyboard's focus a moment, as it may any it lets a click through to.
        made = self.windows_made()
        for name in ("Puzzle", "Authorship"):
            desktop.click_at(self.button(name))
        self.assertEqual(self.boxes_made_since(made), [])
        self.assertEqual(self.boxes(), [box])
        desktop.wait_for(lambda: desktop.has_input_focus(box),
                         "the keyboard's focus back in the box")
        desktop.run(["xdotool", "key", "--delay", str(delay), "Return", "Tab"], check=True)
        self.assert_closes(box, "Enter")
        self.assert_focus_comes_to("Search #2", "Tab to move on from Search #1")

    def test_an_iconified_box_never_strands_the_program(self):
        desktop = self.desktop
        box = self.open_box()
        placed = desktop.client_geometry(self.main)
        asked = time.monotonic()
        desktop.run(["xdotool", "windowminimize", str(box)], check=True)
        self.await_iconifying(box, asked)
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
        desktop.focus(box)
        desktop.key("Return")
        self.assert_closes(box, "Enter")
        # The main window answers again.
        box = self.open_box("Search #2")
        desktop.key("Escape")
        self.assert_closes(box, "Esc")

    def await_iconifying(self, box, asked):
        """Until the window manager has hidden the box and both have done with it: the main
        window hidden too, or the box back; or until it has turned the request down, which
        one that answers round trips shows by having handled the request unmoved, and the
        program by not having brought anything of its own about. A bare X server hides
        nothing. A window manager that neither hides the box nor answers is judged when the
        time is up."""
        desktop = self.desktop
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            return
        answered = False
        if desktop.answers_round_trips():
            desktop.wait_for_window_manager()
            desktop.round_trip(self.main)
            desktop.wait_for_window_manager()
            answered = True

        def done():
            self.watch.catch_up()
            if self.watch.hidden_since(box, asked):
                return desktop.iconic(self.main) or desktop.viewable(box)
            return answered
        try:
            desktop.wait_for(done, "the box to be iconified or the request turned down")
        except AssertionError:
            pass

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
        after = device_controls(desktop, desktop.controls(APPLICATION, CONTROLS))
        for name in ("Search #1", "Search #2", "Puzzle", "Method 1", "Method 2"):
            self.assertEqual(after[name]["extents"], before[name]["extents"], name)
        upper, lower = after["Authorship"]["extents"], after["Web address"]["extents"]
        # Logical pixels read back at a scale are a device pixel short at most.
        for got, expected in ((lower[0:3], [x, y + height - lower[3], width]),
                              (upper[0:3], [x, lower[1] - upper[3], width])):
            for got_side, expected_side in zip(got, expected):
                self.assertLessEqual(abs(got_side - expected_side), SCALE - 1, (got, expected))


class WhileTheWindowManagerIsPaused(unittest.TestCase):
    """Started while the window manager is stopped for a second, as a busy one is: every
    request the program made meanwhile waits for it, and the window still opens at its size,
    centred."""

    STARTS = 3

    def test_window_opens_at_its_size_and_centred(self):
        if WINDOW_MANAGERS[WINDOW_MANAGER] is None:
            self.skipTest("no window manager to pause")
        desktop = DesktopSession(width=1920, height=1080, window_manager=WINDOW_MANAGER,
                                 extra_env=SCALE_ENV)
        self.addCleanup(desktop.stop)
        for start in range(self.STARTS):
            watch = desktop.watch_windows()
            try:
                self.start_paused(desktop, watch, start)
            finally:
                watch.stop()

    def test_window_opens_centred_when_the_frame_is_published_late(self):
        """openbox tells the window where it is as it works the frame out, before it publishes
        the frame; a busy one can be held up in between."""
        if WINDOW_MANAGER != "openbox" or not SLOW_FRAME_ANSWER:
            self.skipTest("holds openbox up")
        desktop = DesktopSession(width=1920, height=1080, window_manager=WINDOW_MANAGER,
                                 extra_env=SCALE_ENV,
                                 window_manager_env={"LD_PRELOAD": SLOW_FRAME_ANSWER})
        self.addCleanup(desktop.stop)
        watch = desktop.watch_windows()
        try:
            self.start_paused(desktop, watch, "with the frame published late")
        finally:
            watch.stop()

    def start_paused(self, desktop, watch, start):
        with desktop.window_manager_paused():
            process = desktop.start([PROGRAM])
            self.addCleanup(process.terminate)
            wait_until_waiting_for_the_window_manager(desktop)
        # A loaded machine may take long to catch up on all that waited.
        main = desktop.window_named("Halvenor", timeout=60)
        desktop.wait_until_managed(main)
        desktop.wait_until_centred(main, CENTRING)
        width, height = desktop.client_geometry(main)[2:]
        self.assertEqual((width, height), CLIENT_SIZE, f"start {start}")
        self.assertEqual(watch.made_size(main), CLIENT_SIZE, f"start {start}")
        watch.catch_up()
        places = watch.shown_places(main, 1.0)
        record(f"paused start {start} places", sorted(set(places)))
        offset = list(desktop.offset_from_centre(main))
        record(f"paused start {start}", offset)
        self.assertLessEqual(max(abs(offset[0]), abs(offset[1])), CENTRING, f"start {start}")
        # Shown where it stays: the window waited for the window manager, and did not jump
        # from a place it guessed before the frame was known.
        assert_shown_where_it_stays(self, desktop, places, desktop.frame_extents(main),
                                    f"start {start}")
        process.terminate()
        process.wait(timeout=10)
        desktop.wait_for(lambda: desktop.gone(main), "the window to go")

    def test_window_opens_centred_when_the_window_manager_goes_meanwhile(self):
        """Killed before it took in what waited for it: nobody else would map the window."""
        if WINDOW_MANAGER != "openbox" or SCALE != 1:
            self.skipTest("run in the openbox row")
        desktop = DesktopSession(width=1920, height=1080, window_manager=WINDOW_MANAGER)
        self.addCleanup(desktop.stop)
        with desktop.window_manager_paused():
            process = desktop.start([PROGRAM])
            self.addCleanup(process.terminate)
            wait_until_waiting_for_the_window_manager(desktop)
            desktop.window_manager_process.kill()
            desktop.window_manager_process.wait(timeout=10)
        main = desktop.window_named("Halvenor", timeout=60)
        x, y, width, height = desktop.client_geometry(main)
        self.assertEqual((width, height), CLIENT_SIZE)
        offset = [x + width / 2 - desktop.width / 2, y + height / 2 - desktop.height / 2]
        record("start as the window manager went", offset)
        self.assertLessEqual(max(map(abs, offset)), CENTRING)


class UnderAWindowManagerThatNeverAnswers(unittest.TestCase):
    """One that says it answers the request for the frame, and does not: a window waiting
    for the answer would never be shown."""

    def test_window_opens_at_its_size_and_centred(self):
        if WINDOW_MANAGER != "none" or SCALE != 1:
            self.skipTest("brings its own window manager: run in the bare row")
        desktop = DesktopSession(width=1920, height=1080, window_manager="none")
        self.addCleanup(desktop.stop)
        desktop.start(["/usr/bin/python3", UNANSWERING_WINDOW_MANAGER])
        desktop.wait_for(lambda: "window id" in desktop.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), "the window manager to start")
        process = desktop.start([PROGRAM])
        self.addCleanup(process.terminate)
        main = desktop.window_named("Halvenor", timeout=60)
        self.assertEqual(tuple(desktop.client_geometry(main)[2:]), CLIENT_SIZE)
        offset = desktop.wait_until_centred(main, CENTRING)
        record("unanswered start", list(offset))
        self.assertLessEqual(max(map(abs, offset)), CENTRING)


class AtFractionalScales(unittest.TestCase):
    """Screens of 1.25 and 1.5 times the density, where Qt's pixels are not whole device
    pixels; the scale-2 row covers twice the density."""

    def test_window_and_box_open_at_their_size_and_centred(self):
        if SCALE != 1:
            self.skipTest("run in the scale-1 row")
        for scale in (1.25, 1.5):
            with self.subTest(scale=scale):
                desktop = DesktopSession(width=1920, height=1080, window_manager=WINDOW_MANAGER,
                                         extra_env={"QT_SCALE_FACTOR": str(scale)})
                self.addCleanup(desktop.stop)
                process = desktop.start([PROGRAM])
                self.addCleanup(process.terminate)
                main = desktop.window_named("Halvenor")
                desktop.wait_until_managed(main)
                # Qt asks for resize steps of one of its pixels, rounded to device pixels (2
                # at 1.5), and a window manager may round the size down to a step. mutter 48
                # at 1.5 at times maps the window 4 pixels smaller each way, and gives it its
                # size some 30 ms later.
                def sized():
                    width, height = desktop.client_geometry(main)[2:]
                    return abs(width - 282 * scale) <= 1 and abs(height - 415 * scale) <= 1
                try:
                    desktop.wait_for(sized, "the window to have its size", timeout=10)
                finally:
                    record(f"window at scale {scale}", desktop.client_geometry(main)[2:])
                box = desktop.open_box(main, APPLICATION)
                dx, dy = desktop.wait_until_centred(box, CENTRING)
                record(f"box at scale {scale}", [dx, dy])
                self.assertLessEqual(abs(dx), CENTRING)
                self.assertLessEqual(abs(dy), CENTRING)
                desktop.key("Return")
                desktop.wait_for(lambda: desktop.gone(box), "Enter to close the box")


class OnAScreenSmallerThanTheWindow(unittest.TestCase):
    """A 1280x800 laptop screen at twice the density: the window is taller than the screen
    and keeps its title bar on it, centred across."""

    def test_title_bar_stays_on_the_screen(self):
        # As on a busy machine, the window manager can be slow to answer the program's
        # request for its frame: here it is stopped while the program starts.
        rows = [("at once", 0)]
        if WINDOW_MANAGERS[WINDOW_MANAGER] is not None:
            rows.append(("window manager slow to answer", True))
        for name, pause in rows:
            with self.subTest(name):
                self.check_tall_window(pause)

    def check_tall_window(self, pause):
        desktop = DesktopSession(width=1280, height=800, window_manager=WINDOW_MANAGER,
                                 extra_env={"QT_SCALE_FACTOR": "2"})
        self.addCleanup(desktop.stop)
        with desktop.window_manager_paused() if pause else contextlib.nullcontext():
            process = desktop.start([PROGRAM])
            self.addCleanup(process.terminate)
            if pause:
                wait_until_waiting_for_the_window_manager(desktop)
        main = desktop.window_named("Halvenor")
        desktop.wait_until_managed(main)

        def frame_and_area():
            x, y, width, height = desktop.client_geometry(main)
            left, right, top, bottom = desktop.frame_extents(main)
            return (x - left, y - top, left + width + right, top + height + bottom), \
                desktop.work_area()

        def offsets(frame, area):
            """How far the frame's top is above the area, and how far off centre it is
            along each side where it fits."""
            centring = [start - (area_start + max(0, (area_length - length) / 2))
                        for start, length, area_start, area_length in
                        ((frame[0], frame[2], area[0], area[2]),
                         (frame[1], frame[3], area[1], area[3]))]
            return max(0, area[1] - frame[1]), centring

        def settled():
            above, centring = offsets(*frame_and_area())
            return above == 0 and all(abs(offset) <= CENTRING for offset in centring)
        # The window manager frames the window and may fit it to the work area after it
        # appears; on a busy machine that takes a while.
        try:
            desktop.wait_for(settled, "the tall window to settle", timeout=30)
        except AssertionError:
            pass
        frame, area = frame_and_area()
        record("tall window frame", list(frame))
        # Some window managers shrink a window to the work area; either way its top is on
        # the screen, and along each side it is centred where it fits.
        above, centring = offsets(frame, area)
        self.assertEqual(above, 0, (frame, area))
        for offset in centring:
            self.assertLessEqual(abs(offset), CENTRING, (frame, area))
        desktop.stop()


if __name__ == "__main__":
    run_cases()
