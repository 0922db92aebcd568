#!/usr/bin/env python3
"""Draws the drafting program's pictures and writes its resource script.

    sketra_pictures.py OUTDIR

Writes into OUTDIR: the nine cursors (MYCURSOR, SELCUR1..8) as .cur files,
one two-state picture per tool button (the enabled state left, the greyed
state right) and the About splash as .bmp files, and sketra.rc naming them.
Every picture is drawn here from a few strokes, so that the sources stay
reviewable.
"""
import math
import os
import struct
import sys

# ---- cursors ---------------------------------------------------------------


def cursor_bits(box):
    """32x32 inverting crosshair, hot spot (15, 15); box: side of the centred
    square in pixels, 0 for the open centre of MYCURSOR."""
    inv = [[False] * 32 for _ in range(32)]
    gap = 3 if box == 0 else 0
    for i in range(32):
        if abs(i - 15) > gap:
            inv[15][i] = True
            inv[i][15] = True
    if box:
        n = box // 2
        for i in range(15 - n, 16 + n):
            for j in (15 - n, 15 + n):
                inv[j][i] = True
                inv[i][j] = True
    return inv


def write_cursor(path, inv):
    # Inverting pixels: AND mask 1 and XOR mask 1; everything else is
    # transparent (AND 1, XOR 0).
    rows_xor, rows_and = [], []
    for y in range(31, -1, -1):  # bottom-up
        xor_row = 0
        for x in range(32):
            if inv[y][x]:
                xor_row |= 1 << (31 - x)
        rows_xor.append(struct.pack(">I", xor_row))
        rows_and.append(struct.pack(">I", 0xFFFFFFFF))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(rows_xor) + b"".join(rows_and)
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", 32, 32, 0, 0, 15, 15, len(image), 22)
    with open(path, "wb") as f:
        f.write(out + image)


# ---- raster pictures -----------------------------------------------------------


class Picture:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x1, y1, x2, y2, c):
        n = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, c)

    def arc(self, cx, cy, r, a0, a1, c):
        steps = max(8, int(r * abs(a1 - a0) / 20))
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a), c)

    def rect(self, x1, y1, x2, y2, c):
        for a, b, d, e in ((x1, y1, x2, y1), (x2, y1, x2, y2), (x2, y2, x1, y2), (x1, y2, x1, y1)):
            self.line(a, b, d, e, c)

    def fill(self, x1, y1, x2, y2, c):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.dot(x, y, c)


