#!/usr/bin/env python3
"""Builds the scheme pictures of the calculation dialogs as drawing files.

    gen_pictures.py pictures.txt OUTDIR [--list]

The source holds one block a picture: "picture NAME WIDTH HEIGHT" (the box in
character cells its dialog gives it), then its elements, one a line, in
drawing units:

    pen COLOUR LINETYPE          colour and line type of the elements after it
    font NUMBER                  stroke font of the texts after it (1 at first)
    level NAME                   the elements after it on the level of that name
                                 (a new one after the level "0" all start on)
    arrow_size S                 length of the arrowheads after it
    line X1 Y1 X2 Y2 [X Y ...]   a polyline through the points
    circle CX CY R               a full circle
    arc CX CY R A0 A1            an arc counter-clockwise from A0 to A1 degrees
    ellipse CX CY RX RY          an ellipse of 48 chords
    arrow X1 Y1 X2 Y2            a line with an arrowhead at its end
    dim X1 Y1 X2 Y2              a line with an arrowhead at either end
    text X Y HEIGHT TEXT...      a one-line text, its baseline starting at X Y

'#' lines and blank lines are remarks.  Each picture becomes NAME.dwb in
OUTDIR: a drawing file (little-endian) in millimetres with its levels, no
construction lines, its saved zoom and view window around the figure, and
the elements as entity chunks.  With --list only the file names are printed, one a line.
The build stops on any fault in the source, naming the line.
"""
import math
import os
import struct
import sys

MAGIC = 100146
HEADER_WORDS = 35
VALUE_COUNT = 35
MAX_TEXT = 79
MARGIN = 0.06          # of the figure's size on each side of the saved zoom

ARITY = {'pen': (2, 2), 'font': (1, 1), 'arrow_size': (1, 1), 'line': (4, 400), 'circle': (3, 3),
         'arc': (5, 5), 'ellipse': (4, 4), 'arrow': (4, 4), 'dim': (4, 4)}


class Fault(Exception):
    pass


