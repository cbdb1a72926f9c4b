#!/usr/bin/env python3
"""Draws the program's 22 bundle pictures and its click sound.

    python3 tools/pictures/generate.py [output folder]

The output folder defaults to app/resources/ of this checkout. Every picture
is drawn at exactly the pixel size of the canvas or window that shows it and
written as an opaque RGB PNG by our own writer, so the files come out the same
byte for byte on every run. Each picture is drawn a second time at twice the
pixel size, for screens of pixel ratio 2, under its name with "@2x" before the
last dot ("bayesgraphic@2x.png", "student-t-table@2x.png_1"): the same layout
and font sizes, rendered with twice the pixels. Needs matplotlib (Debian's python3-matplotlib) and
numpy; the table numbers come from stattables.py.
"""

import math
import os
import struct
import sys
import wave
import zlib

try:
    import matplotlib
    import numpy  # noqa: F401
except ImportError:
    sys.exit("generate.py needs matplotlib and numpy (Debian: apt install python3-matplotlib)")
matplotlib.use("Agg")
from matplotlib.backends.backend_agg import FigureCanvasAgg  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402
from matplotlib.lines import Line2D  # noqa: E402
from matplotlib.patches import Polygon, Rectangle  # noqa: E402
import numpy as np  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stattables  # noqa: E402

DPI = 100.0                       # 1 pt = DPI / 72 px
INK = "#1b1b1b"                   # text: near black, never pure white
SOFT_INK = "#44536a"              # captions and headings
RULE = "#8a8f98"                  # table rules
CARD_EDGE = "#c6c6c6"             # frame of the formula cards
BAND = "#eef3fe"                  # shaded table rows, as the program's lists
WHITE = "#ffffff"                 # background; the colour a transparency flag keys out

matplotlib.rcParams.update({
    "font.family": "DejaVu Sans",
    "mathtext.fontset": "dejavuserif",
    "text.color": INK,
    "svg.hashsalt": "quorvane",
})


def px(points_px):
    """Font size in points for a size in pixels."""
    return points_px * 72.0 / DPI


# ---------------------------------------------------------------- PNG output

def png_bytes(rgb):
    """8-bit RGB PNG of an (h, w, 3) uint8 array; no ancillary chunks."""
    h, w, _ = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def sharper_name(name):
    """The file name of a picture's double-resolution rendering: "@2x" before
    the last dot, as Qt names its high-resolution images."""
    dot = name.rfind(".")
    return name[:dot] + "@2x" + name[dot:]


