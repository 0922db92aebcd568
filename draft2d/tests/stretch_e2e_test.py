#!/usr/bin/env python3
"""The stretch and offset commands of quorlin.exe end to end, played from
macro files as a user's session would be.  A first macro draws the sources
(polylines, a horizontal dimension, a circle and a contour group); then
stretch (63) across a cut line, stretch211 horizontally, vertically and
along a picked line, stretch376 by a window (kept with Enter, then dragged
again and taken back with the step-back key and with Esc), and offset (62)
of a line, a circle through a point, a single polyline segment and an
existing contour.  The drawing saved by a macro (command 118) is read back
by the independent decoder of the drawing files and compared with the
geometry the commands must have made; one "undo" takes back exactly the
last pass.

    stretch_e2e_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def win(path):
    return "Z:" + path.replace("/", "\\")


def pt(x, y):
    return "CoordR;+;%g;%g" % (x, y)


def sel(x, y):
    return "SegR;+;_;%g;%g" % (x, y)


def pick(x, y):
    return "Seg1R;+;_;%g;%g" % (x, y)


def panel(item, value=1, text=";", fields=()):
    lines = ["Panel;+;%d;%d;%d;%s" % (len(fields), item, value, text)]
    lines += [">Text;%d;%s" % f for f in fields]
    return lines


def polyline(*points):
    return ["CmdN;+;0"] + [pt(x, y) for x, y in points] + ["RET;CoordP", "ESC;CoordP"]


def write_macro(d, name, records):
    with open(os.path.join(d, name + ".mcr"), "wb") as f:
        f.write(("\r\n".join(records) + "\r\n\r\n\r\n").encode("ascii"))
    return e2e.typed_path(os.path.join(d, name))


def play(d, name, records, wait=3.0):
    e2e.type_text("!" + write_macro(d, name, records))
    e2e.keys("Return")
    time.sleep(wait)


SOURCES = (
    # 63: a polyline and a horizontal dimension measuring 40, cut at x = 40.
    polyline((20, 20), (60, 20), (60, 40))
    + ["CmdN;+;24", pt(20, 60), pt(60, 60), pt(40, 75), "RET;CoordP", "ESC;CoordP"]
    # 211 horizontally, vertically and along the line from (300, 20) to (340, 60).
    + polyline((120, 20), (160, 20), (160, 40))
    + polyline((220, 20), (220, 50))
    + polyline((300, 20), (340, 60))
    + polyline((300, 80), (320, 80))
    # 376: a line with one end in the window.
    + polyline((20, 150), (60, 150))
    # 62: a line, a circle, a polyline of three segments, a square group.
    + polyline((120, 150), (160, 150))
    + ["CmdN;+;11", pt(220, 160), "Double;+;1;10", "ESC;CoordP"]
    + polyline((300, 150), (320, 150), (320, 170), (340, 170))
    + polyline((40, 220), (60, 220), (60, 240), (40, 240), (40, 220))
    # The group of the square, chained from its corner (the group command
    # takes its start, the entities, then the name).
    + ["CmdN;+;134", pick(40, 225), sel(50, 220), "RET;SegR", "Str;+;sq", "ESC;Seg1R"]
)

COMMANDS = [
    ("stretch", ["CmdN;+;63", pt(200, 280), pt(210, 280), pt(40, 0), pt(40, 100), pt(80, 50),
                 sel(50, 20), sel(25, 75), "RET;SegR", "ESC;CoordP"]),
    ("horizontal", ["CmdN;+;211", "Menu;+;1", pt(140, 30), pt(180, 30), sel(150, 20), "RET;SegR",
                    pt(160, 20), pt(175, 35), "RET;CoordP", "ESC;CoordP"]),
    ("vertical", ["CmdN;+;211", "Menu;+;2", pt(220, 35), pt(230, 60), sel(220, 45), "RET;SegR",
                  pt(220, 50), pt(240, 62), "RET;CoordP", "ESC;CoordP"]),
    ("along", ["CmdN;+;211", "Menu;+;3", pick(320, 40), pt(310, 80), pt(330, 90), sel(305, 80), "RET;SegR",
               pt(320, 80), pt(330, 95), "RET;CoordP", "ESC;CoordP"]),
    ("window", ["CmdN;+;376", "Region;+;40;130;80;170", pt(60, 150), pt(70, 160), "RET;CoordP",
                # dragged again: the step back and Esc both put it back
                "Region;+;40;130;80;170", pt(70, 160), pt(90, 190), "BS;CoordP",
                sel(50, 155), "RET;SegR", pt(70, 160), pt(95, 195), "ESC;CoordP"]),
    # 62: two copies of the line at 5 to its upper side.
    ("offset line", ["CmdN;+;62"] + panel(10, fields=[(1, "2"), (2, "5")]) + [pick(140, 150), pt(140, 170),
                                                                              "ESC;Seg1R"]),
    # Through a point: the circle's copy passes through (235, 160).
    ("offset circle", ["CmdN;+;62"] + panel(4) + panel(10, fields=[(1, "1"), (2, "5")]) +
     [pick(230, 160), pt(235, 160), "ESC;Seg1R"]),
    # Only the picked (middle) segment, by distance 3 to its right.
    ("offset segment", ["CmdN;+;62"] + panel(3) + panel(8) + panel(10, fields=[(1, "1"), (2, "3")]) +
     [pick(320, 160), pt(330, 160), "ESC;Seg1R"]),
    # The square group outward by 4, twice.
    ("offset contour", ["CmdN;+;62"] + panel(6) + panel(10, fields=[(1, "2"), (2, "4")]) +
     [pick(50, 220), pt(50, 200), "ESC;Seg1R"]),
]


def saved(d, name):
    """The drawing saved by a played macro: the decoder's entity lines."""
    path = os.path.join(d, name + ".dwa")
    macro = os.path.join(d, "save_%s.mcr" % name)
    with open(macro, "wb") as f:
        f.write(("CmdN;+;118\r\nFile;+;%s\r\n\r\n" % win(path)).encode())
    e2e.type_text("!" + e2e.typed_path(macro))
    e2e.keys("Return")
    deadline = time.time() + 60
    while time.time() < deadline and not (os.path.exists(path) and os.path.getsize(path) > 0):
        time.sleep(0.2)
    time.sleep(1)
    check(os.path.exists(path), "the macro saved %s: %s" % (name, e2e.error_log(d)))
    if not os.path.exists(path):
        return []
    return [line for line in dwg_decode.decode(path) if line.startswith("entity")]


