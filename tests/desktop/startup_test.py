"""The real program started where its platform cannot start, and under file names that
are not UTF-8: one line and status 1 for every failure, a title for every name."""

import contextlib
import os
import pwd
import resource
import shutil
import subprocess
import tempfile
import unittest

from desktop_session import DesktopSession, run_cases

PROGRAM = os.environ["HALVENOR_PROGRAM"]

WITHOUT_DISPLAY = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_DEBUG_PLUGINS")

# name, environment added, arguments, program name given, texts the one line holds
FAILURES = (
    ("no display", {}, [], None,
     ["halvenor: cannot open a display on Qt's default platform: ",
      "could not connect to display"]),
    ("display that does not exist", {"DISPLAY": ":64999"}, [], None,
     ["halvenor: cannot open a display", "could not connect to display :64999"]),
    ("plugin debugging with no display", {"QT_DEBUG_PLUGINS": "1"}, [], None,
     ["halvenor: ", "could not connect to display"]),
    ("linuxfb without a framebuffer", {"QT_QPA_PLATFORM": "linuxfb:fb=/dev/no-such-fb"}, [],
     None, ['on the platform "linuxfb:fb=/dev/no-such-fb"', "/dev/no-such-fb"]),
    ("mistyped platform", {"QT_QPA_PLATFORM": "xbc"}, [], None,
     ['halvenor: cannot open a display on the platform "xbc": ', '"xbc"']),
    ("mistyped platform option", {}, ["-platform", "ofscreen"], None,
     ['on the platform "ofscreen": ', '"ofscreen"']),
    ("empty program name", {"DISPLAY": ":64999"}, [], "",
     ["halvenor: cannot open a display on Qt's default platform: ", ":64999"]),
    ("renamed program", {"DISPLAY": ":64999"}, [], "/somewhere/PuzZLE.bin",
     ["PuzZLE.bin: cannot open a display", ":64999"]),
)


# A runtime folder of the test's own: Qt makes one in /tmp where none is named.
RUNTIME = tempfile.TemporaryDirectory()


def environment(added):
    env = {k: v for k, v in os.environ.items() if k not in WITHOUT_DISPLAY}
    env.update(XDG_RUNTIME_DIR=RUNTIME.name, **added)
    return env


class PlatformThatCannotStart(unittest.TestCase):
    def test_every_failure_is_one_line_and_status_1(self):
        for name, added, arguments, program_name, expected in FAILURES:
            with self.subTest(name):
                # Started by bash under the case's own name: Python's posix_spawn, which
                # subprocess uses from 3.13 on, refuses an empty one.
                started_as = PROGRAM if program_name is None else program_name
                result = subprocess.run(
                    ["/bin/bash", "-c", 'exec -a "$0" "$@"', started_as, PROGRAM] + arguments,
                    env=environment(added), capture_output=True, timeout=30)
                stderr = result.stderr.decode("utf-8", "replace")
                self.assertEqual(result.returncode, 1, stderr)
                lines = stderr.splitlines()
                self.assertEqual(len(lines), 1, stderr)
                for text in expected:
                    self.assertIn(text, lines[0])
                self.assertNotIn("looking at", lines[0])


class PlatformThatStarts(unittest.TestCase):
    def test_messages_held_while_starting_are_shown(self):
        # The offscreen platform starts anywhere; the plugin loader's debug lines come while
        # the platform starts and must still reach the user afterwards.
        process = subprocess.Popen(
            [PROGRAM], env=environment({"QT_QPA_PLATFORM": "offscreen", "QT_DEBUG_PLUGINS": "1"}),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            _, stderr = process.communicate(timeout=3)
        except subprocess.TimeoutExpired:
            process.terminate()
            _, stderr = process.communicate(timeout=10)
        self.assertIn(b"offscreen", stderr)
        self.assertIn(b'libqoffscreen.so" loaded library', stderr)
        self.assertNotIn(b"cannot open a display", stderr)


def limit_to_one_process():
    resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))


@contextlib.contextmanager
def without_a_spare_thread(env):
    """Options for subprocess that start the program under a limit of one process for its
    user, so that no thread can be made. The kernel holds root to no such limit: there it
    runs as nobody, with no supplementary groups, started from a descriptor that root
    opened, since nobody need not reach the build tree (under a private home, say)."""
    options = {"args": [PROGRAM], "env": env, "preexec_fn": limit_to_one_process}
    if os.geteuid() != 0:
        yield options
        return
    nobody = pwd.getpwnam("nobody")
    program = os.open(PROGRAM, os.O_RDONLY | os.O_CLOEXEC)
    # A runtime folder of nobody's own, where Qt would make one in /tmp.
    runtime = tempfile.mkdtemp()
    os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
    try:
        yield dict(options, executable=f"/proc/self/fd/{program}", pass_fds=(program,),
                   user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[],
                   env=dict(env, XDG_RUNTIME_DIR=runtime))
    finally:
        os.close(program)
        shutil.rmtree(runtime)