class Sheet:
    """A figure of exactly w x h pixels with helpers that place things in
    pixel coordinates measured from the top-left corner. With scale 2 the
    figure has twice the pixels in each direction; coordinates, sizes and
    measurements stay in the pixels of scale 1."""

    def __init__(self, w, h, background=WHITE, scale=1):
        self.w, self.h, self.scale = w, h, scale
        # A hair over the size: the figure's pixel size is the product rounded down.
        self.fig = Figure(figsize=((w + 0.01) / DPI, (h + 0.01) / DPI), dpi=DPI * scale,
                          facecolor=background)
        self.canvas = FigureCanvasAgg(self.fig)
        self.renderer = self.canvas.get_renderer()
        self.frame_colour = None

    def _xy(self, x, y):
        return x / self.w, 1.0 - y / self.h

    def text(self, x, y, s, size_px, ha="left", va="baseline", **kw):
        fx, fy = self._xy(x, y)
        return self.fig.text(fx, fy, s, fontsize=px(size_px), ha=ha, va=va, **kw)

    def extent(self, artist):
        """(width, height) in pixels of a drawn artist."""
        box = artist.get_window_extent(self.renderer)
        return box.width / self.scale, box.height / self.scale

    def hline(self, x0, x1, y, color=RULE, width_px=1.0):
        # Whole-pixel rules sit on pixel centres so they stay one pixel sharp.
        yc = math.floor(y) + 0.5 * width_px
        self.fig.add_artist(Line2D([x0 / self.w, x1 / self.w], [1 - yc / self.h] * 2,
                                   color=color, linewidth=px(width_px), antialiased=False))

    def vline(self, x, y0, y1, color=RULE, width_px=1.0):
        xc = math.floor(x) + 0.5 * width_px
        self.fig.add_artist(Line2D([xc / self.w] * 2, [1 - y0 / self.h, 1 - y1 / self.h],
                                   color=color, linewidth=px(width_px), antialiased=False))

    def rect(self, x, y, w, h, face, edge=None, width_px=1.0, zorder=0):
        self.fig.add_artist(Rectangle((x / self.w, 1 - (y + h) / self.h), w / self.w, h / self.h,
                                      facecolor=face, edgecolor=edge or "none",
                                      linewidth=px(width_px) if edge else 0,
                                      antialiased=False, zorder=zorder))

    def frame(self, color=CARD_EDGE):
        """A one-pixel frame along the very edge of the picture, set on the
        finished pixels so that it is exactly one pixel (at scale 2, two) wide."""
        self.frame_colour = color

    def rgb(self):
        self.canvas.draw()
        rgba = np.asarray(self.canvas.buffer_rgba())
        s = self.scale
        assert rgba.shape == (self.h * s, self.w * s, 4), rgba.shape
        rgb = np.array(rgba[:, :, :3])
        if self.frame_colour:
            edge = [int(self.frame_colour[i:i + 2], 16) for i in (1, 3, 5)]
            rgb[:s, :] = rgb[-s:, :] = rgb[:, :s] = rgb[:, -s:] = edge
        return rgb

    def save(self, path):
        with open(path, "wb") as f:
            f.write(png_bytes(self.rgb()))


# ----------------------------------------------------------- formula cards

def fit_lines(sheet, lines, box, max_px, min_px=8.0, gap=0.45, size=None):
    """Draws lines of mathtext centred in box = (x, y, w, h), one under the
    other, at the largest size up to max_px at which all of them fit, or at
    `size` when given (the size found for the picture at scale 1, so that both
    renderings agree). Each line is (text, relative size); returns the size."""
    bx, by, bw, bh = box

    def place(size):
        artists = [sheet.text(0, 0, s, size * rel, ha="center", va="center") for s, rel in lines]
        sizes = [sheet.extent(a) for a in artists]
        total_h = sum(h for _, h in sizes) + gap * size * (len(lines) - 1)
        return artists, sizes, total_h

    if size is None:
        size = max_px
        while True:
            artists, sizes, total_h = place(size)
            if (max(w for w, _ in sizes) <= bw and total_h <= bh) or size <= min_px:
                break
            for a in artists:
                a.remove()
            size -= 0.5
        if size <= min_px and (max(w for w, _ in sizes) > bw or total_h > bh):
            raise ValueError(f"{lines!r} does not fit {box}")
    else:
        artists, sizes, total_h = place(size)
    y = by + (bh - total_h) / 2.0
    for a, (_, h) in zip(artists, sizes):
        a.set_position(sheet._xy(bx + bw / 2.0, y + h / 2.0))
        y += h + gap * size
    return size


def formula_card(path, w, h, lines, scale=1, size=None, max_px=22.0, margin=8):
    sheet = Sheet(w, h, scale=scale)
    sheet.frame()
    size = fit_lines(sheet, lines, (margin, margin, w - 2 * margin, h - 2 * margin), max_px,
                     size=size)
    sheet.save(path)
    return size


