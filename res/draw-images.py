#!/usr/bin/env python3
"""Draws the program's icons and the About window's picture into this folder.

Run by hand after changing a drawing; the build only reads the files it writes:
  MainIcon.png                the application icon, 32 x 32 in 16 colours (4 bits per pixel)
  MainIcon.ico                the Windows program's icon: 16, 24, 32, 48 and 256 pixels, each in
                              32-bit colour with alpha (the 32 one is MainIcon.png's pixels)
  MainIcon<N>.png             the same design in full colour at the desktop's other sizes,
                              N = 16, 22, 24, 48, 64, 128 and 256 (32 is MainIcon.png)
  zarvel.svg                  the same design drawn as shapes, for the desktop's scalable size
  AboutIcon.png               the About window's icon, 32 x 32 in 16 colours
  Photo.png                   the About window's picture, 120 x 140 in 24-bit colour

Only the standard library is used, and nothing depends on the clock, so a second run writes
the same bytes.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of the classic Windows palette, in its order.
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


# --- Files ------------------------------------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(width, height, color_type, bit_depth, rows, extra_chunks=b""):
    """rows: one bytes object per row, already packed; each gets filter type 0."""
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type,
                                             0, 0, 0))
            + extra_chunks
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


def write_png(path, width, height, color_type, bit_depth, rows, extra_chunks=b""):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, color_type, bit_depth, rows, extra_chunks))


def pack4(indices):
    return bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))


def write_indexed_png(path, pixels):
    """pixels: rows of palette indices into PALETTE16, None where the icon is transparent."""
    height, width = len(pixels), len(pixels[0])
    used = {p for row in pixels for p in row}
    transparent = None
    if None in used:
        # a palette entry the picture does not use stands for "transparent"
        transparent = next(i for i in range(16) if i not in used)
    plte = png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE16))
    trns = b""
    if transparent is not None:
        trns = png_chunk(b"tRNS", bytes(0 if i == transparent else 255 for i in range(16)))
    rows = [pack4([transparent if p is None else p for p in row]) for row in pixels]
    write_png(path, width, height, 3, 4, rows, plte + trns)


def write_rgb_png(path, image):
    height, width = len(image), len(image[0])
    rows = [bytes(v for px in row for v in px) for row in image]
    write_png(path, width, height, 2, 8, rows)


def ico_image(pixels):
    """pixels: rows of (r, g, b, a). Up to 48 pixels a 32-bit bitmap with its AND mask (set =
    transparent), for every version of Windows; 256 a PNG, as Windows takes the large size."""
    height, width = len(pixels), len(pixels[0])
    if width >= 256:
        rows = [bytes(v for px in row for v in px) for row in pixels]
        return png_bytes(width, height, 6, 8, rows)
    xor = b"".join(bytes(v for r, g, b, a in row for v in (b, g, r, a)) for row in reversed(pixels))
    stride = (width + 31) // 32 * 4
    mask_rows = []
    for row in reversed(pixels):
        bits = 0
        for px in row:
            bits = (bits << 1) | (1 if px[3] == 0 else 0)
        mask_rows.append((bits << (stride * 8 - width)).to_bytes(stride, "big"))
    mask = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    return header + xor + mask


def write_ico(path, images):
    """images: one picture (rows of (r, g, b, a)) a size, smallest first."""
    data = [ico_image(pixels) for pixels in images]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, image in zip(images, data):
        size = len(pixels)
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(directory + b"".join(data))


# --- Drawing ----------------------------------------------------------------------------------
# A picture is a list of shapes in a coordinate system of its own; it is rendered either by
# sampling pixel centres into palette indices (crisp 16-colour icons) or by supersampling into
# full colour.

def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def inside_ellipse(x, y, cx, cy, rx, ry):
    dx, dy = (x - cx) / rx, (y - cy) / ry
    return dx * dx + dy * dy < 1.0


class Canvas:
    """Full-colour canvas that samples every shape at sub-pixel points."""

    def __init__(self, width, height, scale, background=(0, 0, 0)):
        self.width, self.height, self.scale = width, height, scale
        self.px = [[background] * (width * scale) for _ in range(height * scale)]

    def _span(self, x0, y0, x1, y1):
        s = self.scale
        return (max(0, int(math.floor(x0 * s))), max(0, int(math.floor(y0 * s))),
                min(self.width * s, int(math.ceil(x1 * s)) + 1),
                min(self.height * s, int(math.ceil(y1 * s)) + 1))

    def fill(self, test, bbox, colour):
        """colour: an (r, g, b) tuple, or a function of (x, y) in picture units."""
        s = self.scale
        sx0, sy0, sx1, sy1 = self._span(*bbox)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / s
            row = self.px[sy]
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / s
                if test(x, y):
                    row[sx] = colour(x, y) if callable(colour) else colour

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: inside_polygon(x, y, points), (min(xs), min(ys), max(xs), max(ys)),
                  colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: inside_ellipse(x, y, cx, cy, rx, ry),
                  (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour)

    def image(self):
        s = self.scale
        n = s * s
        out = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                r = g = b = 0
                for sy in range(y * s, y * s + s):
                    for sx in range(x * s, x * s + s):
                        pr, pg, pb = self.px[sy][sx]
                        r, g, b = r + pr, g + pg, b + pb
                row.append((round(r / n), round(g / n), round(b / n)))
            out.append(row)
        return out


class ScaledCanvas(Canvas):
    """A square canvas of size pixels whose picture units are size/units pixels each."""

    def __init__(self, size, units, scale):
        super().__init__(size, size, scale)
        self.k = size / units

    def fill(self, test, bbox, colour):
        k = self.k
        x0, y0, x1, y1 = bbox
        super().fill(lambda x, y: test(x / k, y / k), (x0 * k, y0 * k, x1 * k, y1 * k),
                     (lambda x, y: colour(x / k, y / k)) if callable(colour) else colour)


class IndexedCanvas:
    """16-colour canvas: one sample at each pixel centre, no blending."""

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.px = [[background] * width for _ in range(height)]

    def fill(self, test, bbox, index):
        x0, y0, x1, y1 = bbox
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)) + 1)):
                if test(x + 0.5, y + 0.5):
                    self.px[y][x] = index

    def polygon(self, points, index):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: inside_polygon(x, y, points), (min(xs), min(ys), max(xs), max(ys)),
                  index)

    def ellipse(self, cx, cy, rx, ry, index):
        self.fill(lambda x, y: inside_ellipse(x, y, cx, cy, rx, ry),
                  (cx - rx, cy - ry, cx + rx, cy + ry), index)

    def rect(self, x0, y0, x1, y1, index):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), index)


class SvgCanvas:
    """The shapes themselves, in picture units, as an SVG drawing of width x height units."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.shapes = []

    @staticmethod
    def _fill(colour):
        return "#%02x%02x%02x" % colour

    def polygon(self, points, colour):
        self.shapes.append('<polygon points="%s" fill="%s"/>' % (
            " ".join("%g,%g" % p for p in points), self._fill(colour)))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shapes.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (
            cx, cy, rx, ry, self._fill(colour)))

    def rect(self, x0, y0, x1, y1, colour):
        self.shapes.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (
            x0, y0, x1 - x0, y1 - y0, self._fill(colour)))

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.width, self.height, self.width, self.height)
                + "".join("  %s\n" % shape for shape in self.shapes) + "</svg>\n")


