#!/usr/bin/env python3
"""Convert a Hershey font (.jhf) into a quorlin stroke font (.fon).

    hershey2fon.py [--capitals] IN_JHF OUT_FON

The .jhf file holds the glyphs of the characters 32 to 127 in order.  Each
glyph becomes one record of the .fon file (all integers little-endian):

    uint8  character code
    int16  record length (offset of the next record)
    uint8  advance, in 1/100 of the text height
    int16  length of the stroke data
    then per stroke: uint8 point count, point count x (uint8 x, uint8 y)

Glyph units are 1/100 of the text height, the text height being the height
of the capitals; y is stored with 37 added, so the baseline is y = 37 and
descenders lie below it.  The glyph's left bearing (or its leftmost point) becomes x = 0.

With --capitals the small letters are drawn as the capitals: the block
letters of a face.

The Hershey faces hold no signs past 127, so the three the dimension texts
use are drawn here in the same units and appended to every font: the
diameter sign (internal code 237), plus-minus (241) and the degree sign (248).
"""
import math
import struct
import sys

from jhf import read_hershey

BASELINE = 37
# Hershey coordinates: capitals from y = -12 up to y = 9 (the baseline), y
# growing downwards; 21 units are one text height.
H_CAP, H_BASE = -12, 9
SCALE = 100.0 / (H_BASE - H_CAP)
FIRST_CODE = 32
MAX_FILE = 65535       # the loader takes the length as an unsigned 16-bit value
MAX_STROKE_POINTS = 255


def fail(msg):
    sys.stderr.write("hershey2fon.py: %s\n" % msg)
    sys.exit(1)


def to_byte(value, what, code):
    v = int(round(value))
    if v < 0 or v > 255:
        fail("character %d: %s %d does not fit the glyph grid" % (code, what, v))
    return v


def glyph_record(code, left, right, strokes):
    # x is unsigned: slanted faces reach left of their bearing, so the cell
    # then starts at the leftmost point.
    left = min([left] + [hx for stroke in strokes for hx, _ in stroke])
    advance = to_byte((right - left) * SCALE, "advance", code)
    data = bytearray()
    for stroke in strokes:
        # A stroke longer than a count byte allows is split, sharing a point.
        start = 0
        while start < len(stroke) - 1 or (start == 0 and len(stroke) == 1):
            piece = stroke[start:start + MAX_STROKE_POINTS]
            data.append(len(piece))
            for hx, hy in piece:
                data.append(to_byte((hx - left) * SCALE, "x", code))
                data.append(to_byte(BASELINE + (H_BASE - hy) * SCALE, "y", code))
            if len(stroke) == 1:
                break
            start += MAX_STROKE_POINTS - 1
    head = struct.pack("<BhBh", code, 6 + len(data), advance, len(data))
    return head + bytes(data)


def circle(cx, cy, r, n=20):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]


# code: (left, right, strokes) in Hershey units (y down, capitals -12..9).
SIGNS = {
    237: (-10, 10, [circle(0, -1.5, 7), [(-8, 8.5), (8, -11.5)]]),       # diameter
    241: (-9, 9, [[(0, -9), (0, 3)], [(-6, -3), (6, -3)], [(-6, 7), (6, 7)]]),   # plus-minus
    248: (-1, 7, [circle(3, -9, 3, 16)]),                                  # degree
}


def main(argv):
    capitals = len(argv) > 1 and argv[1] == "--capitals"
    if capitals:
        argv = argv[:1] + argv[2:]
    if len(argv) != 3:
        fail("usage: hershey2fon.py [--capitals] IN_JHF OUT_FON")
    glyphs = read_hershey(argv[1], "hershey2fon.py")
    if not glyphs:
        fail("%s: no glyphs" % argv[1])
    if FIRST_CODE + len(glyphs) > 256:
        fail("%s: more glyphs than character codes" % argv[1])
    out = bytearray()
    for n, (left, right, strokes) in enumerate(glyphs):
        code = FIRST_CODE + n
        if capitals and ord("a") <= code <= ord("z") and code - 32 - FIRST_CODE < len(glyphs):
            left, right, strokes = glyphs[code - 32 - FIRST_CODE]
        out += glyph_record(code, left, right, strokes)
    for code, (left, right, strokes) in sorted(SIGNS.items()):
        out += glyph_record(code, left, right, strokes)
    if len(out) > MAX_FILE:
        fail("%s: %d bytes, more than a font file may hold" % (argv[2], len(out)))
    with open(argv[2], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