P_EQ = r"$P(X = k) = "
FORMULAS = {
    # name: (width, height, [(mathtext, relative size)])
    "permutationsgraphic": (154, 118, [
        (r"$_{n}P_{k} = \dfrac{n!}{(n-k)!}$", 1.0)]),
    "combinationsgraphic": (154, 118, [
        (r"$_{n}C_{k} = \dfrac{n!}{k!\,(n-k)!}$", 1.0)]),
    "specialpermutationsgraphic": (154, 118, [
        (r"$\dfrac{n!}{n_1!\;n_2!\,\cdots\,n_r!}$", 1.0),
        (r"$n = n_1 + n_2 + \cdots + n_r$", 0.62)]),
    "binomialgraphic": (239, 115, [
        (r"$P(X = k)\;=$", 0.85),
        (r"$\genfrac{(}{)}{0}{0}{n}{k}\,p^{\,k}\,(1-p)^{\,n-k}$", 1.0)]),
    "binomialapproxgraphic": (239, 115, [
        (P_EQ + r"\dfrac{e^{-\lambda}\,\lambda^{k}}{k!}$", 1.0),
        (r"$\lambda = n\,p$", 0.75)]),
    "hypergeometricgraphic": (239, 115, [
        (P_EQ + r"\dfrac{\genfrac{(}{)}{0}{0}{r}{k}\genfrac{(}{)}{0}{0}{w}{n-k}}"
         r"{\genfrac{(}{)}{0}{0}{N}{n}}$", 1.0),
        (r"$N = r + w$", 0.7)]),
    "geometricgraphic": (239, 115, [
        (P_EQ + r"(1-p)^{\,k-1}\,p$", 1.0)]),
    "negativebinomialgraphic": (239, 115, [
        (r"$P(X = k)\;=$", 0.85),
        (r"$\genfrac{(}{)}{0}{0}{k-1}{r-1}\,p^{\,r}\,(1-p)^{\,k-r}$", 1.0)]),
    "probrelationgraphic": (366, 59, [
        (r"$P(A \cup B) = P(A) + P(B) - P(A \cap B)$", 1.0)]),
    "congraphic": (373, 59, [
        (r"$P(B) = {\sum}_{i=1}^{4}\,P(B\,|\,A_i)\;P(A_i)$", 1.0)]),
    "bayesgraphic": (321, 129, [
        (r"$P(A_j\,|\,B) = \dfrac{P(B\,|\,A_j)\;P(A_j)}"
         r"{\sum_{i=1}^{4}\,P(B\,|\,A_i)\;P(A_i)}$", 1.0)]),
    "margingraphic": (179, 102, [
        (r"$d = \dfrac{z_{\alpha/2}}{2\sqrt{n}}$", 1.0)]),
    "confidenceintervalgraphic": (377, 107, [
        (r"$\left(\bar{y} - z_{\alpha/2}\,\dfrac{\sigma}{\sqrt{n}}\;,\;\;"
         r"\bar{y} + z_{\alpha/2}\,\dfrac{\sigma}{\sqrt{n}}\right)$", 1.0)]),
    "confidenceintervalpgraphic": (377, 107, [
        (r"$\left(\hat{p} - z_{\alpha/2}\sqrt{\dfrac{\hat{p}\,(1-\hat{p})}{n}}\;,\;\;"
         r"\hat{p} + z_{\alpha/2}\sqrt{\dfrac{\hat{p}\,(1-\hat{p})}{n}}\right)$", 1.0),
        (r"$\hat{p} = k\,/\,n$", 0.8)]),
    "zscoregraphic": (158, 116, [
        (r"$z = \dfrac{\bar{y} - \mu_o}{\sigma\,/\sqrt{n}}$", 1.0)]),
    "zscorepercentgraphic": (158, 116, [
        (r"$z = \dfrac{k - n\,p_o}{\sqrt{n\,p_o\,(1 - p_o)}}$", 1.0)]),
}


# ------------------------------------------------------------------ tables

def bell_icon(sheet, x, y, w, h, shade_to):
    """A small standard normal curve over [-3.5, 3.5] with the area left of
    shade_to filled: the area the table gives."""
    zs = np.linspace(-3.5, 3.5, 141)
    dens = np.exp(-zs * zs / 2.0)
    def to_fig(z, d):
        return ((x + (z + 3.5) / 7.0 * w) / sheet.w, 1.0 - (y + h - d * (h - 2)) / sheet.h)
    under = zs <= shade_to
    pts = [to_fig(z, d) for z, d in zip(zs[under], dens[under])]
    pts += [to_fig(shade_to, math.exp(-shade_to * shade_to / 2.0)), to_fig(shade_to, 0), to_fig(-3.5, 0)]
    sheet.fig.add_artist(Polygon(pts, closed=True, facecolor="#9db7e8", edgecolor="none"))
    cx, cy = zip(*[to_fig(z, d) for z, d in zip(zs, dens)])
    sheet.fig.add_artist(Line2D(cx, cy, color=SOFT_INK, linewidth=px(1.2)))
    bx, by = zip(to_fig(-3.5, 0), to_fig(3.5, 0))
    sheet.fig.add_artist(Line2D(bx, by, color=SOFT_INK, linewidth=px(1.0)))