def colour_of(index):
    return PALETTE16[index]


# --- The application icon: a corner of the board with a black king behind a white man ----------

def draw_main_icon(c, col):
    """c: a canvas whose picture units are 1/32 of its side; col maps a palette index to what
    the canvas paints with."""
    for r in range(4):
        for k in range(4):
            c.rect(k * 8, r * 8, k * 8 + 8, r * 8 + 8, col(WHITE if (r + k) % 2 == 0 else GRAY))
    c.rect(0, 0, 32, 1, col(BLACK))
    c.rect(0, 31, 32, 32, col(BLACK))
    c.rect(0, 0, 1, 32, col(BLACK))
    c.rect(31, 0, 32, 32, col(BLACK))
    draw_piece(c, col, 11.5, 11.0, 8.5, body=BLACK, groove=GRAY, crown=True)
    draw_piece(c, col, 20.5, 21.0, 8.5, body=WHITE, groove=SILVER, crown=False)


def draw_piece(c, col, cx, cy, r, body, groove, crown):
    c.ellipse(cx, cy, r, r, col(BLACK))
    c.ellipse(cx, cy, r - 1.2, r - 1.2, col(body))
    c.ellipse(cx, cy, r - 2.4, r - 2.4, col(groove))
    c.ellipse(cx, cy, r - 3.6, r - 3.6, col(body))
    if crown:
        # three points and a band, yellow on the king
        c.polygon([(cx - 4, cy + 2), (cx - 4, cy - 3), (cx - 2, cy - 0.5), (cx, cy - 4),
                   (cx + 2, cy - 0.5), (cx + 4, cy - 3), (cx + 4, cy + 2)], col(YELLOW))


