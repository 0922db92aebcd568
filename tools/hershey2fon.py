#!/usr/bin/env python3
"""Convert a Hershey font (.jhf) into a quorlin stroke font (.fon).

    hershey2fon.py [--capitals] IN_JHF OUT_FON
    hershey2fon.py --cyrillic CYRILLIC_JHF LATIN_JHF OUT_FON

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

With --cyrillic the font is the Cyrillic one ("azbuka"): the characters
32 to 127 come from the Latin face, and the Cyrillic letters of the Hershey
Cyrillic face, which lie on the ASCII letter positions, move to their codes
in the DOS Cyrillic code page 866, the Cyrillic sibling of the program's
internal code page: capitals 128 to 159, small letters 160 to 175 and 224 to
239, Yo 240 and yo 241 (their dots added here, the face has none; so is the
breve of the capital short i, and the small e made from the capital, which
the face draws in both places).  Code
248 is the degree sign there as everywhere; the small letter e (237) and yo
(241) take the places of the diameter and plus-minus signs, which a Cyrillic
text needs less than its letters.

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


# The Cyrillic alphabet in order, each letter with the ASCII position of its
# glyph in the Hershey Cyrillic face (capitals, then small letters).
CYRILLIC_CAPITALS = "A B V G D [ H Z I E K L M N O P R S T Y F X ` J Q W ] $ _ C U ^"
CYRILLIC_SMALL = "a b v g d { h z i e k l m n o p r s t y f x % j q w | & ~ c u }"
YO_CAPITAL, YO_SMALL = 240, 241


def cp866_code(n, small):
    """Code page 866 code of the n-th letter (0..31) of the alphabet."""
    if not small:
        return 128 + n
    return 160 + n if n < 16 else 224 + n - 16


def with_dots(glyph):
    """The letter e of the face with the two dots of yo above it."""
    left, right, strokes = glyph
    top = min(y for stroke in strokes for _, y in stroke)
    middle = (left + right) / 2.0
    dots = [circle(middle + dx, top - 3, 0.8, 8) for dx in (-3, 3)]
    return left, right, strokes + dots


def mended_letters(face):
    """The face draws the capital short i without its breve and the small e
    as the capital: the breve is taken from the small short i, the small e
    is the capital brought down to the height of the small letters."""
    cap_i, small_i, small_short_i = face["I"], face["i"], face["e"]
    breve = [st for st in small_short_i[2] if st not in small_i[2]]
    lift = min(y for st in cap_i[2] for _, y in st) - min(y for st in small_i[2] for _, y in st)
    cap_short_i = (cap_i[0], cap_i[1], cap_i[2] + [[(x, y + lift) for x, y in st] for st in breve])
    left, right, strokes = face["C"]
    top = min(y for st in small_i[2] for _, y in st)
    k = (H_BASE - top) / float(H_BASE - H_CAP)
    small_e = (left * k, right * k, [[(x * k, H_BASE + (y - H_BASE) * k) for x, y in st] for st in strokes])
    return cap_short_i, small_e


def cyrillic_glyphs(cyrillic, latin):
    """code -> glyph of the Cyrillic font."""
    by_code = {FIRST_CODE + n: g for n, g in enumerate(latin)}
    face = {chr(FIRST_CODE + n): g for n, g in enumerate(cyrillic)}
    for small, letters in ((False, CYRILLIC_CAPITALS), (True, CYRILLIC_SMALL)):
        keys = letters.split()
        if len(keys) != 32 or any(k not in face for k in keys):
            fail("the Cyrillic alphabet table does not fit the face")
        for n, key in enumerate(keys):
            by_code[cp866_code(n, small)] = face[key]
    by_code[cp866_code(9, False)], by_code[cp866_code(29, True)] = mended_letters(face)
    by_code[YO_CAPITAL] = with_dots(face[CYRILLIC_CAPITALS.split()[5]])
    by_code[YO_SMALL] = with_dots(face[CYRILLIC_SMALL.split()[5]])
    for code, glyph in SIGNS.items():
        by_code.setdefault(code, glyph)
    return by_code


def write_font(path, by_code):
    out = bytearray()
    for code, (left, right, strokes) in sorted(by_code.items()):
        out += glyph_record(code, left, right, strokes)
    if len(out) > MAX_FILE:
        fail("%s: %d bytes, more than a font file may hold" % (path, len(out)))
    with open(path, "wb") as f:
        f.write(out)


def main(argv):
    if len(argv) == 5 and argv[1] == "--cyrillic":
        cyrillic = read_hershey(argv[2], "hershey2fon.py")
        latin = read_hershey(argv[3], "hershey2fon.py")
        if len(cyrillic) != 96 or len(latin) != 96:
            fail("the Cyrillic and the Latin face need the 96 glyphs of 32 to 127")
        write_font(argv[4], cyrillic_glyphs(cyrillic, latin))
        return
    capitals = len(argv) > 1 and argv[1] == "--capitals"
    if capitals:
        argv = argv[:1] + argv[2:]
    if len(argv) != 3:
        fail("usage: hershey2fon.py [--capitals] IN_JHF OUT_FON | --cyrillic CYRILLIC_JHF LATIN_JHF OUT_FON")
    glyphs = read_hershey(argv[1], "hershey2fon.py")
    if not glyphs:
        fail("%s: no glyphs" % argv[1])
    if FIRST_CODE + len(glyphs) > 256:
        fail("%s: more glyphs than character codes" % argv[1])
    by_code = {FIRST_CODE + n: g for n, g in enumerate(glyphs)}
    if capitals:
        for code in range(ord("a"), ord("z") + 1):
            if code - 32 in by_code:
                by_code[code] = by_code[code - 32]
    by_code.update(SIGNS)
    write_font(argv[2], by_code)


if __name__ == "__main__":
    main(sys.argv)