def draw_grid(sheet, x0, y0, widths, header, body, row_h, font_px, header_h, label_align="center"):
    """A table: header rows (bold) over body rows (first cell bold), alternate
    body rows banded. Numbers are right-aligned on a common edge so their
    decimal points line up, with the widest of a column centred under its heading."""
    right = x0 + sum(widths)
    edges = [x0]
    for wdt in widths:
        edges.append(edges[-1] + wdt)
    centres = [(edges[c] + edges[c + 1]) / 2.0 for c in range(len(widths))]
    y = y0
    for cells in header:
        for c, cell in enumerate(cells):
            if c == 0 and label_align == "right":
                sheet.text(edges[1] - 8, y + header_h / 2.0, cell, font_px, ha="right",
                           va="center_baseline", fontweight="bold", color=SOFT_INK)
            else:
                sheet.text(centres[c], y + header_h / 2.0, cell, font_px, ha="center",
                           va="center_baseline", fontweight="bold", color=SOFT_INK)
        y += header_h
    sheet.hline(x0, right, y, INK)
    top_of_body = y
    columns = [[] for _ in widths]
    for r, cells in enumerate(body):
        if r % 2 == 1:
            sheet.rect(x0, y + 1, right - x0, row_h, BAND)
        mid = y + 1 + row_h / 2.0
        sheet.text(centres[0], mid, cells[0], font_px, ha="center", va="center_baseline",
                   fontweight="bold")
        for c, cell in enumerate(cells[1:], start=1):
            columns[c].append((sheet.text(0, mid, cell, font_px, ha="right",
                                          va="center_baseline"), mid))
        y += row_h
    for c in range(1, len(widths)):
        widest = max(sheet.extent(a)[0] for a, _ in columns[c])
        for a, mid in columns[c]:
            a.set_position(sheet._xy(centres[c] + widest / 2.0, mid))
    bottom = y + 1
    sheet.hline(x0, right, bottom, INK)
    sheet.hline(x0, right, y0 - 1, INK)
    sheet.vline(edges[1], y0, bottom, RULE)
    return top_of_body, bottom


def title_line(sheet, x, y, title, rest, size_px):
    """A bold title followed by a plain (mathtext) remark on the same baseline."""
    t = sheet.text(x, y, title, size_px, fontweight="bold", color=SOFT_INK)
    sheet.text(x + sheet.extent(t)[0] + 12, y, rest, size_px - 1)


# The normal table window shows only the left 723 pixels of its 743-pixel canvases.
NORMAL_VISIBLE_WIDTH = 723
NORMAL_SIZES = {"tablenegative": (743, 545), "tablepositive": (743, 528)}


def normal_page(path, negative, scale=1):
    w, h = NORMAL_SIZES["tablenegative" if negative else "tablepositive"]
    sheet = Sheet(w, h, scale=scale)
    left, usable = 10, NORMAL_VISIBLE_WIDTH - 20
    side = "negative" if negative else "positive"
    title_line(sheet, left, 21, "Standard Normal Distribution",
               r"$\Phi(z) = P\,(Z \leq z)$" + f",  {side} z", 15)
    bell_icon(sheet, left + usable - 84, 4, 84, 26, -1.0 if negative else 1.0)
    widths = [53] + [(usable - 53) / 10.0] * 10
    header = [["z"] + [f".0{c}" for c in range(10)]]
    body = [[label] + values for label, values in stattables.normal_table(negative)]
    draw_grid(sheet, left, 39, widths, header, body, row_h=13.3, font_px=11.2, header_h=17)
    sheet.save(path)