# --- The About window's icon: an information sign on a draughts piece -------------------------

def draw_about_icon(c, col):
    c.ellipse(16, 16, 15.5, 15.5, col(NAVY))
    c.ellipse(16, 16, 14.2, 14.2, col(BLUE))
    c.ellipse(16, 16, 11.0, 11.0, col(NAVY))
    c.ellipse(16, 16, 10.0, 10.0, col(BLUE))
    c.ellipse(16, 9.5, 2.4, 2.4, col(WHITE))
    c.polygon([(12.5, 13), (18, 13), (18, 22), (20, 22), (20, 24.5), (12, 24.5), (12, 22),
               (14, 22), (14, 15.5), (12.5, 15.5)], col(WHITE))


# --- The picture: a still life of a board with pieces on a table -------------------------------

def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def homography(src, dst):
    """The projective map taking the four points src onto dst (solved as an 8 x 8 system)."""
    a, bvec = [], []
    for (x, y), (u, v) in zip(src, dst):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        bvec.append(u)
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        bvec.append(v)
    n = 8
    m = [row[:] + [bvec[i]] for i, row in enumerate(a)]
    for i in range(n):
        p = max(range(i, n), key=lambda r: abs(m[r][i]))
        m[i], m[p] = m[p], m[i]
        for r in range(n):
            if r != i:
                f = m[r][i] / m[i][i]
                m[r] = [m[r][k] - f * m[i][k] for k in range(n + 1)]
    h = [m[i][n] / m[i][i] for i in range(n)] + [1.0]

    def apply(x, y):
        w = h[6] * x + h[7] * y + h[8]
        return ((h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w)
    return apply


def draw_photo(c):
    wall_top, wall_bottom = (92, 70, 58), (168, 140, 110)

    def wall(x, y):
        # lit from the upper right, darker towards the corners
        d = math.hypot((x - 92) / 90, (y - 10) / 70)
        return lerp(lerp(wall_bottom, wall_top, min(1, y / 58 * 0.2 + d)), (214, 192, 156),
                    max(0, 0.5 - d) * 0.8)
    c.rect(0, 0, 120, 58, wall)
    wood_far, wood_near = (120, 72, 40), (78, 42, 22)

    def wood(x, y):
        t = (y - 58) / 82
        base = lerp(wood_far, wood_near, t)
        grain = 10 * math.sin(x * 0.21 + 3 * math.sin(y * 0.09)) + 6 * math.sin(x * 0.05 + y * 0.3)
        return tuple(max(0, min(255, round(v + grain * (0.6 if i == 0 else 0.4))))
                     for i, v in enumerate(base))
    c.rect(0, 58, 120, 140, wood)
    c.rect(0, 57, 120, 59, (60, 34, 18))

    corners = [(24, 66), (96, 66), (116, 126), (4, 126)]
    board = homography([(0, 0), (8, 0), (8, 8), (0, 8)], corners)
    frame = homography([(0, 0), (8, 0), (8, 8), (0, 8)],
                       [(21, 63), (99, 63), (119.5, 130), (0.5, 130)])
    # the board's edge seen in front, then its frame, then the cells
    c.polygon([frame(0, 8), frame(8, 8), (119.5, 134), (0.5, 134)], (70, 38, 20))
    c.polygon([frame(0, 0), frame(8, 0), frame(8, 8), frame(0, 8)], (110, 62, 30))
    dark, light = (64, 36, 22), (232, 210, 170)
    for row in range(8):
        for col in range(8):
            quad = [board(col, row), board(col + 1, row), board(col + 1, row + 1),
                    board(col, row + 1)]
            c.polygon(quad, dark if (row + col) % 2 else light)

    def piece(col, row, white, king=False):
        cx, cy = board(col + 0.5, row + 0.5)
        left, _ = board(col + 0.12, row + 0.5)
        right, _ = board(col + 0.88, row + 0.5)
        rx = (right - left) / 2
        ry = rx * 0.5
        h = rx * 0.45
        body, side, shadow = (((244, 236, 214), (196, 180, 150), (150, 136, 110)) if white
                              else ((46, 40, 38), (22, 18, 18), (10, 8, 8)))
        levels = 2 if king else 1
        c.ellipse(cx + rx * 0.25, cy + ry * 0.35, rx * 1.05, ry * 1.1, (40, 24, 14))
        for level in range(levels):
            base = cy - level * h
            c.rect(cx - rx, base - h, cx + rx, base, side)
            c.ellipse(cx, base, rx, ry, side)
            c.ellipse(cx, base - h, rx, ry, body)
            c.ellipse(cx, base - h, rx * 0.66, ry * 0.66, shadow)
            c.ellipse(cx, base - h, rx * 0.58, ry * 0.58, body)
        # a highlight where the window's light meets the top
        c.ellipse(cx - rx * 0.35, cy - levels * h - ry * 0.3, rx * 0.22, ry * 0.22,
                  (255, 255, 255) if white else (120, 110, 104))

    # far rows first, so nearer pieces cover them; all on the light cells, as the game plays
    for col, row, white, king in [(2, 0, False, False), (6, 0, False, False),
                                  (1, 1, False, False), (5, 1, False, True),
                                  (4, 2, False, False), (1, 3, True, False),
                                  (5, 3, False, False), (4, 4, True, False),
                                  (3, 5, True, False), (7, 5, True, False),
                                  (0, 6, True, True), (1, 7, True, False),
                                  (5, 7, True, False)]:
        piece(col, row, white, king)


# --- Main -------------------------------------------------------------------------------------

# The icon theme's sizes beside 32, which the 16-colour MainIcon.png serves as it stands.
DESKTOP_ICON_SIZES = [16, 22, 24, 48, 64, 128, 256]
# The Windows program's icon takes these of them, and 32.
ICO_SIZES = [16, 24, 48, 256]


def indexed(draw):
    c = IndexedCanvas(32, 32)
    draw(c, lambda i: i)
    return c.px


def main():
    main_icon = indexed(draw_main_icon)
    write_indexed_png(os.path.join(HERE, "MainIcon.png"), main_icon)
    ico_images = {32: [[(0, 0, 0, 0) if p is None else PALETTE16[p] + (255,) for p in row]
                       for row in main_icon]}

    about_icon = indexed(draw_about_icon)
    write_indexed_png(os.path.join(HERE, "AboutIcon.png"), about_icon)

    for size in DESKTOP_ICON_SIZES:
        # small sizes take more samples per pixel, so the thin rings still blend evenly
        icon = ScaledCanvas(size, 32, max(4, 128 // size))
        draw_main_icon(icon, colour_of)
        write_rgb_png(os.path.join(HERE, "MainIcon%d.png" % size), icon.image())
        if size in ICO_SIZES:
            ico_images[size] = [[px + (255,) for px in row] for row in icon.image()]
    write_ico(os.path.join(HERE, "MainIcon.ico"), [ico_images[size] for size in sorted(ico_images)])

    svg = SvgCanvas(32, 32)
    draw_main_icon(svg, colour_of)
    with open(os.path.join(HERE, "zarvel.svg"), "w", encoding="utf-8") as f:
        f.write(svg.text())

    photo = Canvas(120, 140, 4)
    draw_photo(photo)
    write_rgb_png(os.path.join(HERE, "Photo.png"), photo.image())



if __name__ == "__main__":
    main()
