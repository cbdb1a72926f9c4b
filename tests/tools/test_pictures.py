#!/usr/bin/env python3
"""Checks the bundle pictures, the click sound and the numbers of the two
reference tables against independent computations.

Standard library only; the scipy cross-check and the regeneration check run
when scipy and matplotlib are installed (Debian's python3-scipy and
python3-matplotlib) and are skipped otherwise."""

import math
import os
import struct
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "app", "resources")
sys.path.insert(0, os.path.join(ROOT, "tools", "pictures"))

import stattables  # noqa: E402

# matplotlib keeps a font cache and its settings in the user's home (~/.cache/matplotlib,
# ~/.config/matplotlib) unless told another folder: here, one of the test's own in the
# temporary folder, gone when the tests end.
_matplotlib_folder = None


def setUpModule():
    global _matplotlib_folder
    _matplotlib_folder = tempfile.TemporaryDirectory()
    os.environ["MPLCONFIGDIR"] = _matplotlib_folder.name


def tearDownModule():
    _matplotlib_folder.cleanup()


# Every picture the program asks for, by file name, at the size of the canvas
# or window that shows it.
FORMULA_PICTURES = {
    "permutationsgraphic.png": (154, 118),
    "combinationsgraphic.png": (154, 118),
    "specialpermutationsgraphic.png": (154, 118),
    "binomialgraphic.png": (239, 115),
    "binomialapproxgraphic.png": (239, 115),
    "hypergeometricgraphic.png": (239, 115),
    "geometricgraphic.png": (239, 115),
    "negativebinomialgraphic.png": (239, 115),
    "probrelationgraphic.png": (366, 59),
    "congraphic.png": (373, 59),
    "bayesgraphic.png": (321, 129),
    "margingraphic.png": (179, 102),
    "confidenceintervalgraphic.png": (377, 107),
    "confidenceintervalpgraphic.png": (377, 107),
    "zscoregraphic.png": (158, 116),
    "zscorepercentgraphic.png": (158, 116),
    "expectedgraphic.png": (421, 248),
}
OTHER_PICTURES = {
    "tablenegative.png": (743, 545),
    "tablepositive.png": (743, 528),
    "student-t-table.png_1": (936, 563),
    "dataanaylsisgraphic.png": (364, 303),
    "aboutbox.png": (645, 439),
}
ALL_PICTURES = {**FORMULA_PICTURES, **OTHER_PICTURES}
SCALES = (1, 2)


def file_at(name, scale):
    """The file of a picture's rendering at a scale: at 2, the name with "@2x"
    before its last dot ("student-t-table@2x.png_1")."""
    if scale == 1:
        return name
    dot = name.rindex(".")
    return f"{name[:dot]}@{scale}x{name[dot:]}"


ALL_FILES = [file_at(name, scale) for name in ALL_PICTURES for scale in SCALES]

NORMAL_VISIBLE_WIDTH = 723      # the normal table window is narrower than its canvases
ABOUT_TEXT_FIELD_TOP = 237      # the About window's text field and buttons lie below


# ------------------------------------------------------------ PNG reading

class Png:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        c = self.channels
        return tuple(self.rows[y][x * c:x * c + 3])


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG, checking every CRC."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, idat, header = 8, b"", None
    while True:
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError(f"bad CRC in {kind!r}")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"unexpected PNG format {header}")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    if len(raw) != height * (stride + 1):
        raise ValueError("image data does not match the header")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return Png(width, height, channels, rows)


WHITE = (255, 255, 255)


def is_ink(rgb):
    return sum(rgb) < 3 * 110


# --------------------------------------------- independent distributions

def phi_by_integration(z):
    """P(Z <= z) by composite Simpson integration of the normal density."""
    a = abs(z)
    if a == 0.0:
        return 0.5
    n = max(2, 2 * int(a * 300))
    h = a / n
    f = lambda x: math.exp(-x * x / 2.0) / math.sqrt(2.0 * math.pi)
    s = f(0.0) + f(a) + sum((4 if i % 2 else 2) * f(i * h) for i in range(1, n))
    area = s * h / 3.0
    return 0.5 + area if z > 0 else 0.5 - area


