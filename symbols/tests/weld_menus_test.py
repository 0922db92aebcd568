#!/usr/bin/env python3
"""The shipped picture menus of the welding symbol command: every index
names its picture, whose saved view is exactly the grid (1.33 wide to 1
high), and every "S" cell of the picture, read with the independent drawing
decoder, holds the figure of the library symbol its line names (the
symbol's elements, scaled and moved into the cell); the "N" cell holds its
sign.  The generator refuses a cell naming a symbol its library lacks."""
import math
import os
import struct
import subprocess
import sys
import tempfile

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
BINARY = os.environ["QUORLIN_BINARY_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
import dwg_decode  # noqa: E402

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def library(path):
    """{number: [(kind, points)]} of a symbol library: polylines as point
    lists, circles as (centre, radius)."""
    with open(path, "rb") as f:
        data = f.read()
    (magic,) = struct.unpack_from("<i", data, 0)
    assert magic == 100145, path
    at, out = 4, {}
    while True:
        (number,) = struct.unpack_from("<h", data, at)
        at += 2
        if number == 0:
            return out
        head = struct.unpack_from("<8h", data, at)
        at += 16
        ints = struct.unpack_from("<%dh" % head[5], data, at)
        at += 2 * head[5] + head[6]
        reals = struct.unpack_from("<%df" % head[7], data, at)
        at += 4 * head[7]
        elements, i, r = [], 7, 4
        while i < len(ints) and ints[i] != 0:
            if ints[i] == 1:
                n = ints[i + 1]
                elements.append(("line", [(reals[r + 2 * k], reals[r + 2 * k + 1]) for k in range(n)]))
                r, i = r + 2 * n, i + 3
            elif ints[i] == 2:
                elements.append(("circle", [(reals[r], reals[r + 1]), (reals[r + 2], 0)]))
                r, i = r + 5, i + 1
            else:
                raise ValueError("element %d" % ints[i])
        out[number] = elements


def picture(path):
    """The saved view and the elements (colour, kind, points) of a picture."""
    with open(path, "rb") as f:
        dump = dwg_decode.decode_dwb(f.read())
    view, elements = None, []
    for line in dump:
        if line.startswith("view "):
            view = [float(v) for v in line.split()[1:5]]
        if not line.startswith("entity "):
            continue
        parts = [p.strip() for p in line[len("entity "):].split("|")]
        head = [int(v) for v in parts[0].split()]
        reals = [float(v) for v in parts[3].split()]
        if head[0] == 2:
            elements.append((head[1], "line", list(zip(reals[0::2], reals[1::2]))))
        elif head[0] == 3:
            elements.append((head[1], "circle", [(reals[0], reals[1]), (reals[2], 0)]))
    return view, elements


def normalised(elements):
    """The elements moved to their lower left corner and scaled to a unit
    size, circles by their extent; sorted, rounded."""
    pts = []
    for kind, p in elements:
        if kind == "line":
            pts += p
        else:
            (x, y), (r, _) = p
            pts += [(x - r, y - r), (x + r, y + r)]
    x0, y0 = min(x for x, _ in pts), min(y for _, y in pts)
    size = max(max(x for x, _ in pts) - x0, max(y for _, y in pts) - y0)
    out = []
    for kind, p in elements:
        if kind == "line":
            out.append(("line", tuple((round((x - x0) / size, 3), round((y - y0) / size, 3)) for x, y in p)))
        else:
            (x, y), (r, _) = p
            out.append(("circle", (round((x - x0) / size, 3), round((y - y0) / size, 3), round(r / size, 3))))
    return sorted(out)


def same_figure(a, b, tol=0.003):
    """Normalised figures equal to the float precision of a library."""
    if len(a) != len(b):
        return False
    for (ka, pa), (kb, pb) in zip(a, b):
        fa = [v for p in pa for v in (p if isinstance(p, tuple) else (p,))]
        fb = [v for p in pb for v in (p if isinstance(p, tuple) else (p,))]
        if ka != kb or len(fa) != len(fb) or any(abs(x - y) > tol for x, y in zip(fa, fb)):
            return False
    return True


def inside(points, box, slack=1e-6):
    x0, y0, x1, y1 = box
    return all(x0 - slack <= x <= x1 + slack and y0 - slack <= y <= y1 + slack for x, y in points)


def check_menu(name, libraries, menus):
    with open(os.path.join(BINARY, "panels", name), "rb") as f:
        lines = [l for l in f.read().decode("ascii").split("\r\n") if l and not l.startswith("#")]
    pic, columns, rows = lines[0].split(";")
    columns, rows = int(columns), int(rows)
    view, elements = picture(os.path.join(BINARY, "panels", pic))
    w, h = view[2] - view[0], view[3] - view[1]
    check(view[:2] == [0, 0] and abs(w / h - 1.33) < 1e-6, "%s: the view is the grid, 1.33 : 1: %r" % (pic, view))
    figures = [e for e in elements if e[0] != 8]
    named = set()
    for line in lines[1:]:
        f = line.split(";")
        c, r, key = int(f[0]), int(f[1]), f[2]
        check((c, r) not in named, "%s: cell %d %d named once" % (name, c, r))
        named.add((c, r))
        box = ((c - 1) * w / columns, h - r * h / rows, c * w / columns, h - (r - 1) * h / rows)
        held = [(kind, p) for _, kind, p in figures
                if inside(p if kind == "line" else [p[0]], box)]
        if key == "N":
            check(held, "%s: the cell %d %d shows its sign" % (name, c, r))
            continue
        check(key == "S", "%s: a key S or N: %r" % (name, line))
        lib, number = f[3], int(f[4])
        symbol = libraries[lib].get(number)
        check(symbol is not None, "%s: %s holds symbol %d" % (name, lib, number))
        if symbol:
            check(same_figure(normalised(held), normalised(symbol)),
                  "%s: cell %d %d shows symbol %d of %s:\n %r\n %r" % (name, c, r, number, lib, normalised(held),
                                                                     normalised(symbol)))
        if len(f) > 5 and f[5].endswith(".glm"):
            check(f[5] in menus, "%s: the second menu %s is shipped" % (name, f[5]))
        elif len(f) > 5:
            check(f[5] in ("Z", "T"), "%s: a tolerance cell's target is Z or T: %r" % (name, line))
    check(len(named) > 0, "%s names cells" % name)


def check_refusal():
    with tempfile.TemporaryDirectory() as t:
        src = os.path.join(t, "w.txt")
        with open(src, "w") as f:
            f.write("library a.sym\nsymbol one\nstandard ISO 2553 x\nline 0 0 1 1\nend\n"
                    "menu m 1 1\ncell 1 1 S a.sym two\n")
        r = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "gen_weld_menus.py"), src, t, t],
                           capture_output=True, text=True)
        check(r.returncode != 0 and "line 7" in (r.stderr + r.stdout), "a missing symbol is refused: %r" % r.stderr)


