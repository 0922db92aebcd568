#!/usr/bin/env python3
"""Writes the welding symbol libraries and picture menus from their source:

    gen_weld_menus.py weld.txt SYMBOL_DIR PANEL_DIR [--list]

The source format is described at the head of data/symbols/weld.txt.  Each
library becomes SYMBOL_DIR/<library> (the format of gen_symbols.py); each
menu PANEL_DIR/<menu>.glm (its index) and PANEL_DIR/<menu>.dwb (its
picture: a grid of cells, each holding the symbol its index line names,
drawn centred into the cell; the picture's saved view is exactly the grid,
1.33 wide to 1 high, so a click's cell in the dialog is the cell drawn).
With --list the files are printed, one a line.  Any fault in the source
stops the build, naming the line.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_pictures  # noqa: E402
import gen_symbols  # noqa: E402

BOX_HEIGHT = 30.0
BOX_WIDTH = BOX_HEIGHT * 1.33
FILL = 0.7          # of a cell that a symbol may take


class Fault(Exception):
    pass


def numbers(words, count=None):
    try:
        values = [float(w) for w in words]
    except ValueError:
        raise Fault("not a number in %r" % " ".join(words))
    if count is not None and len(values) != count:
        raise Fault("%d numbers wanted" % count)
    if not all(math.isfinite(v) for v in values):
        raise Fault("a value is not finite")
    return values


def arc_points(cx, cy, r, a0, a1):
    if r <= 0:
        raise Fault("a radius above 0")
    while a1 <= a0:
        a1 += 360
    n = max(2, int(math.ceil((a1 - a0) / 5.0)))
    pts = []
    for i in range(n + 1):
        t = math.radians(a0 + (a1 - a0) * i / n)
        pts += [round(cx + r * math.cos(t), 4), round(cy + r * math.sin(t), 4)]
    return pts


def parse(text):
    libraries, menus = {}, []
    library = symbol = menu = None
    for no, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        words = rest.split()
        try:
            if word == "library":
                if symbol or not rest.endswith(".sym"):
                    raise Fault("a library file name ending in .sym, outside a symbol")
                library = libraries.setdefault(rest, [])
            elif word == "symbol":
                if symbol or library is None:
                    raise Fault("a symbol inside a library, not inside a symbol")
                symbol = {"name": rest, "standard": None, "elements": [], "line": no}
            elif word == "standard" and symbol:
                if not rest.startswith("ISO "):
                    raise Fault("the standard must be named")
                symbol["standard"] = rest
            elif word == "line" and symbol:
                v = numbers(words)
                if len(v) < 4 or len(v) % 2:
                    raise Fault("x, y pairs wanted (two at least)")
                symbol["elements"].append(("line", v))
            elif word == "arc" and symbol:
                symbol["elements"].append(("line", arc_points(*numbers(words, 5))))
            elif word == "circle" and symbol:
                x, y, r = numbers(words, 3)
                if r <= 0:
                    raise Fault("a radius above 0")
                symbol["elements"].append(("arc", [x, y, r, 0.0, 360.0]))
            elif word == "end" and symbol:
                if not symbol["standard"] or not symbol["elements"]:
                    raise Fault("a symbol needs its standard and an element")
                if any(s["name"] == symbol["name"] for s in library):
                    raise Fault("symbol %r twice" % symbol["name"])
                library.append(symbol)
                symbol = None
            elif word == "menu":
                if symbol or len(words) != 3:
                    raise Fault("expected: menu NAME COLUMNS ROWS")
                menu = {"name": words[0], "columns": int(words[1]), "rows": int(words[2]), "cells": [],
                        "line": no}
                if menu["columns"] < 1 or menu["rows"] < 1:
                    raise Fault("a menu has a column and a row at least")
                menus.append(menu)
            elif word == "cell" and menu:
                if len(words) < 3:
                    raise Fault("expected: cell COLUMN ROW KEY ...")
                c, r, key = int(words[0]), int(words[1]), words[2]
                if not (1 <= c <= menu["columns"] and 1 <= r <= menu["rows"]):
                    raise Fault("the cell lies outside the menu")
                if any(x["at"] == (c, r) for x in menu["cells"]):
                    raise Fault("cell %d %d twice" % (c, r))
                cell = {"at": (c, r), "key": key}
                if key in ("Z", "T"):
                    # A tolerance symbol: S with its target compartment.
                    cell["key"], cell["target"] = "S", key
                if cell["key"] == "S":
                    more = words[3:]
                    second = more.pop() if more and more[-1].endswith(".glm") else None
                    if len(more) < 2 or more[0] not in libraries:
                        raise Fault("expected: S LIBRARY SYMBOL NAME [SECOND.glm]")
                    names = [s["name"] for s in libraries[more[0]]]
                    name = " ".join(more[1:])
                    if name not in names:
                        raise Fault("no symbol %r in %s" % (name, more[0]))
                    cell.update(library=more[0], number=names.index(name) + 1, second=second)
                    if second and cell.get("target"):
                        raise Fault("a tolerance cell opens no second menu")
                elif key != "N" or len(words) != 3:
                    raise Fault("a cell is S, Z, T or N")
                menu["cells"].append(cell)
            else:
                raise Fault("unknown or misplaced word %r" % word)
        except (Fault, ValueError) as e:
            raise SystemExit("line %d: %s" % (no, e))
    if symbol:
        raise SystemExit("symbol of line %d not ended" % symbol["line"])
    for m in menus:
        for cell in m["cells"]:
            if cell.get("second") and cell["second"][:-4] not in [x["name"] for x in menus]:
                raise SystemExit("menu %s: no menu %s" % (m["name"], cell["second"]))
    return libraries, menus


def glm_text(menu):
    out = ["# %s.glm: picture menu of a symbol command, written by"
           " tools/gen_weld_menus.py" % menu["name"],
           "# picture;columns;rows, then column;row;key (S;library;number[;second menu]"
           " or [;target], N)",
           "%s.dwb;%d;%d" % (menu["name"], menu["columns"], menu["rows"])]
    for cell in menu["cells"]:
        c, r = cell["at"]
        if cell["key"] == "N":
            out.append("%d;%d;N" % (c, r))
        else:
            line = "%d;%d;S;%s;%d" % (c, r, cell["library"], cell["number"])
            if cell["second"]:
                line += ";" + cell["second"]
            if cell.get("target"):
                line += ";" + cell["target"]
            out.append(line)
    return "\r\n".join(out) + "\r\n"


def cell_box(menu, c, r):
    """x0, y0, x1, y1 of cell (c, r); row 1 is the top row."""
    w, h = BOX_WIDTH / menu["columns"], BOX_HEIGHT / menu["rows"]
    return (c - 1) * w, BOX_HEIGHT - r * h, c * w, BOX_HEIGHT - (r - 1) * h


def symbol_points(sym):
    pts = []
    for kind, v in sym["elements"]:
        if kind == "line":
            pts += list(zip(v[0::2], v[1::2]))
        else:
            x, y, r = v[:3]
            pts += [(x - r, y - r), (x + r, y + r)]
    return pts


def picture(menu, libraries):
    p = gen_pictures.Picture(menu["name"], 0, 0, menu["name"])
    p.colour = 8
    for c in range(menu["columns"] + 1):
        x = c * BOX_WIDTH / menu["columns"]
        p.polyline([x, 0, x, BOX_HEIGHT])
    for r in range(menu["rows"] + 1):
        y = r * BOX_HEIGHT / menu["rows"]
        p.polyline([0, y, BOX_WIDTH, y])
    p.colour = 7
    for cell in menu["cells"]:
        x0, y0, x1, y1 = cell_box(menu, *cell["at"])
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        if cell["key"] == "N":
            # No symbol: a circle struck through.
            r = min(x1 - x0, y1 - y0) * 0.25
            p.arc(cx, cy, r, 0, 360)
            p.polyline([cx - r * 1.2, cy - r * 1.2, cx + r * 1.2, cy + r * 1.2])
            continue
        sym = libraries[cell["library"]][cell["number"] - 1]
        pts = symbol_points(sym)
        sx0, sy0 = min(x for x, _ in pts), min(y for _, y in pts)
        sx1, sy1 = max(x for x, _ in pts), max(y for _, y in pts)
        k = min(FILL * (x1 - x0) / max(sx1 - sx0, 1e-6), FILL * (y1 - y0) / max(sy1 - sy0, 1e-6))
        mx, my = (sx0 + sx1) / 2, (sy0 + sy1) / 2
        for kind, v in sym["elements"]:
            if kind == "line":
                out = []
                for x, y in zip(v[0::2], v[1::2]):
                    out += [cx + (x - mx) * k, cy + (y - my) * k]
                p.polyline(out)
            else:
                p.arc(cx + (v[0] - mx) * k, cy + (v[1] - my) * k, v[2] * k, 0, 360)
    return gen_pictures.dwb_bytes(p, (0.0, 0.0, BOX_WIDTH, BOX_HEIGHT))


def main(argv):
    args = [a for a in argv[1:] if a != "--list"]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(args[0], encoding="ascii") as f:
        libraries, menus = parse(f.read())
    outputs = [(os.path.join(args[1], name), gen_symbols.image(syms)) for name, syms in libraries.items()]
    for m in menus:
        outputs.append((os.path.join(args[2], m["name"] + ".glm"), glm_text(m).encode("ascii")))
        outputs.append((os.path.join(args[2], m["name"] + ".dwb"), picture(m, libraries)))
    if "--list" in argv:
        print("\n".join(path for path, _ in outputs))
        return 0
    for path, data in outputs:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
