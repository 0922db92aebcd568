#!/usr/bin/env python3
"""Build the stroke font table of the drafting program sketra.

    sketra_font.py FONT_LIST HERSHEY_JHF OUT_CPP

FONT_LIST is data/sketra/strokefont.txt (one glyph a line: code, advance and
either "hershey" or "own:" with its points); HERSHEY_JHF is the simplex sans
face of the Hershey fonts (futural.jhf).  OUT_CPP receives the glyph index and
the glyph data as C++ arrays for sketra/display/TextData.

Glyph data are byte pairs: a header (pair count including the header,
advance), then points (x, y); a point with x = 255 lifts the pen.  Pair 0 is
the empty glyph (1, 0) that every code without a glyph points at.
"""
import sys

from jhf import read_hershey

PEN_UP = 255
BASELINE = 63
CAP = 255
# Hershey simplex: capital top at y = -12, baseline at y = 9 (y grows down).
H_CAP, H_BASE = -12, 9
SCALE = (CAP - BASELINE) / (H_BASE - H_CAP)
# The drawer raises these glyphs by the given font units; their points are
# placed that much lower so that they land where the Hershey face has them.
RAISED = {34: 40, 39: 40, 248: 80}


def fail(msg):
    sys.stderr.write("sketra_font.py: %s\n" % msg)
    sys.exit(1)


def fit_hershey(code, advance, glyph):
    """Hershey strokes in the font grid, centred in the advance."""
    left, right, strokes = glyph
    centre = (left + right) / 2.0
    out = []
    for s in strokes:
        out.append([(advance / 2.0 + (x - centre) * SCALE,
                     BASELINE + (H_BASE - y) * SCALE) for x, y in s])
    ys = [p[1] for s in out for p in s]
    if ys:
        lo, hi = min(ys), max(ys)
        # Brackets and the like reach past the cell: squeeze them into it.
        nlo, nhi = max(lo, 0.0), min(hi, 255.0)
        if (lo, hi) != (nlo, nhi) and hi > lo:
            k = (nhi - nlo) / (hi - lo)
            out = [[(x, nlo + (y - lo) * k) for x, y in s] for s in out]
    drop = RAISED.get(code, 0)
    res = []
    for s in out:
        pts = []
        for x, y in s:
            xi = min(max(int(round(x)), 0), 254)
            yi = min(max(int(round(y)) - drop, 0), 255)
            pts.append((xi, yi))
        res.append(pts)
    return res


def parse_own(text, where):
    strokes = []
    for part in text.split("|"):
        pts = []
        for tok in part.split():
            try:
                x, y = (int(v) for v in tok.split(","))
            except ValueError:
                fail("%s: bad point %r" % (where, tok))
            if not (0 <= x <= 254 and 0 <= y <= 255):
                fail("%s: point %r outside the grid" % (where, tok))
            pts.append((x, y))
        if not pts:
            fail("%s: empty stroke" % where)
        strokes.append(pts)
    return strokes


def main():
    if len(sys.argv) != 4:
        fail("usage: sketra_font.py FONT_LIST HERSHEY_JHF OUT_CPP")
    list_path, jhf_path, out_path = sys.argv[1:]
    hershey = read_hershey(jhf_path, "sketra_font.py")
    if len(hershey) < 95:
        fail("%s: %d glyphs, 95 expected (codes 32..126)" % (jhf_path, len(hershey)))

    glyphs = {}
    with open(list_path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (list_path, n)
            head, _, rest = line.partition(":")
            fields = head.split()
            if len(fields) != 3:
                fail("%s: expected 'code advance hershey|own: points'" % where)
            code, advance, kind = int(fields[0]), int(fields[1]), fields[2]
            if not (0 < code < 256) or not (0 <= advance <= 255):
                fail("%s: code or advance out of range" % where)
            if code in glyphs:
                fail("%s: code %d given twice" % (where, code))
            if kind == "hershey":
                if not 32 <= code <= 126:
                    fail("%s: no Hershey glyph for code %d" % (where, code))
                strokes = fit_hershey(code, advance, hershey[code - 32])
            elif kind == "own":
                strokes = parse_own(rest, where)
            else:
                fail("%s: unknown source %r" % (where, kind))
            glyphs[code] = (advance, strokes)
    for code in list(range(32, 127)) + [241, 248]:
        if code not in glyphs:
            fail("code %d has no glyph" % code)

    data = [(1, 0)]
    index = [0] * 256
    zero_oval = 0
    for code in sorted(glyphs):
        advance, strokes = glyphs[code]
        pairs = []
        for k, s in enumerate(strokes):
            if k:
                pairs.append((PEN_UP, 0))
            pairs.extend(s)
        if code == 48:
            zero_oval = 1 + len(strokes[0])
        if len(pairs) + 1 > 255:
            fail("code %d: %d points, at most 254" % (code, len(pairs)))
        index[code] = len(data)
        data.append((len(pairs) + 1, advance))
        data.extend(pairs)
    if len(data) > 32767:
        fail("glyph data too long for int16 positions")

    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("// Generated by tools/sketra_font.py from data/sketra/strokefont.txt\n")
        f.write("// and the Hershey simplex sans face; do not edit.\n")
        f.write("#include <cstdint>\n\n")
        f.write("extern const int16_t StrokeFontIndex[256] = {\n")
        for i in range(0, 256, 16):
            f.write("  " + ", ".join(str(v) for v in index[i:i + 16]) + ",\n")
        f.write("};\n\n")
        f.write("extern const int32_t StrokeFontPairs = %d;\n" % len(data))
        f.write("extern const int32_t StrokeFontZeroOval = %d;\n" % zero_oval)
        f.write("extern uint8_t StrokeFontData[][2];\n")
        f.write("uint8_t StrokeFontData[%d][2] = {\n" % len(data))
        for i in range(0, len(data), 8):
            f.write("  " + ", ".join("{%d, %d}" % p for p in data[i:i + 8]) + ",\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
