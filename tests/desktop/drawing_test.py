"""The real program's pixels as the X server shows them, under openbox: the memos' sunken
border at each screen scale, the same on every side and whole after the window is
narrowed past the memos, and the status bars opaque over the controls of a window made
shorter than they are."""

import math
import os
import subprocess
import unittest

from desktop_session import DesktopSession, run_cases
from theme_test import YELLOW, read_pixels

PROGRAM = os.environ["HALVENOR_PROGRAM"]
APPLICATION = os.path.basename(PROGRAM)
SCREENSHOTS = os.environ["HALVENOR_SCREENSHOTS"]

# The border's outer and inner lines in device pixels at each scale: each line's edges on
# the whole pixel nearest to where the scale puts them (at 1.25: 0, 1.25 and 2.5 make
# 0, 1 and 3).
BORDERS = ((1, 1, 1), (1.25, 1, 2), (1.5, 2, 1), (1.75, 2, 2), (2, 2, 2))
# A width, in the window's own pixels, narrower than the memos reach.
NARROW = 222


def nearest(value):
    return math.floor(value + 0.5)


class Drawn(unittest.TestCase):
    def start(self, scale):
        environment = {"QT_SCALE_FACTOR": f"{scale:g}"} if scale != 1 else {}
        self.desktop = DesktopSession(width=1400, height=1000, extra_env=environment,
                                      session_bus=True)
        self.addCleanup(self.desktop.stop)
        self.desktop.enable_accessibility()
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.desktop.start([PROGRAM])
        self.main = self.desktop.window_named("Halvenor")
        self.scale = scale

    def shot(self, name):
        """The window's client area as rows of pixels, once it has drawn its puzzle and two
        shots in a row agree."""
        desktop = self.desktop
        path = os.path.join(SCREENSHOTS, f"{name}.png")
        shots = []

        def settled():
            x, y, width, height = desktop.client_geometry(self.main)
            subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                            "+repage", path], env=desktop.env, check=True, timeout=30)
            shots.append(read_pixels(path))
            drawn = any(YELLOW in row for row in shots[-1])
            return drawn and len(shots) > 1 and shots[-1] == shots[-2]
        desktop.wait_for(settled, f"the pixels of {name} to settle")
        return shots[-1]

    def in_device_pixels(self, name):
        """The control's left, top, right and bottom edges in the window, in device pixels:
        Qt gives screen readers its logical pixels."""
        controls = self.desktop.controls(APPLICATION, [name, "Halvenor"])
        x, y, width, height = controls[name]["extents"]
        window_x, window_y = controls["Halvenor"]["extents"][:2]
        left, top = x - window_x, y - window_y
        return [nearest(value * self.scale) for value in (left, top, left + width, top + height)]

    def resize(self, width, height):
        """To the size in the window's own pixels, as near as the device's whole pixels
        let Qt come to it."""
        desktop = self.desktop
        size = (nearest(width * self.scale), nearest(height * self.scale))
        desktop.run(["xdotool", "windowsize", "--sync", str(self.main), *map(str, size)],
                    check=True)

        def there():
            now = desktop.client_geometry(self.main)[2:]
            return all(abs(a - b) <= 1 for a, b in zip(now, size))
        desktop.wait_for(there, f"the window to be {size}")

    def test_memo_border_scales_in_whole_pixels_and_keeps_its_corner(self):
        colours = None
        for scale, outer_width, inner_width in BORDERS:
            with self.subTest(scale=scale):
                self.start(scale)
                try:
                    memo = self.in_device_pixels("Puzzle")
                    rows = self.shot(f"memo-border-{scale:g}")
                    if colours is None:
                        # At its own scale the border is a line of each colour on each
                        # side, from the outside in.
                        left, top, right, bottom = memo
                        middle = rows[(top + bottom) // 2]
                        colours = (middle[left:left + 2], middle[right - 2:right][::-1])
                    widths = (outer_width, inner_width)
                    self.assert_border(rows, memo, colours, widths, "as first shown")
                    self.resize(NARROW, 415)
                    rows = self.shot(f"memo-border-{scale:g}-narrowed")
                    self.assert_border(rows, memo, colours, widths, "once narrowed")
                finally:
                    self.desktop.stop()

    def assert_border(self, rows, memo, colours, widths, when):
        """Across each side of the memo, all along it but for the corners, from the outside
        in: its two lines as wide as expected, top and left in the first colours, bottom and
        right in the others, then the first pixel of the memo's own; and the top left
        corner's square of border. A side the window cuts off is not there to see."""
        left, top, right, bottom = memo
        top_left, bottom_right = ([outer] * widths[0] + [inner] * widths[1]
                                  for outer, inner in colours)
        thickness = sum(widths)
        sides = {"left": (top_left, lambda along, i: rows[along][left + i]),
                 "top": (top_left, lambda along, i: rows[top + i][along]),
                 "right": (bottom_right, lambda along, i: rows[along][right - 1 - i]),
                 "bottom": (bottom_right, lambda along, i: rows[bottom - 1 - i][along])}
        for side, (expected, pixel) in sides.items():
            if side == "right" and right > len(rows[0]):
                continue
            start, end, shown = ((top, bottom, len(rows)) if side in ("left", "right")
                                 else (left, right, len(rows[0])))
            for along in range(start + thickness, min(end, shown) - thickness):
                across = [pixel(along, i) for i in range(thickness + 1)]
                self.assertEqual(across[:-1], expected, f"the {side} edge at {along}, {when}")
                self.assertNotIn(across[-1], expected, f"the {side} edge at {along}, {when}")
        for i in range(thickness):
            for j in range(thickness):
                self.assertEqual(rows[top + j][left + i], top_left[min(i, j)],
                                 f"the corner at {i}, {j} from it, {when}")

    def test_status_bars_hide_what_they_lie_over(self):
        """A window narrowed and made shorter than its controls: the bars look as they do
        where nothing lies under them."""
        for scale in (1, 2):
            with self.subTest(scale=scale):
                self.start(scale)
                try:
                    bars = sum(bottom - top for _, top, _, bottom in
                               map(self.in_device_pixels, ("Authorship", "Web address")))
                    self.resize(NARROW, 415)
                    alone = self.shot(f"status-bars-{scale:g}-alone")[-bars:]
                    self.resize(NARROW, 335)
                    over_controls = self.shot(f"status-bars-{scale:g}-over-controls")[-bars:]
                    self.assertTrue(over_controls == alone, "the bars show what they lie over")
                finally:
                    self.desktop.stop()


if __name__ == "__main__":
    run_cases()