def fields(line):
    head, ints, text, reals = [p.strip() for p in line.split("|")[:4]]
    kind = int(head.split()[1]) & 0x7F
    return kind, [int(v) for v in ints.split()], text, [float(v) for v in reals.split()] if reals != "-" else []


def lines_of(entities):
    return [r for k, _, _, r in map(fields, entities) if k == 2]


def near(a, b, tol=1e-6):
    return len(a) == len(b) and all(abs(x - y) <= tol for x, y in zip(a, b))


def has_line(entities, pts, tol=1e-6):
    return any(near(r[:2 * (len(r) // 2)], pts, tol) for r in lines_of(entities))


def expectations(entities):
    ents = list(map(fields, entities))
    check(has_line(entities, [20, 20, 70, 20, 70, 40]), "63 moved the vertices beyond the cut line")
    dims = [(i, t, r) for k, i, t, r in ents if k == 8]
    check(len(dims) == 1, "one dimension: %r" % dims)
    if dims:
        _, text, r = dims[0]
        check(abs(r[9] - 20) < 1e-6 and abs(r[13] - 70) < 1e-6, "63 stretched the dimension: %r" % r[:16])
        shown = bytes.fromhex(text).split(b"\0")[0].decode("latin-1") if text != "-" else ""
        check(shown.startswith("50"), "the dimension shows its new value 50: %r" % shown)
    check(has_line(entities, [120, 20, 175, 20, 175, 40]), "211 moved along x only")
    check(has_line(entities, [220, 20, 220, 62]), "211 moved along y only")
    check(has_line(entities, [300, 80, 332.5, 92.5]), "211 moved along the picked line")
    check(has_line(entities, [20, 150, 70, 160]), "376 moved the end inside the window, the drags after it undone")
    for y in (155, 160):
        check(has_line(entities, [120, y, 160, y]), "62 made the line's copy at y %d" % y)
    arcs = [r for k, _, _, r in ents if k == 3]
    check(any(near(r[:3], [220, 160, 15]) for r in arcs), "62 made the circle's copy through the point: %r" % arcs)
    check(has_line(entities, [323, 150, 323, 170]), "62 copied the single segment")
    for d in (4, 8):
        # The square's group holds its closed polyline; the copies are
        # groups of the same, closed at the corner the outline starts at.
        lo, hi = 40 - d, 60 + d
        check(has_line(entities, [lo, 220 - d, hi, 220 - d, hi, 240 + d, lo, 240 + d, lo, 220 - d]),
              "62 made the contour's copy at %d: %r" % (d, lines_of(entities)[-3:]))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("stretch") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        play(d, "sources", SOURCES, 6)
        for name, records in COMMANDS:
            play(d, name.replace(" ", "_"), records)
        after = saved(d, "after")
        expectations(after)
        check("not built" not in e2e.error_log(d), "no command said it is not built: %s" % e2e.error_log(d))
        # One undo takes back the last pass: the contour's two copies.
        e2e.type_text("undo")
        e2e.keys("Return")
        time.sleep(2)
        undone = saved(d, "undone")
        n_after, n_undone = len(after), len(undone)
        groups = [sum(1 for k, *_ in map(fields, e) if k == 12) for e in (after, undone)]
        check(n_after - n_undone == 4, "undo removed the two copies of the contour, a head and its closed "
              "polyline each (%d -> %d entities)" % (n_after, n_undone))
        check(groups == [3, 1], "three groups, one left after the undo: %r" % groups)
        check(has_line(undone, [120, 160, 160, 160]), "the line's copies stay")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)
    return e2e.report("stretch and offset played from macros made the expected drawing, one undo step a pass")


if __name__ == "__main__":
    sys.exit(main())