T_SIZE = (936, 563)


def t_page(path, scale=1):
    w, h = T_SIZE
    sheet = Sheet(w, h, scale=scale)
    left = 12
    title_line(sheet, left, 20, "Student's t Distribution",
               r"critical values $t$ with $P\,(T > t) = \alpha$ in one tail", 15)
    bell_icon(sheet, w - left - 84, 3, 84, 24, 1.0)
    levels = stattables.T_ONE_SIDED
    header = [["one tail  \u03b1"] + [stattables.level_text(a) for a in levels],
              ["two tails  \u03b1"] + [stattables.level_text(2 * a) for a in levels],
              ["confidence"] + [f"{100 * (1 - 2 * a):g}%" for a in levels]]
    widths = [112] + [(w - 2 * left - 112) / len(levels)] * len(levels)
    body = [[label] + values for label, values in stattables.t_table()]
    body_top, _ = draw_grid(sheet, left, 34, widths, header, body, row_h=13.55, font_px=11.2,
                            header_h=16, label_align="right")
    sheet.text(left + 8, body_top - 8, "df", 11.2, va="center_baseline", fontweight="bold",
               color=SOFT_INK)
    sheet.save(path)


# --------------------------------------------------- explanation pictures

def expected_picture(path, scale=1, size=None):
    sheet = Sheet(421, 248, scale=scale)
    sheet.frame()
    size = fit_lines(sheet, [
        (r"$E(X) = \sum_{i}\,x_i\;p_i$", 1.0),
        (r"$E(X^2) = \sum_{i}\,x_i^{\,2}\;p_i$", 1.0),
        (r"$\sigma^2 = E(X^2) - \left[E(X)\right]^2$", 1.0),
        (r"$\sigma = \sqrt{E(X^2) - \left[E(X)\right]^2}$", 1.0),
    ], (10, 10, 401, 228), 22, gap=0.55, size=size)
    sheet.save(path)
    return size


def data_analysis_picture(path, scale=1, size=None):
    sheet = Sheet(364, 303, scale=scale)
    sheet.text(182, 22, "Data Analysis Equations", 15, ha="center", fontweight="bold",
               color=SOFT_INK)
    sheet.hline(30, 334, 32, CARD_EDGE)
    size = fit_lines(sheet, [
        (r"$\bar{X} = \dfrac{\sum\,X_i}{n}$", 1.0),
        (r"$s^2 = \dfrac{\sum\,(X_i - \bar{X})^2}{n - 1}\qquad s = \sqrt{s^2}$", 1.0),
        (r"$S_x = \sqrt{\dfrac{\sum\,X_i^{\,2}}{n - 1} - \dfrac{(\sum\,X_i)^2}{n\,(n - 1)}}$", 1.0),
        (r"$\%\,\mathrm{Error} = \dfrac{X_i - c}{c}\cdot 100"
         r"\qquad \%\,\mathrm{Efficiency} = \dfrac{X_i}{c}\cdot 100$", 0.8),
    ], (10, 40, 344, 255), 20, gap=0.5, size=size)
    sheet.save(path)
    return size


# -------------------------------------------------------------- About box

ABOUT_SIZE = (645, 439)
ABOUT_PLAIN_TOP = 222       # from here down the text field and buttons sit on plain grey
ABOUT_PLAIN = "#ececec"


