"""The real program with the real Orca screen reader: what Orca says, read from its debug
log, when a keyboard user opens a result box with Space on "Search #1", asks where the focus
is, and closes the box with Enter. No speech synthesiser is needed: Orca logs every utterance
before it speaks it."""

import contextlib
import fcntl
import os
import pwd
import re
import signal
import subprocess
import threading
import time
import tty
import unittest

from accessibility_test import SEARCH_1_TEXT, with_time_masked
from desktop_session import DesktopSession, preloaded, run_cases, walk

PROGRAM = os.environ["HALVENOR_PROGRAM"]
# A library that makes the program see a held key's repeats unmarked, as on a loaded
# machine.
TORN_KEY_REPEATS = os.environ.get("HALVENOR_TORN_KEY_REPEATS")
APPLICATION = os.path.basename(PROGRAM)

# Orca's debug log, as Orca 43 to 51 write it. An utterance is logged as SPEECH OUTPUT:
# 'text' followed by its voice, "{...}", after a space in some versions. A key Orca echoes
# is logged so too, as the first utterance once it starts on a key press ("vvvvv PROCESS
# ATSPI_KEY_PRESSED_EVENT"), with no speech asked for in between ("SPEECH: Speak ..." or
# "SPEECH: Last spoke ..."). A text of several lines continues each line indented by the
# width of the log's time stamp, "10:39:03.803737 - ".
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{|(PROCESS ATSPI_KEY_PRESSED_EVENT)|"
                    r"(SPEECH: (?:Speak|Last spoke))", re.S)
CONTINUED_LINE = re.compile(r"\n {18}")
# An event Orca received is logged as it arrives, with its two details, on a line of its
# own (a line that goes on, with its priority, tells of it again): of the main window's
# activation, "window:activate for [frame | Halvenor] in [...] (0, 0, ...)" and
# "object:state-changed:active for [frame: 'Halvenor' (0x...)] in ... (1, 0, ...)".
WINDOW_ACTIVATION = re.compile(
    r"EVENT MANAGER: (window:\w+|object:state-changed:active) "
    r"for \[frame(?: \| |: ')Halvenor\b[^]]*\] in .*? \((\d), \d+, .*\)$", re.M)

NAME_CHANGE = re.compile(r"EVENT MANAGER: object:property-change:accessible-name "
                         r"for \[alert\b.*\)$", re.M)


def texts_in_status_bars(entry, inside=False):
    """The labels' texts in the window's status bars, in the tree's order."""
    inside = inside or entry["role"] == "status bar"
    if inside and entry["role"] == "label":
        yield entry["name"]
    for child in entry["children"]:
        yield from texts_in_status_bars(child, inside)


class Utterance(str):
    """What Orca said, and which of the requests to speak it came in: Orca splits what it
    is asked to say at each pause."""

    def __new__(cls, text, request):
        utterance = super().__new__(cls, text)
        utterance.request = request
        return utterance


def names(utterance, name):
    """Whether the utterance is the name, or the name and its role in Orca's words (Orca
    51 says no role of a window, and the role of a button is "push button" in Orca 43 and
    "button" later)."""
    return utterance == name or utterance.startswith(name + " ")


def label_of(utterance, name):
    """What Orca read before the name in the utterance, as it reads a control's label, name
    and role as one: "LABEL NAME ROLE"; None where it did not."""
    label, space, named = utterance.rpartition(" " + name)
    return label if space and names(name + named, name) else None


def results_in(utterances):
    """How often the utterances read the first search's result, alone or as OK's label."""
    return sum(with_time_masked(label_of(u, "OK") or u) == SEARCH_1_TEXT for u in utterances)