class Picture:
    def __init__(self, name, width, height, where):
        self.name, self.width, self.height, self.where = name, width, height, where
        self.colour, self.line_type, self.arrow = 7, 1, 2.0
        self.font = 1
        self.levels, self.level = ['0'], 0
        self.entities = []     # (type, colour, line type, level, ints, text bytes, reals, doubles)
        self.points = []       # for the extents

    def polyline(self, pts):
        ints = [len(pts) // 2, 0]
        self.entities.append((2, self.colour, self.line_type, self.level, ints, b'', pts, True))
        self.points.extend(zip(pts[0::2], pts[1::2]))

    def arc(self, cx, cy, r, a0, a1):
        if r <= 0:
            raise Fault('a radius must be above 0')
        while a1 <= a0:
            a1 += 360
        self.entities.append((3, self.colour, self.line_type, self.level, [], b'', [cx, cy, r, a0, a1], True))
        # The extents of the arc: its ends and the quadrant points it passes.
        for a in [a0, a1] + [q for q in range(0, 721, 90) if a0 < q < a1]:
            t = math.radians(a)
            self.points.append((cx + r * math.cos(t), cy + r * math.sin(t)))

    def head(self, x1, y1, x2, y2):
        """Two strokes of an arrowhead at (x2, y2) pointing away from (x1, y1)."""
        length = math.hypot(x2 - x1, y2 - y1)
        if length == 0:
            raise Fault('an arrow needs two different points')
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        a, w = self.arrow, self.arrow * 0.3
        bx, by = x2 - a * ux, y2 - a * uy
        self.polyline([bx - w * uy, by + w * ux, x2, y2, bx + w * uy, by - w * ux])

    def text(self, x, y, h, s):
        if h <= 0:
            raise Fault('a text height must be above 0')
        if not s or len(s) > MAX_TEXT or any(ord(c) < 32 or ord(c) > 126 for c in s):
            raise Fault(f'a text must be 1 to {MAX_TEXT} printable ASCII characters')
        data = s.encode('ascii') + b'\0'
        ints = [3, 1, len(data), self.font, -1]
        reals = [x, y, h, 0, 0, 1.0, 0, x, y]
        self.entities.append((7, self.colour, 1, self.level, ints, data, reals, False))
        # A text's width is not known here; count it as 0.7 of its height a
        # character for the extents.
        self.points.extend([(x, y), (x + 0.7 * h * len(s), y + h)])


def parse(path):
    pictures, names = [], set()
    current = None
    with open(path, encoding='ascii') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            where = f'{path}:{lineno}'
            words = line.split()
            try:
                key = words[0]
                if key == 'picture':
                    if len(words) != 4 or not words[2].isdigit() or not words[3].isdigit():
                        raise Fault('expected: picture NAME WIDTH HEIGHT')
                    name = words[1]
                    if name in names:
                        raise Fault(f'picture {name} given twice')
                    if not all(c.isalnum() or c == '_' for c in name):
                        raise Fault('a picture name holds letters, digits and "_" only')
                    names.add(name)
                    current = Picture(name, int(words[2]), int(words[3]), where)
                    pictures.append(current)
                    continue
                if current is None:
                    raise Fault('an element before the first picture')
                if key == 'text':
                    if len(words) < 5:
                        raise Fault('expected: text X Y HEIGHT TEXT')
                    x, y, h = (float(w) for w in words[1:4])
                    current.text(x, y, h, line.split(None, 4)[4])
                    continue
                if key == 'level':
                    if len(words) != 2 or len(words[1]) > 19:
                        raise Fault('expected: level NAME (at most 19 characters)')
                    if words[1] not in current.levels:
                        current.levels.append(words[1])
                    current.level = current.levels.index(words[1])
                    continue
                if key not in ARITY:
                    raise Fault(f'unknown element "{key}"')
                args = [float(w) for w in words[1:]]
                lo, hi = ARITY[key]
                if not lo <= len(args) <= hi or (key == 'line' and len(args) % 2):
                    raise Fault(f'wrong number of values for "{key}"')
                if not all(math.isfinite(a) for a in args):
                    raise Fault('a value is not a finite number')
                if key == 'pen':
                    current.colour, current.line_type = int(args[0]), int(args[1])
                    if not (1 <= current.colour <= 63 and 1 <= current.line_type <= 7):
                        raise Fault('a colour is 1 to 63, a line type 1 to 7')
                elif key == 'font':
                    if args[0] != int(args[0]) or not 1 <= args[0] <= 255:
                        raise Fault('a font is a number 1 to 255')
                    current.font = int(args[0])
                elif key == 'arrow_size':
                    if args[0] <= 0:
                        raise Fault('an arrow size must be above 0')
                    current.arrow = args[0]
                elif key == 'line':
                    current.polyline(args)
                elif key == 'circle':
                    current.arc(args[0], args[1], args[2], 0, 360)
                elif key == 'arc':
                    current.arc(*args)
                elif key == 'ellipse':
                    cx, cy, rx, ry = args
                    if rx <= 0 or ry <= 0:
                        raise Fault('the half axes of an ellipse must be above 0')
                    pts = []
                    for i in range(49):
                        t = 2 * math.pi * i / 48
                        pts += [cx + rx * math.cos(t), cy + ry * math.sin(t)]
                    current.polyline(pts)
                elif key == 'arrow':
                    current.polyline(args)
                    current.head(*args)
                elif key == 'dim':
                    x1, y1, x2, y2 = args
                    current.polyline(args)
                    current.head(x1, y1, x2, y2)
                    current.head(x2, y2, x1, y1)
            except (Fault, ValueError) as e:
                raise SystemExit(f'{where}: {e}')
    for p in pictures:
        if not p.entities:
            raise SystemExit(f'{p.where}: picture {p.name} has no element')
    if not pictures:
        raise SystemExit(f'{path}: no picture')
    return pictures


def dwb_bytes(p, zoom=None):
    """The drawing file of picture p, its saved view around the figure or,
    given, exactly the rectangle zoom (x0, y0, x1, y1)."""
    if zoom is None:
        xs = [x for x, _ in p.points]
        ys = [y for _, y in p.points]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        mx, my = (x1 - x0) * MARGIN + 0.5, (y1 - y0) * MARGIN + 0.5
        zoom = [x0 - mx, y0 - my, x1 + mx, y1 + my]
    zoom = list(zoom)
    out = bytearray()
    out += struct.pack('<i', MAGIC)
    header = [0] * HEADER_WORDS
    header[0], header[1], header[2], header[3], header[4], header[15] = 1, 0, 7, len(p.levels), 1, 1
    out += struct.pack(f'<{HEADER_WORDS}h', *header)
    values = [0.0] * VALUE_COUNT
    values[1] = 1.0                                   # scale 1:1
    values[2], values[3] = zoom[2] - zoom[0], zoom[3] - zoom[1]
    out += struct.pack(f'<{VALUE_COUNT}f', *values)
    for number, name in enumerate(p.levels):
        out += name.encode('ascii').ljust(20, b'\0') + struct.pack('<3h', 7, 1, number)
    out += struct.pack('<4f', *zoom)                  # the saved zoom
    out += bytes(128 + 32)                            # view memories, spare values
    # The state block begins with the saved view window: the zoom itself, so
    # that a preview shows the figure filling its box.
    out += struct.pack('<4f', *zoom) + bytes(128 - 16)
    for etype, colour, ltype, level, ints, text, reals, doubles in p.entities:
        out += struct.pack('<9h', etype, colour, ltype, level, 0, len(ints), len(text), len(reals), 0)
        out += struct.pack(f'<{len(ints)}h', *ints)
        out += text
        out += struct.pack(f'<{len(reals)}{"d" if doubles else "f"}', *reals)
    out += bytes(18)                                  # the end chunk
    return bytes(out)


def main(argv):
    args = [a for a in argv[1:] if a != '--list']
    if len(args) != 2:
        sys.stderr.write('usage: gen_pictures.py pictures.txt OUTDIR [--list]\n')
        return 2
    pictures = parse(args[0])
    if '--list' in argv:
        print('\n'.join(f'{p.name}.dwb' for p in pictures))
        return 0
    os.makedirs(args[1], exist_ok=True)
    for p in pictures:
        with open(os.path.join(args[1], p.name + '.dwb'), 'wb') as f:
            f.write(dwb_bytes(p))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