def write_bmp(path, pic):
    row = (pic.w * 3 + 3) & ~3
    data = b""
    for y in range(pic.h - 1, -1, -1):
        r = b"".join(struct.pack("<BBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16) for c in pic.px[y])
        data += r + b"\0" * (row - pic.w * 3)
    info = struct.pack("<IiiHHIIiiII", 40, pic.w, pic.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + data)


# Strokes of each button picture on a 16x16 grid: ("l", x1, y1, x2, y2),
# ("c", cx, cy, r), ("a", cx, cy, r, from, to), ("r", x1, y1, x2, y2),
# ("f", x1, y1, x2, y2) filled.
GLYPHS = {
    "BTN_OPEN": [("r", 1, 5, 12, 14), ("l", 1, 5, 4, 2), ("l", 4, 2, 8, 2), ("l", 8, 2, 9, 5), ("l", 12, 8, 15, 8), ("l", 15, 8, 12, 14)],
    "BTN_SAVE": [("r", 2, 2, 13, 13), ("f", 4, 2, 11, 6), ("r", 5, 9, 10, 13)],
    "BTN_SAVEAS": [("r", 1, 3, 10, 12), ("f", 3, 3, 8, 6), ("l", 9, 14, 15, 8), ("l", 14, 7, 15, 8)],
    "BTN_PRINT": [("r", 4, 1, 11, 6), ("r", 1, 6, 14, 11), ("r", 4, 9, 11, 14), ("l", 6, 11, 9, 11)],
    "BTN_ARCCEN": [("a", 4, 12, 9, 0, 90), ("f", 3, 11, 5, 13), ("l", 4, 12, 13, 12)],
    "BTN_ARC3": [("a", 8, 13, 7, 0, 180), ("f", 0, 12, 2, 14), ("f", 7, 5, 9, 7), ("f", 14, 12, 15, 14)],
    "BTN_ARCSEM": [("a", 8, 13, 7, 0, 180), ("f", 0, 12, 2, 14), ("f", 14, 12, 15, 14), ("l", 8, 3, 8, 9)],
    "BTN_CIRCLE": [("c", 8, 8, 6), ("f", 7, 7, 8, 8)],
    "BTN_LINE": [("l", 2, 13, 13, 2)],
    "BTN_POLY": [("l", 1, 13, 5, 3), ("l", 5, 3, 10, 12), ("l", 10, 12, 14, 2)],
    "BTN_ARROW": [("l", 2, 13, 13, 2), ("l", 13, 2, 8, 3), ("l", 13, 2, 12, 7)],
    "BTN_RECT": [("r", 2, 4, 13, 11)],
    "BTN_DIMV": [("l", 3, 2, 12, 2), ("l", 3, 13, 12, 13), ("l", 8, 2, 8, 13), ("l", 8, 2, 6, 5), ("l", 8, 2, 10, 5), ("l", 8, 13, 6, 10), ("l", 8, 13, 10, 10)],
    "BTN_DIMH": [("l", 2, 3, 2, 12), ("l", 13, 3, 13, 12), ("l", 2, 8, 13, 8), ("l", 2, 8, 5, 6), ("l", 2, 8, 5, 10), ("l", 13, 8, 10, 6), ("l", 13, 8, 10, 10)],
    "BTN_DIMD": [("l", 2, 13, 13, 2), ("l", 2, 13, 3, 9), ("l", 2, 13, 6, 12), ("l", 13, 2, 9, 3), ("l", 13, 2, 12, 6)],
    "BTN_TEXT": [("l", 3, 2, 12, 2), ("l", 7, 2, 7, 13), ("l", 8, 2, 8, 13), ("l", 5, 13, 10, 13)],
    "BTN_INCLUDE": [("r", 1, 1, 9, 11), ("r", 6, 5, 14, 14), ("l", 3, 4, 7, 4), ("l", 3, 7, 5, 7)],
    "BTN_COPY": [("r", 1, 1, 8, 8), ("r", 6, 6, 14, 14)],
    "BTN_MOVE": [("l", 8, 1, 8, 14), ("l", 1, 8, 14, 8), ("l", 8, 1, 6, 3), ("l", 8, 1, 10, 3), ("l", 14, 8, 12, 6), ("l", 14, 8, 12, 10)],
    "BTN_DELETE": [("l", 2, 2, 13, 13), ("l", 13, 2, 2, 13), ("l", 3, 2, 14, 13), ("l", 14, 2, 3, 13)],
    "BTN_SIMPLIFY": [("r", 2, 2, 13, 13), ("l", 2, 2, 13, 13), ("l", 5, 2, 5, 5)],
    "BTN_ROTATE": [("a", 8, 8, 6, 30, 330), ("l", 13, 5, 13, 1), ("l", 13, 5, 9, 5)],
    "BTN_MIRRORX": [("l", 1, 8, 14, 8), ("l", 4, 6, 11, 6), ("l", 4, 6, 7, 2), ("l", 4, 10, 11, 10), ("l", 4, 10, 7, 14)],
    "BTN_MIRRORY": [("l", 8, 1, 8, 14), ("l", 6, 4, 6, 11), ("l", 6, 4, 2, 7), ("l", 10, 4, 10, 11), ("l", 10, 4, 14, 7)],
    "BTN_SCALE": [("r", 1, 9, 6, 14), ("r", 1, 1, 14, 14), ("l", 6, 9, 12, 3), ("l", 12, 3, 9, 3), ("l", 12, 3, 12, 6)],
    "BTN_ARRAYR": [("r", 1, 1, 4, 4), ("r", 6, 1, 9, 4), ("r", 11, 1, 14, 4), ("r", 1, 6, 4, 9), ("r", 6, 6, 9, 9), ("r", 11, 6, 14, 9), ("r", 1, 11, 4, 14), ("r", 6, 11, 9, 14), ("r", 11, 11, 14, 14)],
    "BTN_ARRAYP": [("c", 8, 8, 6), ("f", 7, 1, 9, 3), ("f", 13, 7, 15, 9), ("f", 7, 13, 9, 15), ("f", 1, 7, 3, 9)],
    "BTN_CHTEXT": [("l", 1, 2, 8, 2), ("l", 4, 2, 4, 10), ("l", 8, 13, 14, 7), ("l", 13, 6, 15, 8)],
    "BTN_CHTT": [("l", 1, 2, 8, 2), ("l", 4, 2, 4, 10), ("l", 9, 6, 14, 6), ("l", 9, 10, 14, 10), ("l", 9, 14, 14, 14)],
    "BTN_CHLT": [("l", 1, 4, 14, 4), ("l", 1, 8, 4, 8), ("l", 7, 8, 10, 8), ("l", 13, 8, 14, 8), ("l", 1, 12, 2, 12), ("l", 5, 12, 6, 12), ("l", 9, 12, 10, 12), ("l", 13, 12, 14, 12)],
    "BTN_INTERSECT": [("l", 1, 13, 14, 2), ("l", 1, 2, 14, 13), ("c", 8, 8, 2)],
    "BTN_TRIM": [("l", 8, 1, 8, 14), ("l", 1, 8, 8, 8), ("l", 10, 8, 11, 8), ("l", 13, 8, 14, 8)],
    "BTN_GAP": [("l", 1, 8, 5, 8), ("l", 10, 8, 14, 8), ("l", 5, 5, 5, 11), ("l", 10, 5, 10, 11)],
    "BTN_SETGRID": [("f", 2, 2, 2, 2), ("f", 6, 2, 6, 2), ("f", 10, 2, 10, 2), ("f", 14, 2, 14, 2), ("f", 2, 6, 2, 6), ("f", 6, 6, 6, 6), ("f", 10, 6, 10, 6), ("f", 14, 6, 14, 6), ("f", 2, 10, 2, 10), ("f", 6, 10, 6, 10), ("f", 10, 10, 10, 10), ("f", 14, 10, 14, 10), ("f", 2, 14, 2, 14), ("f", 6, 14, 6, 14), ("f", 10, 14, 10, 14), ("f", 14, 14, 14, 14)],
    "BTN_SETTT": [("l", 2, 2, 13, 2), ("l", 7, 2, 7, 13), ("l", 8, 2, 8, 13)],
    "BTN_SETLT": [("l", 1, 4, 14, 4), ("l", 1, 8, 4, 8), ("l", 7, 8, 10, 8), ("l", 13, 8, 14, 8)],
    "BTN_PAPER": [("r", 3, 1, 12, 14), ("l", 9, 1, 12, 4), ("l", 5, 6, 10, 6), ("l", 5, 9, 10, 9)],
    "BTN_DIMSET": [("l", 2, 10, 13, 10), ("l", 2, 7, 2, 13), ("l", 13, 7, 13, 13), ("l", 5, 3, 10, 3), ("l", 5, 5, 10, 5)],
    "BTN_PICKBOX": [("r", 4, 4, 11, 11), ("l", 8, 1, 8, 14), ("l", 1, 8, 14, 8)],
    "BTN_DISPLAY": [("r", 1, 2, 14, 11), ("l", 5, 14, 10, 14), ("l", 8, 11, 8, 14)],
    "BTN_ZOOMIN": [("c", 6, 6, 5), ("l", 10, 10, 14, 14), ("l", 4, 6, 8, 6), ("l", 6, 4, 6, 8)],
    "BTN_ZOOMOUT": [("c", 6, 6, 5), ("l", 10, 10, 14, 14), ("l", 4, 6, 8, 6)],
    "BTN_ZOOMWIN": [("r", 1, 1, 10, 10), ("c", 10, 10, 3), ("l", 12, 12, 15, 15)],
    "BTN_ZOOMALL": [("r", 1, 1, 14, 14), ("c", 7, 7, 4), ("l", 10, 10, 13, 13)],
    "BTN_CENTER": [("r", 1, 1, 14, 14), ("l", 8, 4, 8, 11), ("l", 4, 8, 11, 8)],
    "BTN_REPAINT": [("a", 8, 8, 6, 60, 360), ("l", 11, 3, 14, 2), ("l", 11, 3, 12, 6)],
    "BTN_QUERY": [("a", 8, 5, 4, -90, 180), ("l", 8, 9, 8, 11), ("f", 7, 13, 9, 14)],
    "BTN_GRID": [("l", 1, 4, 14, 4), ("l", 1, 8, 14, 8), ("l", 1, 12, 14, 12), ("l", 4, 1, 4, 14), ("l", 8, 1, 8, 14), ("l", 12, 1, 12, 14)],
}

FACE = 0xC0C0C0
INK = 0x000080   # dark blue, as 0xRRGGBB
GREY = 0x808080
WHITE = 0xFFFFFF


def draw_strokes(pic, strokes, ox, colour):
    for s in strokes:
        k = s[0]
        if k == "l":
            pic.line(ox + s[1], s[2], ox + s[3], s[4], colour)
        elif k == "r":
            pic.rect(ox + s[1], s[2], ox + s[3], s[4], colour)
        elif k == "f":
            pic.fill(ox + s[1], s[2], ox + s[3], s[4], colour)
        elif k == "c":
            pic.arc(ox + s[1], s[2], s[3], 0, 360, colour)
        elif k == "a":
            pic.arc(ox + s[1], s[2], s[3], s[4], s[5], colour)
        else:
            raise SystemExit("unknown stroke kind %r" % k)


def glyph(strokes):
    pic = Picture(32, 16, FACE)
    draw_strokes(pic, strokes, 0, INK)
    # the greyed state: the engraved look, a white copy under a grey one
    draw_strokes(pic, strokes, 17, WHITE)
    draw_strokes(pic, strokes, 16, GREY)
    return pic


def splash():
    pic = Picture(336, 170, 0xFFFFFF)
    pic.fill(0, 0, 335, 169, 0xF0F0F0)
    pic.rect(0, 0, 335, 169, 0x000080)
    # a small drafted part: a plate with a bore and its dimension
    pic.rect(40, 40, 200, 130, 0x000000)
    pic.arc(120, 85, 25, 0, 360, 0x000000)
    pic.line(120, 50, 120, 120, 0x808080)
    pic.line(80, 85, 160, 85, 0x808080)
    pic.line(40, 150, 200, 150, 0x0000C0)
    pic.line(40, 140, 40, 158, 0x0000C0)
    pic.line(200, 140, 200, 158, 0x0000C0)
    for a, b in ((40, 150), (200, 150)):
        d = 6 if a == 40 else -6
        pic.line(a, b, a + d, b - 3, 0x0000C0)
        pic.line(a, b, a + d, b + 3, 0x0000C0)
    # the title in strokes: S K E T R A
    letters = {
        "S": [(0, 0, 10, 0), (0, 0, 0, 10), (0, 10, 10, 10), (10, 10, 10, 20), (0, 20, 10, 20)],
        "K": [(0, 0, 0, 20), (0, 10, 10, 0), (0, 10, 10, 20)],
        "E": [(0, 0, 0, 20), (0, 0, 10, 0), (0, 10, 7, 10), (0, 20, 10, 20)],
        "T": [(0, 0, 10, 0), (5, 0, 5, 20)],
        "R": [(0, 0, 0, 20), (0, 0, 10, 0), (10, 0, 10, 10), (0, 10, 10, 10), (0, 10, 10, 20)],
        "A": [(0, 20, 5, 0), (5, 0, 10, 20), (2, 12, 8, 12)],
    }
    x = 226
    for ch in "SKETRA":
        for (a, b, c, d) in letters[ch]:
            for t in range(2):
                pic.line(x + a + t, 60 + b, x + c + t, 60 + d, 0x000080)
        x += 16
    return pic


def main():
    out = os.path.abspath(sys.argv[1]).replace("\\", "/")
    rc = []
    names = ["MYCURSOR"] + ["SELCUR%d" % n for n in range(1, 9)]
    for n, name in enumerate(names):
        write_cursor("%s/%s.cur" % (out, name), cursor_bits(0 if n == 0 else 2 * n + 1))
        rc.append('%s CURSOR "%s/%s.cur"' % (name, out, name))
    for name, strokes in sorted(GLYPHS.items()):
        write_bmp("%s/%s.bmp" % (out, name), glyph(strokes))
        rc.append('%s BITMAP "%s/%s.bmp"' % (name, out, name))
    write_bmp("%s/ABOUTSPLASH.bmp" % out, splash())
    rc.append('ABOUTSPLASH BITMAP "%s/ABOUTSPLASH.bmp"' % out)
    with open("%s/sketra.rc" % out, "w") as f:
        f.write("\n".join(rc) + "\n")


if __name__ == "__main__":
    main()