def t_upper_tail_closed_form(t, df):
    """P(T > t), t >= 0, for whole df by the finite trigonometric series of
    the t distribution; the normal tail by integration for df = inf."""
    if math.isinf(df):
        return 1.0 - phi_by_integration(t)
    theta = math.atan(t / math.sqrt(df))
    s, c2 = math.sin(theta), math.cos(theta) ** 2
    if df % 2 == 1:
        series, term = 0.0, math.cos(theta)
        for j in range((df - 1) // 2):      # cos, (2/3)cos^3, ..., up to cos^(df-2)
            series += term
            term *= (2 * j + 2) / (2 * j + 3) * c2
        inside = (2.0 / math.pi) * (theta + s * series)
    else:
        series, term = 0.0, 1.0
        for j in range(df // 2):            # 1, (1/2)cos^2, ..., up to cos^(df-2)
            series += term
            term *= (2 * j + 1) / (2 * j + 2) * c2
        inside = s * series
    return (1.0 - inside) / 2.0


def assert_rounds_to(case, text, exact, places, what):
    """text must be exact rounded to places decimals; on a tie either neighbour is accepted."""
    case.assertRegex(text, r"^\d+\.\d{%d}$" % places, what)
    scaled = exact * 10 ** places
    if abs(scaled - math.floor(scaled) - 0.5) < 1e-6:
        case.assertLessEqual(abs(float(text) - exact), 0.5 * 10 ** -places + 1e-9, what)
    else:
        case.assertEqual(text, f"{exact:.{places}f}", what)


# ------------------------------------------------------------------ tests

class NormalTableNumbers(unittest.TestCase):
    def test_rows_run_by_tenths_with_ten_hundredth_columns(self):
        negative = stattables.normal_table(negative=True)
        positive = stattables.normal_table(negative=False)
        self.assertEqual([label for label, _ in negative],
                         [f"-{t / 10:.1f}" for t in range(34, -1, -1)])
        self.assertEqual([label for label, _ in positive], [f"{t / 10:.1f}" for t in range(35)])
        for _, values in negative + positive:
            self.assertEqual(len(values), 10)

    def test_every_value_is_the_normal_integral_to_four_decimals(self):
        for negative in (True, False):
            for label, values in stattables.normal_table(negative):
                for column, text in enumerate(values):
                    # The column's hundredths extend the row's z away from zero.
                    z = float(label) + (-column if label.startswith("-") else column) / 100.0
                    assert_rounds_to(self, text, phi_by_integration(z), 4, f"z = {z:.2f}")

    def test_known_entries(self):
        cells = {label: values for label, values in
                 stattables.normal_table(True) + stattables.normal_table(False)}
        for label, column, text in [("1.9", 6, "0.9750"), ("-1.9", 6, "0.0250"),
                                    ("0.0", 0, "0.5000"), ("-0.0", 0, "0.5000"),
                                    ("1.6", 4, "0.9495"), ("-3.4", 9, "0.0002"),
                                    ("2.5", 8, "0.9951")]:
            self.assertEqual(cells[label][column], text, (label, column))


class StudentTableNumbers(unittest.TestCase):
    def test_degrees_of_freedom_and_levels(self):
        rows = stattables.t_table()
        self.assertEqual([label for label, _ in rows],
                         [str(d) for d in range(1, 31)] + ["40", "60", "120", "\u221e"])
        self.assertEqual(stattables.T_ONE_SIDED[:6], (0.25, 0.10, 0.05, 0.025, 0.01, 0.005))
        for _, values in rows:
            self.assertEqual(len(values), len(stattables.T_ONE_SIDED))
        self.assertEqual([stattables.level_text(2 * a) for a in stattables.T_ONE_SIDED],
                         ["0.50", "0.20", "0.10", "0.05", "0.02", "0.01", "0.002", "0.001"])

    def test_every_value_is_the_quantile_to_three_decimals(self):
        # The true quantile lies within half a unit of the last decimal of the text:
        # the tail is above alpha just below the text's range and below it just above.
        for df, (_, values) in zip(stattables.T_DEGREES, stattables.t_table()):
            for alpha, text in zip(stattables.T_ONE_SIDED, values):
                self.assertRegex(text, r"^\d+\.\d{3}$")
                q = float(text)
                what = f"df {df}, alpha {alpha}: {text}"
                self.assertGreaterEqual(t_upper_tail_closed_form(q - 0.0005, df), alpha, what)
                self.assertLessEqual(t_upper_tail_closed_form(q + 0.0005, df), alpha, what)

    def test_known_entries(self):
        rows = dict(stattables.t_table())
        for df, level, text in [("1", 0.025, "12.706"), ("10", 0.05, "1.812"),
                                ("30", 0.005, "2.750"), ("\u221e", 0.025, "1.960"),
                                ("1", 0.0005, "636.619"), ("2", 0.25, "0.816")]:
            self.assertEqual(rows[df][stattables.T_ONE_SIDED.index(level)], text, (df, level))

    def test_tail_function_on_both_sides_of_zero(self):
        # df 1 is the Cauchy distribution: P(T > t) = 1/2 - atan(t)/pi.
        for t in (-40.0, -1.0, 0.0, 0.3, 7.0):
            self.assertAlmostEqual(stattables.t_upper_tail(t, 1), 0.5 - math.atan(t) / math.pi,
                                   places=13)
        self.assertAlmostEqual(stattables.t_upper_tail(-1.5, 7),
                               1.0 - stattables.t_upper_tail(1.5, 7), places=14)

    def test_against_scipy_when_present(self):
        try:
            from scipy import stats
        except ImportError:
            self.skipTest("scipy not installed")
        for df, (_, values) in zip(stattables.T_DEGREES, stattables.t_table()):
            dist = stats.norm if math.isinf(df) else stats.t(df)
            for alpha, text in zip(stattables.T_ONE_SIDED, values):
                q = float(text)
                self.assertGreaterEqual(dist.sf(q - 0.0005), alpha, (df, alpha))
                self.assertLessEqual(dist.sf(q + 0.0005), alpha, (df, alpha))
        for negative in (True, False):
            for label, values in stattables.normal_table(negative):
                for column, text in enumerate(values):
                    z = float(label) + (-column if label.startswith("-") else column) / 100.0
                    assert_rounds_to(self, text, float(stats.norm.cdf(z)), 4, f"z = {z:.2f}")


class PictureFiles(unittest.TestCase):
    """Each picture at scale 1 and at scale 2; sizes, margins and areas are
    given in the pixels of scale 1."""

    @classmethod
    def setUpClass(cls):
        cls.pictures = {}
        for name in ALL_PICTURES:
            for scale in SCALES:
                path = os.path.join(RESOURCES, file_at(name, scale))
                cls.pictures[name, scale] = read_png(path) if os.path.exists(path) else None

    def each(self, names):
        """(name, scale, picture) of each rendering of the pictures named."""
        return [(name, scale, self.pictures[name, scale]) for name in names for scale in SCALES]

    def test_every_picture_opens_at_its_canvas_size(self):
        self.assertEqual(len(ALL_PICTURES), 22)
        for name, scale, png in self.each(ALL_PICTURES):
            with self.subTest(file_at(name, scale)):
                w, h = ALL_PICTURES[name]
                self.assertIsNotNone(png, "missing")
                self.assertEqual((png.width, png.height), (w * scale, h * scale))

    def test_formulas_are_drawn_whole_on_white(self):
        # Ink in the margin means a formula runs off its card. The background is
        # pure white: the colour the transparency flag makes see-through.
        for name, s, png in self.each(FORMULA_PICTURES):
            with self.subTest(file_at(name, s)):
                w, h = png.width, png.height
                near = list(range(s, 4 * s))
                band = [(x, y) for y in range(s, h - s) for x in near + [w - 1 - x for x in near]]
                band += [(x, y) for x in range(s, w - s) for y in near + [h - 1 - y for y in near]]
                self.assertTrue(all(png.pixel(x, y) == WHITE for x, y in band))
                ink = sum(is_ink(png.pixel(x, y)) for y in range(h) for x in range(w))
                self.assertGreater(ink, 60 * s * s, "looks empty")

    def test_tables_stay_inside_what_their_windows_show(self):
        widths = {"tablenegative.png": NORMAL_VISIBLE_WIDTH,
                  "tablepositive.png": NORMAL_VISIBLE_WIDTH, "student-t-table.png_1": 936}
        for name, s, png in self.each(widths):
            with self.subTest(file_at(name, s)):
                visible = widths[name] * s
                outside = [(x, y) for y in range(png.height) for x in range(visible, png.width)]
                outside += [(x, y) for x in range(visible) for y in (0, png.height - 1)]
                outside += [(x, y) for y in range(png.height) for x in (0, visible - 1)]
                self.assertTrue(all(png.pixel(x, y) == WHITE for x, y in outside))
                # Ink reaches the last visible rows: the bottom row of numbers is there.
                bottom = [png.pixel(x, y) for y in range(png.height - 60 * s, png.height)
                          for x in range(visible)]
                self.assertTrue(any(is_ink(p) for p in bottom))

    def test_about_picture_leaves_the_text_field_area_plain(self):
        for name, s, png in self.each(["aboutbox.png"]):
            with self.subTest(file_at(name, s)):
                plain = {png.pixel(x, y) for y in range((ABOUT_TEXT_FIELD_TOP - 8) * s, png.height)
                         for x in range(png.width)}
                self.assertEqual(len(plain), 1, "text field area is not one plain colour")
                self.assertGreater(sum(plain.pop()), 3 * 200, "text field area is not light")
                header = {png.pixel(x, y) for y in range(0, 200 * s) for x in range(png.width)}
                self.assertGreater(len(header), 50, "header looks empty")

    def test_double_resolution_has_the_same_layout(self):
        # The ink of the sharper rendering covers the same area, in the pixels of
        # scale 1, to within the odd pixel: glyphs are hinted differently at the two
        # sizes, so the renderings are not exact scalings of each other.
        def ink_box(png, scale):
            xs, ys = [], []
            for y in range(png.height):
                for x in range(png.width):
                    if is_ink(png.pixel(x, y)):
                        xs.append(x)
                        ys.append(y)
            return [min(xs) / scale, min(ys) / scale, (max(xs) + 1) / scale,
                    (max(ys) + 1) / scale]

        for name in ALL_PICTURES:
            with self.subTest(name):
                one, two = ink_box(self.pictures[name, 1], 1), ink_box(self.pictures[name, 2], 2)
                self.assertLessEqual(max(abs(a - b) for a, b in zip(one, two)), 3.0,
                                     f"ink at {one}, at scale 2 at {two}")


class ClickSound(unittest.TestCase):
    def test_click_is_a_short_quiet_pcm_wave(self):
        with wave.open(os.path.join(RESOURCES, "click.wav"), "rb") as f:
            self.assertEqual(f.getcomptype(), "NONE")
            self.assertEqual(f.getsampwidth(), 2)
            self.assertEqual(f.getnchannels(), 1)
            frames = f.getnframes()
            rate = f.getframerate()
            samples = struct.unpack(f"<{frames}h", f.readframes(frames))
        self.assertGreater(frames, 0)
        self.assertLess(frames / rate, 0.1)
        peak = max(abs(s) for s in samples)
        self.assertGreater(peak, 32767 * 0.05, "inaudible")
        self.assertLess(peak, 32767 * 0.5, "not quiet")
        self.assertLess(abs(samples[-1]), 50, "does not end on silence")


class CommittedFilesAreCurrent(unittest.TestCase):
    def test_generator_reproduces_the_committed_files(self):
        try:
            import matplotlib  # noqa: F401
            import numpy  # noqa: F401
        except ImportError:
            self.skipTest("matplotlib not installed")
        import generate
        with tempfile.TemporaryDirectory() as out:
            import contextlib
            import io
            with contextlib.redirect_stdout(io.StringIO()):
                generate.main(["generate.py", out])
            made = sorted(os.listdir(out))
            self.assertEqual(made, sorted(ALL_FILES + ["click.wav"]))
            for name in made:
                with open(os.path.join(out, name), "rb") as a, \
                        open(os.path.join(RESOURCES, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(),
                                     f"{name} differs: run tools/pictures/generate.py")


if __name__ == "__main__":
    unittest.main()
