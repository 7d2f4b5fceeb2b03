"""The real program under GTK themes, as a GNOME user gets it through Qt's GTK 3 platform
theme, and under every Qt style Debian installs: the yellow puzzle stays yellow and its
text reads on it, light or dark."""

import os
import subprocess
import unittest

from desktop_session import DesktopSession, WINDOW_MANAGERS, run_cases

PROGRAM = os.environ["HALVENOR_PROGRAM"]
SCREENSHOTS = os.environ["HALVENOR_SCREENSHOTS"]

YELLOW = (255, 255, 0)
INSET = 3  # the memo's border and margin

# name, environment, arguments, whether its windows are dark
GTK = {"QT_QPA_PLATFORMTHEME": "gtk3"}
THEMES = (
    ("gtk-Adwaita", dict(GTK, GTK_THEME="Adwaita"), [], False),
    ("gtk-Adwaita-dark", dict(GTK, GTK_THEME="Adwaita:dark"), [], True),
    ("gtk-HighContrast", dict(GTK, GTK_THEME="HighContrast"), [], False),
    # Qt's own styles, then those of adwaita-qt6, the look GNOME gives Qt programs.
    ("Fusion", {}, ["-style", "Fusion"], False),
    ("Windows", {}, ["-style", "Windows"], False),
    ("Adwaita", {}, ["-style", "Adwaita"], False),
    ("Adwaita-Dark", {}, ["-style", "Adwaita-Dark"], True),
    ("Adwaita-HighContrast", {}, ["-style", "Adwaita-HighContrast"], False),
    ("Adwaita-HighContrastInverse", {}, ["-style", "Adwaita-HighContrastInverse"], True),
    ("HighContrast", {}, ["-style", "HighContrast"], False),
    ("HighContrastInverse", {}, ["-style", "HighContrastInverse"], True),
)


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    a, b = sorted((luminance(first), luminance(second)))
    return (b + 0.05) / (a + 0.05)


def read_pixels(path):
    """The image as rows of (r, g, b), through ImageMagick's plain PPM."""
    out = subprocess.run(["convert", path, "-compress", "none", "ppm:-"], check=True,
                         capture_output=True, text=True).stdout.split()
    width, height = int(out[1]), int(out[2])
    values = [int(v) for v in out[4:]]
    pixels = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]
    return [pixels[row * width:(row + 1) * width] for row in range(height)]


def screenshot(desktop, arguments, name):
    """The program's window as rows of pixels, active where a window manager makes it so,
    once it has drawn its puzzle and two shots in a row agree: mutter fades a new window
    in, and on a busy machine a window a window manager has just framed (kwin) can show
    undrawn for longer than two shots take. A window that never gets there is judged as it
    is last shown."""
    desktop.start([PROGRAM] + arguments)
    main = desktop.window_named("Halvenor")
    if WINDOW_MANAGERS[desktop.window_manager] is not None:
        desktop.focus(main)
    path = os.path.join(SCREENSHOTS, f"{name}.png")
    shots = []

    def settled():
        desktop.screenshot(main, path)
        shots.append(read_pixels(path))
        drawn = any(YELLOW in row for row in shots[-1])
        return drawn and len(shots) > 1 and shots[-1] == shots[-2]
    try:
        desktop.wait_for(settled, "the window's pixels to settle", timeout=30)
    except AssertionError:
        pass
    return shots[-1]


class UnderThemesAndStyles(unittest.TestCase):
    def assert_puzzle_reads(self, rows):
        # The puzzle memo is the one yellow area; its text lies inside its border.
        yellow = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p == YELLOW]
        self.assertTrue(yellow, "no yellow memo")
        left = min(x for x, _ in yellow) + INSET
        right = max(x for x, _ in yellow) - INSET
        top = min(y for _, y in yellow) + INSET
        bottom = max(y for _, y in yellow) - INSET
        strongest = max(contrast(rows[y][x], YELLOW)
                        for y in range(top, bottom) for x in range(left, right))
        self.assertGreaterEqual(strongest, 4.5)

    def test_puzzle_text_reads_on_yellow(self):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        for theme, environment, arguments, dark in THEMES:
            with self.subTest(theme):
                desktop = DesktopSession(extra_env=environment)
                try:
                    rows = screenshot(desktop, arguments, f"theme-{theme}")
                finally:
                    desktop.stop()
                self.assert_puzzle_reads(rows)
                # The theme took effect: the window's own background follows it.
                background = rows[len(rows) - 1 - 50][5]
                self.assertEqual(luminance(background) < 0.2, dark, background)

    def test_dark_style_under_every_window_manager(self):
        """Without one, the window is never active and shows its inactive colours."""
        os.makedirs(SCREENSHOTS, exist_ok=True)
        for window_manager in WINDOW_MANAGERS:
            with self.subTest(window_manager):
                desktop = DesktopSession(window_manager=window_manager)
                try:
                    rows = screenshot(desktop, ["-style", "Adwaita-Dark"],
                                      f"theme-Adwaita-Dark-{window_manager}")
                finally:
                    desktop.stop()
                self.assert_puzzle_reads(rows)


if __name__ == "__main__":
    run_cases()
