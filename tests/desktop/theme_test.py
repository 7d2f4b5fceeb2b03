"""The real program under GTK themes, as a GNOME user gets it through Qt's GTK 3 platform
theme, and under every Qt style Debian installs: the yellow puzzle stays yellow and its
text reads on it, light or dark."""

import os
import subprocess
import sys
import unittest

from desktop_session import DesktopSession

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


class UnderThemesAndStyles(unittest.TestCase):
    def test_puzzle_text_reads_on_yellow(self):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        for theme, environment, arguments, dark in THEMES:
            with self.subTest(theme):
                desktop = DesktopSession(extra_env=environment)
                try:
                    desktop.start([PROGRAM] + arguments)
                    main = desktop.window_named("Halvenor")
                    path = os.path.join(SCREENSHOTS, f"theme-{theme}.png")
                    desktop.run(["xdotool", "windowactivate", "--sync", str(main)])
                    desktop.screenshot(main, path)
                    rows = read_pixels(path)
                finally:
                    desktop.stop()
                # The puzzle memo is the one yellow area; its text lies inside its border.
                yellow = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
                          if p == YELLOW]
                self.assertTrue(yellow, "no yellow memo")
                left = min(x for x, _ in yellow) + INSET
                right = max(x for x, _ in yellow) - INSET
                top = min(y for _, y in yellow) + INSET
                bottom = max(y for _, y in yellow) - INSET
                strongest = max(contrast(rows[y][x], YELLOW)
                                for y in range(top, bottom) for x in range(left, right))
                self.assertGreaterEqual(strongest, 4.5)
                # The theme took effect: the window's own background follows it.
                background = rows[len(rows) - 1 - 50][5]
                self.assertEqual(luminance(background) < 0.2, dark, background)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
