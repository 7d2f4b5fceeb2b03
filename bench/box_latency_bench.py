"""Latency of the result box: from the click on "Search #1" to the box's pixels on the
screen, for Halvenor and for the naive program (a QPushButton and
QMessageBox::information), each on a private Xvfb desktop with a window manager and a
session bus of its own, clicked in turn.

Usage: box_latency_bench.py PROGRAM NAIVE_WINDOW [CLICKS [WINDOW_MANAGER]]

The click is sent with XTest; the screen is then read back (GetImage of the box's first
line of text, where the first box showed it) until those pixels are the box's, so the
time includes the window manager's part and the drawing, not only the mapping."""

import os
import statistics
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

# The desktop helpers are read from the source tree, where no compiled copy is left.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "desktop"))
from desktop_session import DesktopSession  # noqa: E402

# Search #1's bounds in the main window as designed: left, top, width, height.
BUTTON = (103, 168, 75, 25)
DESIGNED_CLIENT_WIDTH = 282
# Above this share of the box's height lies its first line of text, which every result
# shows the same; the time on the second line changes from click to click.
FIRST_LINE_SHARE = 0.28
TIMEOUT = 5.0
# How far the box may open off where the first one did, in pixels; bytes in a pixel.
SHIFT = 12
PIXEL = 4


class Contender:
    """One program on its own desktop, with what its box looks like once drawn."""

    def __init__(self, name, command, title, box_title, window_manager):
        self.name = name
        self.box_title = box_title
        self.desktop = DesktopSession(session_bus=True, window_manager=window_manager)
        self.desktop.start(command)
        self.main = self.desktop.window_named(title)
        time.sleep(1.0)
        x, y, width, _ = self.desktop.client_geometry(self.main)
        scale = width / DESIGNED_CLIENT_WIDTH
        self.button = (round(x + (BUTTON[0] + BUTTON[2] / 2) * scale),
                       round(y + (BUTTON[1] + BUTTON[3] / 2) * scale))
        self.connection = display.Display(self.desktop.display)
        self.root = self.connection.screen().root
        self.latencies = []
        self.learn_the_box()

    def stop(self):
        self.connection.close()
        self.desktop.stop()

    def grab(self):
        x, y, width, height = self.area
        return self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def rows(self, image):
        stride = len(image) // self.area[3]
        return [image[row * stride:(row + 1) * stride] for row in range(self.area[3])]

    def learn_the_box(self):
        """Where the box opens, and its first line as it looks when drawn. The box's width
        follows the time it shows, and the box is centred, so it is looked for a few
        pixels either side."""
        self.click()
        box = self.box()
        time.sleep(0.5)
        x, y, width, height = self.desktop.client_geometry(box)
        self.width = width
        self.area = (x - SHIFT, y, width + 2 * SHIFT, max(1, round(height * FIRST_LINE_SHARE)))
        # A window manager that fades windows in may still be at it.
        def settled():
            image = self.grab()
            time.sleep(0.1)
            return image == self.grab() and image
        shown = self.rows(self.desktop.wait_for(settled, f"the box of {self.name} to settle"))
        self.close_box(box)
        beneath = self.rows(self.grab())
        self.drawn = [(row, self.columns(image, SHIFT)) for row, (image, under)
                      in enumerate(zip(shown, beneath)) if image != under]
        if not self.drawn:
            raise RuntimeError(f"{self.name}: the box cannot be told from the window beneath")

    def columns(self, row, start):
        return row[start * PIXEL:(start + self.width) * PIXEL]

    def box_is_drawn(self):
        rows = self.rows(self.grab())
        return any(all(self.columns(rows[row], shift) == image for row, image in self.drawn)
                   for shift in range(2 * SHIFT + 1))

    def box(self):
        return self.desktop.window_named(self.box_title, exclude=(self.main,))

    def click(self):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.button[0], y=self.button[1])
        self.connection.sync()
        time.sleep(0.05)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()

    def close_box(self, box):
        self.desktop.key("Return")
        self.desktop.wait_for(lambda: self.desktop.gone(box), "the box to close")
        time.sleep(0.3)

    def measure_once(self):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.button[0], y=self.button[1])
        self.connection.sync()
        time.sleep(0.05)
        started = time.perf_counter()
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.flush()
        while not self.box_is_drawn():
            if time.perf_counter() - started > TIMEOUT:
                raise RuntimeError(f"{self.name}: no box within {TIMEOUT} s")
            time.sleep(0.0002)
        self.latencies.append((time.perf_counter() - started) * 1000.0)
        self.close_box(self.box())


def main():
    program, naive = sys.argv[1], sys.argv[2]
    clicks = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    window_manager = sys.argv[4] if len(sys.argv) > 4 else "openbox"
    contenders = []
    try:
        # The program's box has the application's title; QMessageBox, the application's
        # name, which is its file name.
        name = os.path.basename(program).split(".")[0]
        contenders.append(Contender("halvenor", [program], "Halvenor",
                                    name[:1] + name[1:].lower(), window_manager))
        contenders.append(Contender("naive", [naive], "Naive", os.path.basename(naive),
                                    window_manager))
        for _ in range(clicks):
            for contender in contenders:
                contender.measure_once()
    finally:
        for contender in contenders:
            contender.stop()
    medians = {c.name: statistics.median(c.latencies) for c in contenders}
    for contender in contenders:
        print(f"{contender.name:10} click to box on screen {medians[contender.name]:6.1f} ms"
              f"   (median of {clicks}, min {min(contender.latencies):.1f},"
              f" max {max(contender.latencies):.1f}; {window_manager})")
    print(f"halvenor / naive: {medians['halvenor'] / medians['naive']:.2f}x")


if __name__ == "__main__":
    main()