def about_picture(path, scale=1):
    w, h = ABOUT_SIZE
    sheet = Sheet(w, h, background=ABOUT_PLAIN, scale=scale)
    # Header: a vertical blue gradient.
    top, bottom = np.array([0x1d, 0x3a, 0x72]) / 255.0, np.array([0x3d, 0x6c, 0xb8]) / 255.0
    grad = np.linspace(0, 1, ABOUT_PLAIN_TOP)[:, None, None] * (bottom - top) + top
    ax = sheet.fig.add_axes([0, 1 - ABOUT_PLAIN_TOP / h, 1, ABOUT_PLAIN_TOP / h])
    ax.set_axis_off()
    ax.imshow(np.repeat(grad, 4, axis=1), aspect="auto", interpolation="bilinear",
              extent=(0, 1, 0, 1))
    ax.set_xlim(0, 1)
    ax.set_ylim(0, 1)
    # A histogram under its normal curve, on the right.
    x0, x1, base, peak = 360, 620, 196, 40
    zs = np.linspace(-3.2, 3.2, 161)
    fx = lambda z: (x0 + (z + 3.2) / 6.4 * (x1 - x0)) / w
    fy = lambda yy: 1 - yy / h
    for k in range(-6, 6):
        z0, z1 = k * 0.5, (k + 1) * 0.5
        mass = stattables.phi(z1) - stattables.phi(z0)
        height = mass / 0.5 / (1 / math.sqrt(2 * math.pi)) * (base - peak)
        sheet.fig.add_artist(Rectangle((fx(z0) + 1.5 / w, fy(base)), fx(z1) - fx(z0) - 3 / w,
                                       height / h, facecolor="#ffffff", alpha=0.18,
                                       edgecolor="none"))
    cy = [fy(base - math.exp(-z * z / 2) * (base - peak)) for z in zs]
    sheet.fig.add_artist(Line2D([fx(z) for z in zs], cy, color="#ffffff", linewidth=px(2.4)))
    sheet.fig.add_artist(Line2D([fx(-3.2), fx(3.2)], [fy(base)] * 2, color="#ffffff",
                                alpha=0.7, linewidth=px(1.2)))
    sheet.text(40, 124, "Quorvane", 58, fontweight="bold", color="#ffffff")
    sheet.text(44, 162, "A tool to do Statistics.", 20, color="#dce6f7")
    sheet.hline(0, w, ABOUT_PLAIN_TOP, "#b9c3d3")
    sheet.save(path)


# ------------------------------------------------------------------ sound

CLICK_RATE = 44100


def click_samples():
    """About 25 ms: a damped 2.8 kHz ring with a soft 0.3 ms attack, peak
    about a quarter of full scale."""
    n = int(CLICK_RATE * 0.025)
    out = []
    for i in range(n):
        t = i / CLICK_RATE
        attack = min(1.0, t / 0.0003)
        tail = min(1.0, (n - 1 - i) / (CLICK_RATE * 0.002))      # ends on silence
        v = 0.26 * attack * tail * math.exp(-t / 0.0035) * math.sin(2 * math.pi * 2800.0 * t)
        out.append(int(round(v * 32767)))
    return out


def write_click(path):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(CLICK_RATE)
        f.writeframes(struct.pack(f"<{len(click_samples())}h", *click_samples()))


def pictures():
    """(file name, drawing function) of every picture. A function draws the
    picture into a file at a scale; one that fits formulas to their box takes
    and returns the font size, so its double-resolution rendering reuses the
    size found at scale 1 rather than fitting anew."""
    out = []
    for name, (w, h, lines) in FORMULAS.items():
        out.append((name + ".png",
                    lambda path, scale, size, w=w, h=h, lines=lines:
                    formula_card(path, w, h, lines, scale, size)))
    out += [
        ("tablenegative.png", lambda path, scale, size: normal_page(path, True, scale)),
        ("tablepositive.png", lambda path, scale, size: normal_page(path, False, scale)),
        ("student-t-table.png_1", lambda path, scale, size: t_page(path, scale)),
        ("expectedgraphic.png", expected_picture),
        ("dataanaylsisgraphic.png", data_analysis_picture),
        ("aboutbox.png", lambda path, scale, size: about_picture(path, scale)),
    ]
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "app", "resources")
    os.makedirs(out, exist_ok=True)
    for name, draw in pictures():
        size = draw(os.path.join(out, name), 1, None)
        draw(os.path.join(out, sharper_name(name)), 2, size)
        print(f"{name} and {sharper_name(name)}" + (f", formula at {size:g} px" if size else ""))
    write_click(os.path.join(out, "click.wav"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
