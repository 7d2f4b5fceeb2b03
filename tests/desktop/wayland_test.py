"""The real program on a Wayland session: natively under a headless Weston, where the
compositor places the windows, and by default through the X display beside it. The
protocol is read from the program's own side (WAYLAND_DEBUG), its state over AT-SPI."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop_session import DesktopSession, PROBE, copy_executable, run_cases, walk

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
# The app id docks match with the launcher: the desktop entry's own name.
APP_ID = os.environ["HALVENOR_APPLICATION_ID"]
PROTOCOL_LINE = re.compile(r"^\[\s*\d+\.\d+\]")
# WAYLAND_DEBUG names an object by its interface and id, "xdg_toplevel@16" before
# libwayland 1.23 and "xdg_toplevel#16" from it on.
ID = "[@#]"
DRAWN = re.compile(rf"-> xdg_surface{ID}\d+\.ack_configure\(.*?-> wl_surface{ID}\d+\.attach\("
                   rf"wl_buffer{ID}.*?-> wl_surface{ID}\d+\.commit\(\)", re.S)


class OnAWaylandSession(unittest.TestCase):
    def setUp(self):
        self.desktop = DesktopSession(window_manager="none", session_bus=True)
        self.addCleanup(self.desktop.stop)
        self.wayland = self.desktop.start_wayland_compositor()
        self.log = tempfile.NamedTemporaryFile("w+", prefix="halvenor-wayland-", suffix=".log")
        self.addCleanup(self.log.close)

    def launch(self, program=PROGRAM, **env):
        """The program with the session's variables and the protocol traced to the log."""
        environment = dict(self.desktop.env, WAYLAND_DEBUG="1", **self.wayland)
        environment.update(env)
        for name in [name for name, value in environment.items() if value is None]:
            del environment[name]
        process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=self.log)
        self.desktop.processes.append(process)
        return process

    def protocol(self):
        with open(self.log.name) as log:
            return log.read()

    def toplevels(self):
        """Each xdg_toplevel the program made, in order, with the requests made on it."""
        text = self.protocol()
        made = re.findall(rf"-> xdg_surface{ID}\d+\.get_toplevel\(new id xdg_toplevel{ID}(\d+)\)",
                          text)
        # Each request with its objects named in the older form.
        return [(number, [re.sub(rf"\b(\w+){ID}(\d+)", r"\1@\2", request) for request in
                          re.findall(rf"-> xdg_toplevel{ID}{number}\.(\w+\(.*\))", text)])
                for number in made]

    def press(self, name, application=APPLICATION):
        """A screen reader's press action on the control of that name."""
        out = subprocess.run(["/usr/bin/python3", PROBE, application, "--press", name],
                             env=self.desktop.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(out.stdout.strip(), "true", out.stderr)

    def control(self, name, application=APPLICATION):
        """The control as one read of the tree finds it, for a wait: None where it is not
        in the read."""
        tree = self.desktop.read_tree(application)
        return next((entry for entry in walk(tree) if entry["name"] == name), None) \
            if tree else None

    def dialogs(self, application=APPLICATION, tree=None):
        """The boxes in the tree, by default read once the program is on the bus."""
        tree = tree or self.desktop.accessible_tree(application)
        return [entry for entry in tree["children"] if entry["role"] == "alert"]

    def read_dialogs(self, application=APPLICATION):
        """The boxes as one read of the tree finds them, for a wait."""
        tree = self.desktop.read_tree(application)
        return self.dialogs(application, tree) if tree else []

    def test_natively_the_box_is_a_modal_child_of_the_main_window(self):
        desktop = self.desktop
        desktop.enable_accessibility()
        process = self.launch(QT_QPA_PLATFORM="wayland")
        desktop.accessible_tree(APPLICATION)
        self.press("Search #1")
        desktop.wait_for(lambda: len(self.toplevels()) == 2 and self.read_dialogs(),
                         "the result box")
        (main, main_requests), (box, box_requests) = self.toplevels()
        self.assertIn('set_title("Halvenor")', main_requests)
        self.assertIn(f'set_app_id("{APP_ID}")', main_requests)
        self.assertIn(f'set_title("{APPLICATION}")', box_requests)
        self.assertIn(f'set_app_id("{APP_ID}")', box_requests)
        self.assertIn(f"set_parent(xdg_toplevel@{main})", box_requests)

        # Modal: a press on the main window while the box is open does nothing. A screen
        # reader's press holds the button down a moment and then clicks it; the program
        # answers that it is up again only once it has acted on the click, and a box it
        # opened on it would have been asked for by then.
        self.press("Search #2")
        desktop.wait_for(lambda: (self.control("Search #2") or {}).get("pressed") is False,
                         "the press on Search #2 to end")
        self.assertEqual(len(self.dialogs()), 1)
        self.assertEqual(len(self.toplevels()), 2)

        self.press("OK")
        desktop.wait_for(lambda: "destroy()" in self.toplevels()[1][1], "the box to close")
        self.assertEqual(self.dialogs(), [])
        # The main window answers again.
        self.press("Search #2")
        desktop.wait_for(lambda: len(self.toplevels()) == 3, "the second box")
        self.assertIn(f"set_parent(xdg_toplevel@{main})", self.toplevels()[2][1])
        self.assertIsNone(process.poll())

    def test_the_box_keeps_the_placeholder_in_its_title_and_name(self):
        desktop = self.desktop
        desktop.enable_accessibility()
        directory = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        # file name, the box's title. (An empty title Qt fills with the program's name on
        # Wayland, past any reach of the program's; on X11 the program clears it.)
        for file_name, title in (("ab[*]cd", "ab[*]cd"), ("Ab[*][*]cd.x", "Ab[*][*]cd")):
            with self.subTest(file_name):
                self.log = tempfile.NamedTemporaryFile("w+", prefix="halvenor-wayland-",
                                                       suffix=".log")
                self.addCleanup(self.log.close)
                process = self.launch(copy_executable(PROGRAM, directory, file_name),
                                      QT_QPA_PLATFORM="wayland")
                desktop.accessible_tree(file_name)
                self.press("Search #1", file_name)
                dialogs = desktop.wait_for(
                    lambda: len(self.toplevels()) == 2 and self.read_dialogs(file_name),
                    "the result box")
                self.assertEqual(dialogs[0]["name"], title)
                self.assertIn(f'set_title("{title}")', self.toplevels()[1][1])
                process.terminate()
                process.wait(timeout=10)

    def test_by_default_it_runs_on_the_x_display(self):
        self.launch(QT_QPA_PLATFORM=None)
        self.desktop.window_named("Halvenor")
        self.assertEqual(self.toplevels(), [])
        self.assertNotIn("wl_display", self.protocol())

    def test_without_an_x_display_that_answers_it_runs_on_wayland_without_warnings(self):
        # Display numbers this high are never served here.
        process = self.launch(QT_QPA_PLATFORM=None, DISPLAY=":64999")
        # Started once the window is drawn: it has taken the compositor's first configure
        # and committed a buffer after it.
        self.desktop.wait_for(lambda: DRAWN.search(self.protocol()), "a drawn Wayland window")
        self.assertIsNone(process.poll())
        messages = [line for line in self.protocol().splitlines()
                    if line and not PROTOCOL_LINE.match(line)]
        self.assertEqual([line for line in messages if "qt.qpa" in line], [])


if __name__ == "__main__":
    run_cases()