def main():
    libraries = {n: library(os.path.join(BINARY, "symbols", n)) for n in ("weld.sym", "weldsup.sym", "tol.sym")}
    menus = ("weld1.glm", "welda11.glm", "tol1.glm")
    for m in menus:
        check_menu(m, libraries, menus)
    check(len(libraries["weld.sym"]) >= 12 and len(libraries["weldsup.sym"]) >= 5, "the libraries are filled")
    # The tolerance symbols are scaled by 0.02 x h about their origin into a
    # compartment: each is centred on the origin and about 50 units across.
    check(len(libraries["tol.sym"]) >= 19, "the tolerance library is filled")
    for number, elements in libraries["tol.sym"].items():
        pts = []
        for kind, p in elements:
            pts += p if kind == "line" else [(p[0][0] - p[1][0], p[0][1] - p[1][0]),
                                              (p[0][0] + p[1][0], p[0][1] + p[1][0])]
        x0, x1 = min(x for x, _ in pts), max(x for x, _ in pts)
        y0, y1 = min(y for _, y in pts), max(y for _, y in pts)
        check(abs(x0 + x1) <= 6 and abs(y0 + y1) <= 6 and 40 <= max(x1 - x0, y1 - y0) <= 51,
              "tol.sym symbol %d centred and about 50 across: %r" % (number, (x0, y0, x1, y1)))
    check_refusal()
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
