"""Drawing files for the end-to-end scripts, written from the file layout
(no 3D section), and their lines read back by the independent decoder."""
import os
import struct

import dwg_decode

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]


def drawing(path, lines, inch=False, group=None):
    """A binary drawing of the shipped default drawing's settings (its grid
    off) and the given lines (x0, y0, x1, y1), written from the file layout: no 3D
    section.  inch: the unit flag says inches.  group: an id; every line is
    a member of that parameter group, whose row the file carries."""
    with open(os.path.join(SOURCE, "data", "lib", "cfg", "defdr.con"), "rb") as f:
        text = f.read().decode("latin-1")
    rows = [r for r in text.split("\r\n")]
    tokens = " ".join(rows[:14]).split()
    header = [int(v) for v in tokens[:35]]
    header[17] = 0   # no grid: the screen checks compare shots across erases
    values = [float(v) for v in tokens[35:70]]
    at = 14
    levels = []
    for _ in range(max(header[3], 0)):
        name = rows[at]
        colour, lt, number = (int(v) for v in rows[at + 1].split())
        levels.append((name, colour, lt, number))
        at += 2
    view = [float(v) for v in " ".join(rows[at:at + 18]).split()][:76]
    view += [0.0] * (76 - len(view))
    for k in (18, 19, 22, 23):
        header[k] = 0
    header[3] = len(levels)
    if inch:
        header[4] = 0
    out = struct.pack("<i", 100146) + struct.pack("<35h", *header) + struct.pack("<35f", *values)
    for name, colour, lt, number in levels:
        out += name.encode("latin-1")[:19].ljust(20, b"\0") + struct.pack("<3h", colour, lt, number)
    out += struct.pack("<76f", *view)
    n_links = 4 if group else 0
    for i, (x0, y0, x1, y1) in enumerate(lines):
        out += struct.pack("<9h", 2, 1, 1, 0, 0, 2, 0, 4, n_links) + struct.pack("<2h", 2, 0)
        out += struct.pack("<4d", x0, y0, x1, y1)
        if group:
            out += struct.pack("<4h", 1, group, 2, i + 1)
    out += struct.pack("<9h", 0, 1 if group else 0, 0, 0, 0, 0, 0, 0, 0)
    if group:
        out += struct.pack("<5h", group, 2, 0, 1, 1) + struct.pack("<2h", 1, 2) + struct.pack("<d", 12.5)
        out += struct.pack("<5h", 0, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(out)


def entity_chunk(etype, colour, lt, level, ints, text, reals, fmt="d"):
    """The file form of one entity: its head, integers, text bytes and reals
    (packed as fmt, "d" or "f")."""
    return (struct.pack("<9h", etype, colour, lt, level, 0, len(ints), len(text), len(reals), 0)
            + struct.pack("<%dh" % len(ints), *ints) + text + struct.pack("<%d%s" % (len(reals), fmt), *reals))


def drawing_of(path, chunks):
    """A drawing as drawing() writes it, of no lines but the given entity
    chunks."""
    drawing(path, [])
    with open(path, "rb") as f:
        data = f.read()
    end = struct.calcsize("<9h")
    with open(path, "wb") as f:
        f.write(data[:-end] + b"".join(chunks) + data[-end:])


def groups(path):
    """The ids of the parameter-group rows of a drawing file."""
    return [int(line.split()[1]) for line in dwg_decode.decode(path) if line.startswith("group ")]


def line_entities(path):
    """The lines of a drawing file as (x0, y0, x1, y1), by the decoder."""
    out = []
    for line in dwg_decode.decode(path):
        if line.startswith("entity 2 "):
            out.append(tuple(round(float(v), 6) for v in line.split("|")[3].split()))
    return sorted(out)
