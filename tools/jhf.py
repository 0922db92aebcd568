"""Reader of the public-domain Hershey glyph files (.jhf) that the font
generators of the build convert."""

import sys


def read_hershey(path, tool="jhf"):
    """Glyphs of a .jhf file in file order: list of (left, right, strokes),
    each stroke a list of (x, y) grid points."""

    def fail(msg):
        sys.stderr.write("%s: %s\n" % (tool, msg))
        sys.exit(1)

    glyphs = []
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        i += 1
        if not line.strip():
            continue
        try:
            count = int(line[5:8])
        except ValueError:
            fail("%s: bad glyph head %r" % (path, line[:8]))
        body = line[8:]
        # Long glyphs continue on the following lines.
        while len(body) < 2 * count and i < len(lines):
            body += lines[i].rstrip("\r")
            i += 1
        if len(body) < 2 * count:
            fail("%s: glyph %d is cut short" % (path, len(glyphs)))
        left = ord(body[0]) - ord("R")
        right = ord(body[1]) - ord("R")
        strokes, cur = [], []
        for k in range(1, count):
            a, b = body[2 * k], body[2 * k + 1]
            if a == " " and b == "R":
                if cur:
                    strokes.append(cur)
                cur = []
            else:
                cur.append((ord(a) - ord("R"), ord(b) - ord("R")))
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs
