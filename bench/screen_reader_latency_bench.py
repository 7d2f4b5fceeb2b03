"""How soon the Orca screen reader speaks for Halvenor and for the same window in plain Qt
(plain_described_window.cpp): from Orca's echo of a key to the first thing it says for
it, for Tab onto "Search #1", Space on it (the box) and Enter on the box's OK (back to
the window). Both times are Orca's own, read from its debug log as the screen-reader test
reads it, so they cover the program's events and answers and Orca's work on them.

Usage: screen_reader_latency_bench.py PROGRAM PLAIN_PROGRAM [ROUNDS [CYCLES]]

Orca runs once per user, so the two take turns: each round starts a desktop with Orca
for one program, goes through the three keys CYCLES times, stops it, and does the same
for the other."""

import fcntl
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
os.environ.setdefault("HALVENOR_PROGRAM", sys.argv[1] if len(sys.argv) > 1 else "halvenor")
from desktop_session import DesktopSession  # noqa: E402
from screen_reader_test import ORCA_LOCK, Terminal, orcas_running  # noqa: E402

# An utterance with the time Orca logged it, "10:39:03.803737 - SPEECH OUTPUT: 'text'",
# and a space before the voice where it is the echo of a key.
TIMED_UTTERANCE = re.compile(
    r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'( ?)\{", re.S)
# The key, what Orca says last for it, and the name it is reported under; None is not
# measured but brings the focus back to where the cycle starts.
STEPS = [
    ("Tab", "Search #1 push button.", "Tab to a button"),
    ("space", "OK push button.", "the box"),
    ("Return", "Search #1 push button.", "back to the window"),
    ("shift+Tab", "Puzzle text.", None),
]
# Orca is taken to be done with a key once it has said nothing more for this long.
QUIET = 0.7
TRIES = 3


class Spoken:
    """What Orca says, read from its debug log as it writes it."""

    def __init__(self):
        self.log = Terminal()

    def utterances(self):
        """(seconds since midnight, text, whether it echoes a key) for each utterance."""
        return [(int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3)),
                 m.group(4), bool(m.group(5)))
                for m in TIMED_UTTERANCE.finditer(self.log.text())]

    def wait_to_hear(self, desktop, utterance, since):
        """Until Orca has said the utterance, alone or at the end of one: Halvenor's box
        has its text read as the label of OK, with OK."""
        def heard():
            return any((text == utterance or text.endswith(" " + utterance)) and not echo
                       for _, text, echo in self.utterances()[since:])
        desktop.wait_for(heard, f"Orca to say {utterance!r}", timeout=60)

    def wait_for_quiet(self):
        quiet_since, heard = time.monotonic(), len(self.utterances())
        while time.monotonic() - quiet_since < QUIET:
            time.sleep(0.05)
            if len(self.utterances()) != heard:
                quiet_since, heard = time.monotonic(), len(self.utterances())


def first_answer(utterances):
    """Milliseconds from the first echoed key to the first utterance after it."""
    echoed = next(i for i, (_, _, echo) in enumerate(utterances) if echo)
    answer = next(at for at, _, echo in utterances[echoed + 1:] if not echo)
    # Across midnight the log's clock starts again.
    return ((answer - utterances[echoed][0]) % 86400) * 1000.0


class Contender:
    def __init__(self, name, program):
        self.name = name
        self.program = program
        self.latencies = {label: [] for _, _, label in STEPS if label is not None}

    def run_round(self, cycles):
        """One desktop's measurements, kept only if Orca went through them all: one started
        by someone else meanwhile, who does not take turns by the lock, stops it."""
        for _ in range(TRIES):
            with open(ORCA_LOCK, "w") as turn:
                fcntl.flock(turn, fcntl.LOCK_EX)
                DesktopSession.wait_for(lambda: not orcas_running(), "the other Orca to end",
                                        timeout=900)
                desktop = DesktopSession(session_bus=True)
                try:
                    measured = self.measure(desktop, cycles)
                except AssertionError as error:
                    print(f"{self.name}: round tried again: {error}", file=sys.stderr)
                    continue
                finally:
                    desktop.stop()
            for label, times in measured.items():
                self.latencies[label] += times
            return
        raise RuntimeError(f"{self.name}: no round in {TRIES} tries")

    def measure(self, desktop, cycles):
        measured = {label: [] for label in self.latencies}
        desktop.enable_accessibility()
        spoken = Spoken()
        desktop.env["XDG_DATA_HOME"] = os.path.join(desktop.home, ".local", "share")
        desktop.start(["orca", "--disable=braille", "--debug-file=" + spoken.log.path])
        spoken.wait_to_hear(desktop, "Screen reader on.", since=0)
        desktop.start([self.program])
        main = desktop.window_named("Halvenor")
        desktop.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)
        spoken.wait_to_hear(desktop, "Puzzle text.", since=0)
        spoken.wait_for_quiet()
        for _ in range(cycles):
            for key, last, label in STEPS:
                before = len(spoken.utterances())
                desktop.key(key)
                spoken.wait_to_hear(desktop, last, since=before)
                spoken.wait_for_quiet()
                if label is not None:
                    measured[label].append(first_answer(spoken.utterances()[before:]))
        return measured


def main():
    program, plain = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    cycles = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    contenders = [Contender("halvenor", program), Contender("plain Qt", plain)]
    for _ in range(rounds):
        for contender in contenders:
            contender.run_round(cycles)
    halvenor, plain_qt = contenders
    for label in halvenor.latencies:
        for contender in contenders:
            times = contender.latencies[label]
            print(f"{contender.name:9} {label:19} key echo to speech"
                  f" {statistics.median(times):6.1f} ms  (median of {len(times)},"
                  f" min {min(times):.1f}, max {max(times):.1f})")
        ratio = statistics.median(halvenor.latencies[label]) / statistics.median(
            plain_qt.latencies[label])
        print(f"halvenor / plain Qt, {label}: {ratio:.2f}x")


if __name__ == "__main__":
    main()