class Terminal:
    """A pseudo-terminal that collects what is written to it. Orca writes its debug log
    in blocks to a file but line by line to a terminal, so the log can be read as it goes."""

    def __init__(self):
        self.reader, self.writer = os.openpty()
        tty.setraw(self.writer)
        self.path = os.ttyname(self.writer)
        self.chunks = []
        threading.Thread(target=self.collect, daemon=True).start()

    def collect(self):
        while True:
            try:
                chunk = os.read(self.reader, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.chunks.append(chunk)

    def text(self):
        return b"".join(self.chunks).decode("utf-8", errors="replace")


# Orca runs once per user, whatever the display: it will not start while `pgrep -u UID -x
# orca` finds another, a zombie too, and its --replace kills every other, the user's own
# screen reader too. In a process namespace of its own, with its own /proc, it finds none
# of the user's other Orcas, and other suites' Orcas, in namespaces of their own, do not
# find it (a screen reader the user starts meanwhile still does).
OWN_PROCESSES = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc"]
if os.geteuid() != 0:
    OWN_PROCESSES[1:1] = ["--user", "--map-current-user"]

# Where no namespace can be made (in some containers), the suites of the user take turns by
# a lock on the user's home folder, which all of them find whatever their TMPDIR and which
# leaves nothing behind, and the test is skipped while another Orca of the user runs.
ORCA_LOCK = pwd.getpwuid(os.getuid()).pw_dir


def namespaces_can_be_made():
    return subprocess.run(OWN_PROCESSES + ["true"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def descendants(pid):
    children = subprocess.run(["pgrep", "-P", str(pid)], stdout=subprocess.PIPE,
                              text=True).stdout.split()
    return [process for child in map(int, children) for process in [child] + descendants(child)]


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return None


def orcas_running():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.PIPE, text=True).stdout.split()


class SpokenByOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        orca = ["orca"]
        cls.turn = None
        if namespaces_can_be_made():
            orca = OWN_PROCESSES + orca
        else:
            cls.turn = os.open(ORCA_LOCK, os.O_RDONLY)
            fcntl.flock(cls.turn, fcntl.LOCK_EX)
            if orcas_running():
                os.close(cls.turn)
                cls.turn = None
                raise unittest.SkipTest("another Orca of this user runs, and Orca runs once "
                                        "per user")
        cls.desktop = DesktopSession(session_bus=True)
        desktop = cls.desktop
        try:
            desktop.enable_accessibility()
            cls.log = Terminal()
            # Its settings in the desktop's own home, so that no one's preferences change
            # what it says; no braille display to look for.
            desktop.env["XDG_DATA_HOME"] = os.path.join(desktop.home, ".local", "share")
            cls.orca = desktop.start(orca + ["--disable=braille", "--debug-file=" + cls.log.path])
            cls.wait_to_hear("Screen reader on", since=0)
            cls.watch = desktop.watch_windows()
            desktop.start([PROGRAM],
                          extra_env=preloaded(TORN_KEY_REPEATS) if TORN_KEY_REPEATS else None)
            cls.main = main = desktop.window_named("Halvenor")
            desktop.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)
            cls.controls = desktop.controls(APPLICATION, ["Halvenor", "Puzzle", "Search #1"])
            cls.tree = desktop.accessible_tree(APPLICATION)
            cls.wait_to_hear("Puzzle", since=0)
            cls.arrival = cls.spoken()
        except BaseException:
            cls.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.stop()

    @classmethod
    def stop(cls):
        # unshare holds back SIGTERM; killed, it takes its namespace with it.
        if getattr(cls, "orca", None) is not None:
            cls.orca.kill()
        if getattr(cls, "watch", None) is not None:
            cls.watch.stop()
        cls.desktop.stop()
        if cls.turn is not None:
            os.close(cls.turn)

    @classmethod
    def spoken(cls):
        """Everything Orca has said so far, but the keys it echoed, each without the full
        stop that Orca 43 and 48 end it with as a sentence and Orca 51 does not."""
        utterances, echo_next, request = [], False, 0
        for said, keyboard_event, asked in SPEECH.findall(cls.log.text()):
            if keyboard_event or asked:
                echo_next, request = bool(keyboard_event), request + 1
            elif echo_next:
                echo_next = False
            else:
                utterances.append(
                    Utterance(CONTINUED_LINE.sub("\n", said).removesuffix("."), request))
        return utterances

    @classmethod
    def wait_to_hear(cls, name, since):
        """Until Orca has said the name, alone or with a label or role."""
        def heard():
            return any(names(u, name) or label_of(u, name) for u in cls.spoken()[since:])
        try:
            cls.desktop.wait_for(heard, f"Orca to say {name!r}", timeout=60)
        except AssertionError as error:
            raise AssertionError(f"{error}; it said {cls.spoken()[since:]}") from None

    def said_after(self, *keys, until):
        """What Orca says after the keys, once it has said the last expected utterance and
        then nothing more for a second."""
        def press():
            for key in keys:
                self.desktop.key(key)
        return self.said_while(press, lambda u: names(u, until) or label_of(u, until), until)

    def said_while(self, press, last, what):
        """What Orca says as the keys are pressed, once an utterance is the last one
        expected (what tells of it) and then nothing more is said for a second."""
        before = len(self.spoken())
        press()
        try:
            self.desktop.wait_for(lambda: any(map(last, self.spoken()[before:])),
                                  f"Orca to say {what!r}", timeout=60)
        except AssertionError as error:
            raise AssertionError(f"{error}; it said {self.spoken()[before:]}") from None
        quiet_since, heard = time.monotonic(), len(self.spoken())
        while time.monotonic() - quiet_since < 1.0:
            time.sleep(0.1)
            if len(self.spoken()) != heard:
                quiet_since, heard = time.monotonic(), len(self.spoken())
        return self.spoken()[before:]

    def press_with_orca_key(self, *keys):
        """The keys pressed in turn while Orca's own modifier is held: in its desktop layout,
        Insert on the keypad."""
        display = self.desktop.x()
        self.assertTrue(display.key("KP_Insert", release=False))
        for key in keys:
            self.assertTrue(display.key(key))
        display.key("KP_Insert", press=False)

    def window_activation_told(self, since):
        """The main window's activation as Orca heard of it, since that much of its log."""
        return [event if event.startswith("window:") else f"active {detail}"
                for event, detail in WINDOW_ACTIVATION.findall(self.log.text()[since:])]

    def assertNames(self, utterances, names_and_texts):
        """That the utterances are these: a name, alone or with its role, in Orca's words,
        for each name given; each text as it is."""
        self.assertEqual(len(utterances), len(names_and_texts), utterances)
        for utterance, (kind, expected) in zip(utterances, names_and_texts):
            if kind == "name":
                self.assertTrue(names(utterance, expected), (expected, utterances))
            else:
                self.assertEqual(utterance, expected, utterances)

    def test_a_held_key_acts_once_while_the_screen_reader_is_held_up(self):
        """Enter and Space held on Search #1 and then on the box's OK, while Orca takes no
        key (stopped, as a loaded machine holds it up, so that Qt hands each key on once it
        has waited for Orca in vain): one box, which the hold on OK closes, and no other.
        (Keypad Enter is Orca's own "where am I" key, which from Orca 48 on never reaches
        the program.)"""
        for key in ("Return", "space"):
            with self.subTest(key):
                self.tab_to("Search #1")
                made, heard = self.windows_made(), len(self.spoken())
                self.hold_with_orca_stopped(key)
                self.wait_to_hear("OK", since=heard)
                box = self.desktop.window_named(APPLICATION, exclude=(self.main,))
                self.assertEqual(self.boxes_made_since(made), [box], "held on Search #1")

                self.tab_to("OK")
                made = self.windows_made()
                self.hold_with_orca_stopped(key)
                self.desktop.wait_for(lambda: self.desktop.gone(box), "the box to close")
                self.tab_to("Search #1")
                self.assertEqual(self.boxes_made_since(made), [], "held on OK")
        self.tab_to("Puzzle")

    def hold_with_orca_stopped(self, key):
        """The key held past the display's repeat delay and through twenty repeats."""
        held = self.desktop.repeating_hold()
        with self.orca_stopped():
            self.desktop.run(["xdotool", "keydown", key], check=True)
            time.sleep(held)
            self.desktop.run(["xdotool", "keyup", key], check=True)

    @contextlib.contextmanager
    def orca_stopped(self):
        orcas = [pid for pid in [self.orca.pid] + descendants(self.orca.pid)
                 if command_name(pid) == "orca"]
        self.assertTrue(orcas, "no Orca found")
        for orca in orcas:
            os.kill(orca, signal.SIGSTOP)
        try:
            yield
        finally:
            for orca in orcas:
                os.kill(orca, signal.SIGCONT)

    def focused(self):
        """The names of the focused control and its parts (a memo's has none)."""
        return [entry["name"] for entry in walk(self.desktop.accessible_tree(APPLICATION))
                if entry["focused"] and entry["name"]]

    def tab_to(self, name):
        """Tab pressed until the control has the focus, once round at most."""
        visited = []
        for _ in range(6):
            visited.append(self.focused())
            if visited[-1] == [name]:
                return
            self.desktop.key("Tab")
            self.desktop.wait_for(lambda: self.focused() not in ([], visited[-1]),
                                  "the focus to move on")
        self.fail(f"Tab never came to {name}, only to {visited}")

    def windows_made(self):
        return self.watch.made_until_now()

    def boxes_made_since(self, made):
        return self.desktop.boxes_made_since(self.watch, self.main, made)

    def test_arriving_names_the_window_then_the_puzzle_with_the_summary(self):
        summary = self.controls["Puzzle"]["description"]
        self.assertIn("multiple of 13", summary)
        arrived = self.arrival[next(i for i, u in enumerate(self.arrival)
                                    if names(u, "Halvenor")):]
        self.assertNames(arrived[:2], [("name", "Halvenor"), ("name", "Puzzle")])
        self.assertEqual(arrived.count(summary), 1, arrived)
        # And on request, once the user has heard other things meanwhile: where am I.
        self.assertIn(summary, self.said_after("KP_Enter", until=summary))

    def test_a_box_is_spoken_once_as_an_alert_and_closing_it_names_the_focus(self):
        button = self.controls["Search #1"]["description"]
        self.assertNames(self.said_after("Tab", until="Search #1"),
                         [("name", "Search #1"), ("text", button)])

        log = len(self.log.text())
        opened = self.said_after("space", until="OK")
        # Orca 51 goes on to say the key that presses the default button, in the same breath.
        ok = next((i for i, utterance in enumerate(opened) if label_of(utterance, "OK")), None)
        self.assertIsNotNone(ok, opened)
        opened = opened[:ok + 1] + [u for u in opened[ok + 1:] if u.request != opened[ok].request]
        # The result once, as the label of OK.
        self.assertEqual(len(opened), 2, opened)
        self.assertEqual(opened[0], f"alert {APPLICATION}")
        self.assertEqual(with_time_masked(label_of(opened[1], "OK")), SEARCH_1_TEXT)
        # Each change of the main window's activation once, as it happens: every other
        # event is one more for Orca to work through before it speaks.
        self.assertEqual(self.window_activation_told(since=log),
                         ["window:deactivate", "active 0"])
        # Orca hears of no name given to the box as it was made: Qt names it by its title,
        # and from Qt 6.8 on tells of that name once.
        named = NAME_CHANGE.findall(self.log.text()[log:])
        self.assertLessEqual(len(named), 1, named)

        # Back in the main window, on the button that opened the box, and nothing of the
        # box again heard on arrival.
        log = len(self.log.text())
        self.assertNames(self.said_after("Return", until="Search #1"),
                         [("name", "Halvenor"), ("name", "Search #1"), ("text", button)])
        self.assertEqual(self.window_activation_told(since=log), ["window:activate", "active 1"])

        # The summary comes with the puzzle whichever way the user arrives there.
        self.assertIn(self.controls["Puzzle"]["description"],
                      self.said_after("shift+Tab", until=self.controls["Puzzle"]["description"]))

    def test_where_am_i_in_a_box_reads_the_result_again(self):
        # Orca's where-am-I in its desktop layout, and pressed twice, its detailed form,
        # which says first what the single press says.
        for kind, keys in (("basic", ["KP_Enter"]), ("detailed", ["KP_Enter", "KP_Enter"])):
            with self.subTest(kind):
                if not self.desktop.controls(APPLICATION, ["Search #1"])["Search #1"]["focused"]:
                    self.said_after("Tab", until="Search #1")
                self.said_after("space", until="OK")
                try:
                    heard = self.said_after(*keys, until="OK")
                    last = [u for u in heard if u.request == heard[-1].request]
                    self.assertEqual(results_in(last), 1, heard)
                finally:
                    self.said_after("Return", until="Search #1")

    def test_the_status_bar_command_reads_each_bar_once(self):
        """Orca's command to read the status bar, Orca+KP_Enter pressed twice (once, it
        reads the title): each bar's text once, the upper bar's first."""
        texts = list(texts_in_status_bars(self.tree))
        self.assertEqual(len(texts), 2, texts)
        said = self.said_while(lambda: self.press_with_orca_key("KP_Enter", "KP_Enter"),
                               lambda utterance: texts[-1] in utterance, texts[-1])
        heard = "\n".join(said)
        self.assertEqual([heard.count(text) for text in texts], [1, 1], said)
        self.assertLess(heard.index(texts[0]), heard.index(texts[1]), said)


if __name__ == "__main__":
    run_cases()