class WithoutASpareThread(unittest.TestCase):
    def test_x11_fails_in_one_line_and_offscreen_starts(self):
        desktop = DesktopSession(window_manager="none")
        self.addCleanup(desktop.stop)
        # Qt's X11 platform reads the display on a thread of its own.
        with without_a_spare_thread(desktop.env) as options:
            result = subprocess.run(**options, capture_output=True, timeout=30)
        stderr = result.stderr.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 1, stderr)
        self.assertEqual(len(stderr.splitlines()), 1, stderr)
        self.assertIn("halvenor: cannot open a display on Qt's default platform: ", stderr)
        self.assertIn("Resource temporarily unavailable", stderr)
        # The offscreen platform needs none, and the program starts.
        with without_a_spare_thread(dict(desktop.env, QT_QPA_PLATFORM="offscreen")) as options:
            process = subprocess.Popen(**options, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE)
            try:
                _, stderr = process.communicate(timeout=3)
                self.fail(f"ended with status {process.returncode}: {stderr.decode()}")
            except subprocess.TimeoutExpired:
                process.terminate()
                _, stderr = process.communicate(timeout=10)
        self.assertNotIn(b"terminate called", stderr)


# name, file name in bytes, whether it is deleted while the program runs, the box's title
TITLES = (
    ("mixed case cut at the first dot", b"PuzZLE.Copy.bin", False, "Puzzle"),
    # "HALÉ.bin" with É in Latin-1: one byte that is not UTF-8, shown as U+FFFD.
    ("byte that is not UTF-8", b"HAL\xc9.bin", False, "Hal\ufffd"),
    # Replaced by an upgrade while it runs: the system then calls it "PuzZle (deleted)".
    ("replaced while running", b"PuzZle", True, "Puzzle"),
    # Nothing before the first dot: Qt would name the window after the program instead.
    ("leading dot", b".halvenor", False, ""),
    ("dots only", b"...", False, ""),
    # Qt reads "[*]" as the place of its modified mark, and "[*][*]" as "[*]".
    ("modified placeholder", b"ab[*]cd", False, "ab[*]cd"),
    ("doubled placeholder", b"Ab[*][*]cd.x", False, "Ab[*][*]cd"),
)


class TitleFromTheFileName(unittest.TestCase):
    """The box's title, character for character, in both names a window manager reads:
    WM_NAME (ICCCM) and _NET_WM_NAME (EWMH), which EWMH window managers prefer."""


    def names(self, desktop, window):
        """WM_NAME and _NET_WM_NAME as the bytes the program wrote."""
        from Xlib import X, display
        connection = display.Display(desktop.display)
        try:
            target = connection.create_resource_object("window", window)
            found = {}
            for name in ("WM_NAME", "_NET_WM_NAME"):
                value = target.get_full_property(connection.intern_atom(name), X.AnyPropertyType)
                self.assertIsNotNone(value, f"no {name}")
                found[name] = value.value if isinstance(value.value, bytes) else bytes(value.value)
            return found
        finally:
            connection.close()

    def box_of(self, desktop, process):
        """The program's visible dialog, found by its process, whatever its title."""
        def find():
            out = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)])
            return next((int(window) for window in out.split() if "_NET_WM_WINDOW_TYPE_DIALOG"
                         in desktop.property(window, "_NET_WM_WINDOW_TYPE")), None)
        return desktop.wait_for(find, "the result box")

    def test_box_is_titled_by_the_rule_in_every_title_property(self):
        for name, file_name, deleted, title in TITLES:
            with self.subTest(name):
                desktop = DesktopSession()
                self.addCleanup(desktop.stop)
                directory = tempfile.mkdtemp(prefix="halvenor-named-")
                self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
                copy = os.path.join(directory.encode(), file_name)
                with open(PROGRAM, "rb") as source, open(copy, "wb") as target:
                    target.write(source.read())
                os.chmod(copy, 0o755)
                process = desktop.start([copy])
                main = desktop.window_named("Halvenor")
                if deleted:
                    os.unlink(copy)
                desktop.focus(main)
                # The puzzle has the focus; Tab goes to "Search #1".
                desktop.key("Tab")
                desktop.key("Return")
                box = self.box_of(desktop, process)
                names = self.names(desktop, box)
                self.assertEqual(names["_NET_WM_NAME"], title.encode())
                # Beyond ASCII, WM_NAME's encoding follows the locale (C here, where Xlib
                # converts nothing); in ASCII every encoding spells the title alike.
                if title.isascii():
                    self.assertEqual(names["WM_NAME"], title.encode())
                desktop.wait_until_focused(box)
                desktop.key("Escape")
                desktop.wait_for(lambda: desktop.gone(box), "Esc to close the box")
                desktop.stop()


if __name__ == "__main__":
    run_cases()
