"""The real program read by a screen reader's means: its AT-SPI tree, and the result
boxes' texts after clicking each button where the tree says it is."""

import json
import os
import re
import subprocess
import time
import unittest

from desktop_session import DesktopSession, PROBE, run_cases, walk

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)

SEARCH_1_TEXT = "Solution is   83,161,\nCalculation time:  <time> microseconds"
SEARCH_2_TEXT = ("LCM of [2..12] is   27,720,\nSolution is   83,161 ( 3 X   27,720 + 1),\n"
                 "Calculation time:  <time> microseconds")
OUTPUT = os.environ.get("HALVENOR_SCREENSHOTS")


def with_time_masked(text):
    """The text with its time field, right-aligned digits at least 8 wide, as <time>."""
    return re.sub(r"(?<=Calculation time:  )( {0,7}\d+)(?= microseconds$)",
                  lambda m: "<time>" if len(m.group(1)) >= 8 else m.group(1), text)


def save(name, tree):
    if OUTPUT:
        os.makedirs(OUTPUT, exist_ok=True)
        with open(os.path.join(OUTPUT, name), "w") as out:
            json.dump(tree, out, indent=1, ensure_ascii=False)


class ReadByAScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = DesktopSession(session_bus=True)
        desktop = cls.desktop
        desktop.enable_accessibility()
        desktop.start([PROGRAM])
        cls.main = desktop.window_named("Halvenor")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def tree(self):
        return self.desktop.wait_for(self.read_tree, "the program on the accessibility bus",
                                     timeout=30)

    def read_tree(self):
        """The tree as one start of the probe reads it, or None."""
        out = subprocess.run(["/usr/bin/python3", PROBE, APPLICATION], env=self.desktop.env,
                             capture_output=True, text=True, timeout=60).stdout
        return json.loads(out) if out.strip() else None

    def find(self, tree, role, name):
        for entry in walk(tree):
            if entry["role"] == role and entry["name"] == name:
                return entry
        self.fail(f"no {role} named {name!r} in\n{json.dumps(tree, indent=1)}")

    def test_every_control_has_a_name_and_a_description(self):
        tree = self.tree()
        save("accessibility-tree.json", tree)
        frame = self.find(tree, "frame", "Halvenor")
        for role, name, described in (("text", "Puzzle", "multiple of 13"),
                                      ("text", "Method 1", "Search #1"),
                                      ("text", "Method 2", "Search #2"),
                                      ("push button", "Search #1", "method 1"),
                                      ("push button", "Search #2", "method 2")):
            entry = self.find(frame, role, name)
            self.assertIn(described, entry["description"], name)

    def test_the_status_bars_are_read_as_one_status_bar_each_text_once(self):
        """A screen reader reads one status bar of a window, the first or the last by its
        version: the two bars are sections of one, top down, each with its text as a label
        that has it as text too, and nothing in it that repeats a text."""
        frame = self.find(self.tree(), "frame", "Halvenor")
        bars = [entry for entry in walk(frame) if entry["role"] == "status bar"]
        self.assertEqual(len(bars), 1, bars)
        sections = bars[0]["children"]
        self.assertEqual([(s["role"], s["name"]) for s in sections],
                         [("section", "Authorship"), ("section", "Web address")])
        self.assertLess(sections[0]["extents"][1], sections[1]["extents"][1])
        for section, shown in zip(sections, ("2026", "https://")):
            labels = [entry for entry in walk(section) if entry["role"] == "label"]
            self.assertEqual(len(labels), 1, section)
            self.assertIn(shown, labels[0]["name"])
            self.assertEqual(labels[0].get("text"), labels[0]["name"])
        for entry in walk(bars[0]):
            self.assertEqual(entry["description"], "", entry)

    def box_text(self, button):
        self.desktop.click_control(APPLICATION, button)
        box = self.desktop.window_named(APPLICATION, exclude=(self.main,))
        try:
            def alert():
                """The box once a read has it with its text and OK."""
                tree = self.read_tree()
                return next((e for e in walk(tree) if e["role"] == "alert" and
                             {"label", "push button"} <= {part["role"] for part in walk(e)}),
                            None) if tree else None
            found = self.desktop.wait_for(alert, "the result box on the accessibility bus")
            labels = [e["name"] for e in walk(found) if e["role"] == "label"]
            return found, labels
        finally:
            self.desktop.wait_until_focused(box)
            self.desktop.key("Return")
            self.desktop.wait_for(lambda: self.desktop.gone(box), "the box to close")

    def test_result_boxes_expose_their_texts(self):
        for number, button, expected in ((1, "Search #1", SEARCH_1_TEXT),
                                         (2, "Search #2", SEARCH_2_TEXT)):
            box, labels = self.box_text(button)
            save(f"accessibility-box-{number}.json", box)
            self.assertEqual(box["name"], APPLICATION)
            self.assertEqual(len(labels), 1, labels)
            self.assertEqual(with_time_masked(labels[0]), expected)
            # A screen reader reads an alert's labels after its name: a description
            # carrying the text too would have it read twice.
            self.assertEqual(box["description"], "")
            self.assertTrue(any(e["role"] == "push button" and e["name"] == "OK"
                                for e in walk(box)))


if __name__ == "__main__":
    run_cases()
