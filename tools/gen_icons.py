#!/usr/bin/env python3
"""Builds the icon menu of quorlin: "imenu.LANG" and its picture sheets.

    gen_icons.py icons.txt commands.txt IMENU_OUT SHEET_DIR [--list] [--dispatch cmd_table.cpp]

The source (data/icons/icons.txt) holds, one statement a line:

    sizes SMALL MEDIUM LARGE     icon sizes in pixels by main-window size
    coloured 0|1                 coloured icons (0: one-bit pictures)
    sheet NAME COLUMNS           the icons after it go into sheet NAME, row by
                                 row, COLUMNS cells wide
    icon NAME COMMAND LABEL...   an icon: its command text and its label;
                                 its picture follows:
      pen COLOUR                 colour 1..9 of the elements after it
      line X Y X Y [X Y ...]     a polyline through the points
      arc CX CY R A0 A1          an arc counter-clockwise from A0 to A1 degrees
      circle CX CY R             a full circle
      fill X Y X Y X Y [...]     a filled polygon
    panel NAME COLUMNS           an icon panel (the first is the status group
                                 unless "status" names another)
      group ICON [ICON ...]      one cell: its alternatives, the first shown
    status PANEL                 the panel shown in the status panel

Pictures are drawn on a grid of 16 x 16 units, (0, 0) at the lower left.
Each sheet becomes SHEET_DIR/NAME.dwb: a drawing in which the cell of column
c, row r (counted from the top) spans x 16c..16c+16 and y 16(R-r-1)..16(R-r),
framed by construction lines at its outer edges.  The command text of an
icon is a command of commands.txt, "***" (closes the panel that holds it) or
a panel command "+%n", "+^n", "++n", "+-n" with n a panel, "$n", a
choice the running input reads (the dimensioning stage), or "{K" / "}K"
(with "+" after it: armed for the next key), a key K of the running 3D
selection / move tool; at most 9
characters.  Labels hold at most 39.  With the dispatcher's source, an icon
whose label promises a well-known action ("Save the drawing") must run the
command that does it (tools/cmd_dispatch.py).  The build stops on any fault,
naming the line.  With --list only the sheet file names are printed.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cmd_dispatch import binding_fault, read_dispatch  # noqa: E402

MAGIC = 100146
HEADER_WORDS = 35
VALUE_COUNT = 35
GRID = 16.0
FILL_STEP = 0.25          # scanline pitch of a fill, in grid units
COMMAND_MAX = 9
LABEL_MAX = 39
ITEMS_MAX = {'sheet': 1024, 'column': 1024, 'panel': 1024, 'group': 511, 'command': 16378}


class Fault(Exception):
    pass


class Icon:
    def __init__(self, name, command, label, sheet, where):
        self.name, self.command, self.label, self.sheet, self.where = name, command, label, sheet, where
        self.colour = 3
        self.elements = []     # (type, colour, ints, reals, doubles)

    def polyline(self, pts):
        self.elements.append((2, self.colour, [len(pts) // 2, 0], pts, True))

    def arc(self, cx, cy, r, a0, a1):
        if r <= 0:
            raise Fault('a radius must be above 0')
        while a1 <= a0:
            a1 += 360
        self.elements.append((3, self.colour, [], [cx, cy, r, a0, a1], True))

    def fill(self, pts):
        """A filled polygon as horizontal scanline pairs (a hatch)."""
        poly = list(zip(pts[0::2], pts[1::2]))
        ys = [p[1] for p in poly]
        segs = []
        y = min(ys) + FILL_STEP / 2
        while y < max(ys):
            xs = []
            for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
                if (y1 <= y < y2) or (y2 <= y < y1):
                    xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                segs += [a, y, b, y]
            y += FILL_STEP
        if not segs:
            raise Fault('a fill needs an area')
        # Chunks of at most 500 reals; the outline too, so the edge is crisp.
        for i in range(0, len(segs), 500):
            part = segs[i:i + 500]
            self.elements.append((6, self.colour, [len(part) // 2], part, False))
        self.polyline(pts + pts[:2])


def parse(path):
    sizes, coloured, status = [23, 35, 40], 1, None
    sheets, icons, panels = [], {}, []
    sheet, icon, panel = None, None, None
    with open(path, encoding='ascii') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            where = f'{path}:{lineno}'
            words = line.split()
            key = words[0]
            try:
                if key == 'sizes':
                    sizes = [int(w) for w in words[1:]]
                    if len(sizes) != 3 or not all(8 <= s <= 128 for s in sizes):
                        raise Fault('expected: sizes SMALL MEDIUM LARGE (8..128 pixels)')
                elif key == 'coloured':
                    if words[1:] not in (['0'], ['1']):
                        raise Fault('expected: coloured 0 or 1')
                    coloured = int(words[1])
                elif key == 'sheet':
                    if len(words) != 3 or not words[2].isdigit() or not 1 <= int(words[2]) <= ITEMS_MAX['column']:
                        raise Fault('expected: sheet NAME COLUMNS (1..1024)')
                    if any(s['name'] == words[1] for s in sheets):
                        raise Fault(f'sheet {words[1]} given twice')
                    if not all(c.isalnum() or c == '_' for c in words[1]) or len(words[1]) > 8:
                        raise Fault('a sheet name holds at most 8 letters, digits and "_"')
                    sheet = {'name': words[1], 'columns': int(words[2]), 'icons': []}
                    sheets.append(sheet)
                    icon = panel = None
                elif key == 'icon':
                    if sheet is None:
                        raise Fault('an icon before the first sheet')
                    if len(words) < 4:
                        raise Fault('expected: icon NAME COMMAND LABEL')
                    name, command = words[1], words[2]
                    label = line.split(None, 3)[3]
                    if name in icons:
                        raise Fault(f'icon {name} given twice')
                    if len(command) > COMMAND_MAX:
                        raise Fault(f'command "{command}" is longer than {COMMAND_MAX} characters')
                    if len(label) > LABEL_MAX or ';' in label or any(ord(c) < 32 or ord(c) > 126 for c in label):
                        raise Fault(f'a label holds at most {LABEL_MAX} printable characters, no ";"')
                    icon = Icon(name, command, label, sheet, where)
                    icons[name] = icon
                    sheet['icons'].append(icon)
                    panel = None
                elif key == 'panel':
                    if len(words) != 3 or not words[2].isdigit() or not 1 <= int(words[2]) <= 511:
                        raise Fault('expected: panel NAME COLUMNS (1..511)')
                    if any(p['name'] == words[1] for p in panels):
                        raise Fault(f'panel {words[1]} given twice')
                    panel = {'name': words[1], 'columns': int(words[2]), 'groups': [], 'where': where}
                    panels.append(panel)
                    icon = None
                elif key == 'group':
                    if panel is None:
                        raise Fault('a group outside a panel')
                    if not 1 <= len(words) - 1 <= ITEMS_MAX['group']:
                        raise Fault('a group holds 1 to 511 icons')
                    panel['groups'].append((words[1:], where))
                elif key == 'status':
                    if len(words) != 2:
                        raise Fault('expected: status PANEL')
                    status = words[1]
                elif icon is not None and key in ('pen', 'line', 'arc', 'circle', 'fill'):
                    args = [float(w) for w in words[1:]]
                    if not all(math.isfinite(a) and -GRID <= a <= 2 * GRID or key in ('arc',) for a in args):
                        raise Fault('a value is outside the grid')
                    if key == 'pen':
                        if len(args) != 1 or args[0] != int(args[0]) or not 1 <= args[0] <= 9:
                            raise Fault('a pen colour is 1 to 9')
                        icon.colour = int(args[0])
                    elif key == 'line':
                        if len(args) < 4 or len(args) % 2:
                            raise Fault('a line needs at least two points')
                        icon.polyline(args)
                    elif key == 'fill':
                        if len(args) < 6 or len(args) % 2:
                            raise Fault('a fill needs at least three points')
                        icon.fill(args)
                    elif key == 'circle':
                        if len(args) != 3:
                            raise Fault('expected: circle CX CY R')
                        icon.arc(args[0], args[1], args[2], 0, 360)
                    else:
                        if len(args) != 5:
                            raise Fault('expected: arc CX CY R A0 A1')
                        icon.arc(*args)
                else:
                    raise Fault(f'unknown statement "{key}"')
            except (Fault, ValueError, IndexError) as e:
                raise SystemExit(f'{where}: {e}')
    if not sheets or not icons or not panels:
        raise SystemExit(f'{path}: an icon menu needs a sheet, an icon and a panel')
    for i in icons.values():
        if not i.elements:
            raise SystemExit(f'{i.where}: icon {i.name} has no picture')
    names = [p['name'] for p in panels]
    if status is not None and status not in names:
        raise SystemExit(f'{path}: status panel {status} is not a panel')
    return sizes, coloured, names.index(status) if status else 0, sheets, icons, panels


def read_commands(path):
    """{command name: number}."""
    names = {}
    with open(path, encoding='ascii') as f:
        for raw in f:
            if raw[:1].isdigit():
                fields = raw.split('\t')
                names[fields[1]] = int(fields[0])
    return names


def check_commands(icons, panels, commands, calls=None):
    for i in icons.values():
        c = i.command
        if c in commands and calls is not None:
            fault = binding_fault(i.label, c, commands, calls)
            if fault:
                raise SystemExit(f'{i.where}: {fault}')
        if c == '***' or c in commands:
            continue
        if len(c) >= 2 and c[0] == '$' and c[1:].isdigit():
            continue   # a choice of the running input (the dimensioning stage of a parameter group)
        if len(c) in (2, 3) and c[0] in '{}' and 32 < ord(c[1]) < 127 and c[2:] in ('', '+'):
            continue   # an option key of the running 3D input (the selection '{', the move tool '}')
        if len(c) >= 3 and c[0] == '+' and c[1] in '%^+-' and c[2:].isdigit():
            if int(c[2:]) < len(panels):
                continue
            raise SystemExit(f'{i.where}: panel command "{c}" names no panel')
        raise SystemExit(f'{i.where}: "{c}" is neither a command nor a panel command')


def rows_of(sheet):
    return max(1, (len(sheet['icons']) + sheet['columns'] - 1) // sheet['columns'])


def dwb_bytes(sheet):
    cols, rows = sheet['columns'], rows_of(sheet)
    out = bytearray(struct.pack('<i', MAGIC))
    header = [0] * HEADER_WORDS
    header[0], header[1], header[2], header[3], header[4], header[15] = 1, 0, 7, 1, 1, 1
    header[18], header[19] = 2, 2             # construction lines: two vertical, two horizontal
    out += struct.pack(f'<{HEADER_WORDS}h', *header)
    values = [0.0] * VALUE_COUNT
    values[1] = 1.0
    values[2], values[3] = cols * GRID, rows * GRID
    out += struct.pack(f'<{VALUE_COUNT}f', *values)
    out += struct.pack('<2d', 0.0, cols * GRID)   # the frame's vertical lines
    out += struct.pack('<2d', 0.0, rows * GRID)   # and its horizontal ones
    out += b'0'.ljust(20, b'\0') + struct.pack('<3h', 7, 1, 0)
    out += struct.pack('<4f', 0.0, 0.0, cols * GRID, rows * GRID)
    out += bytes(128 + 32 + 128)
    for n, icon in enumerate(sheet['icons']):
        ox, oy = (n % cols) * GRID, (rows - 1 - n // cols) * GRID
        for etype, colour, ints, reals, doubles in icon.elements:
            moved = list(reals)
            if etype == 3:
                moved[0] += ox
                moved[1] += oy
            else:
                moved[0::2] = [x + ox for x in moved[0::2]]
                moved[1::2] = [y + oy for y in moved[1::2]]
            out += struct.pack('<9h', etype, colour, 1, 0, 0, len(ints), 0, len(moved), 0)
            out += struct.pack(f'<{len(ints)}h', *ints)
            out += struct.pack(f'<{len(moved)}{"d" if doubles else "f"}', *moved)
    out += bytes(18)
    return bytes(out)


def imenu_text(sizes, coloured, status, sheets, icons, panels):
    order = [i for s in sheets for i in s['icons']]
    number = {i.name: n for n, i in enumerate(order)}
    lines = ['# imenu: icon menu of quorlin, written by the program at the end of a run',
             '', '# Icon sizes in pixels: small;medium;large main window', '%d;%d;%d' % tuple(sizes),
             '', '# Coloured icons (1) or one-bit icons (0)', '%d' % coloured,
             '', '# Picture sheets: count, then index;file;columns;rows', '%d' % len(sheets)]
    for n, s in enumerate(sheets):
        lines.append('%d;%s;%d;%d' % (n, s['name'], s['columns'], rows_of(s)))
    lines += ['', '# Icon commands: count, then number;sheet;column;row;flag;command;label',
              '%d' % len(order)]
    for n, i in enumerate(order):
        sheet = sheets.index(i.sheet)
        k = i.sheet['icons'].index(i)
        lines.append('%d;%d;%d;%d;0;%s;%s' % (n, sheet, k % i.sheet['columns'], k // i.sheet['columns'],
                                               i.command, i.label))
    lines += ['', '# Panels: count, then the panel shown in the status panel', '%d' % len(panels),
              '%d' % status, '', '# Per panel: index;columns;groups;name, then one line a group:',
              '# count;current;the other alternatives']
    for n, p in enumerate(panels):
        if not p['groups']:
            raise SystemExit(f'{p["where"]}: panel {p["name"]} has no group')
        lines += ['', '# Panel %d' % n, '%d;%d;%d;%s' % (n, p['columns'], len(p['groups']), p['name'])]
        for members, where in p['groups']:
            for m in members:
                if m not in icons:
                    raise SystemExit(f'{where}: no icon {m}')
            lines.append('%d;%s' % (len(members), ';'.join(str(number[m]) for m in members)))
    return '\r\n'.join(lines) + '\r\n'


def main(argv):
    calls = None
    if '--dispatch' in argv:
        k = argv.index('--dispatch')
        calls = read_dispatch(argv[k + 1])
        argv = argv[:k] + argv[k + 2:]
    args = [a for a in argv[1:] if a != '--list']
    if len(args) != 4:
        sys.stderr.write('usage: gen_icons.py icons.txt commands.txt IMENU_OUT SHEET_DIR [--list]'
                         ' [--dispatch cmd_table.cpp]\n')
        return 2
    sizes, coloured, status, sheets, icons, panels = parse(args[0])
    if '--list' in argv:
        print('\n'.join(s['name'] + '.dwb' for s in sheets))
        return 0
    check_commands(icons, panels, read_commands(args[1]), calls)
    text = imenu_text(sizes, coloured, status, sheets, icons, panels)
    os.makedirs(args[3], exist_ok=True)
    os.makedirs(os.path.dirname(os.path.abspath(args[2])), exist_ok=True)
    for s in sheets:
        with open(os.path.join(args[3], s['name'] + '.dwb'), 'wb') as f:
            f.write(dwb_bytes(s))
    with open(args[2], 'w', encoding='ascii', newline='') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
