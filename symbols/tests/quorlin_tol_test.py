#!/usr/bin/env python3
"""Tolerance symbols and weld seam marks in quorlin.exe end to end, played
from a macro file as a user's session would be.  Command 418 composes a
tolerance frame of two rows (a tolerance with a datum letter, then a second
tolerance on the next row), accepts it, which writes "tol.con", and places
it on a leader of three points whose last segment is squared; command 418
again places a datum identifier dragged to the right of its feature;
command 419 places six seam marks around a centre.  The saved drawing is
read back with the independent decoder: the texts of the frame and the
datum letter, the frame's compartments on the leader end, the datum
triangle, and the six circles on their pattern circle.  The screenshot is
kept as tol_placed_kept.png.

    quorlin_tol_test.py
"""
import math
import os
import sys

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# Answerable items of the tolerance dialog, in the order they are made.
KIND_DATUM = 2
TOLERANCE, DATUM1 = 3, 6
LETTER = 8
NEXT_ROW = 10
OK = 18
# Of the seam-mark dialog.
SEAM_SIZE, SEAM_COUNT, SEAM_OK = 3, 4, 5


def panel(item, texts=()):
    """A dialog answer: the fields' texts (by item), then the item fired."""
    return (["Panel;+;%d;%d;1;" % (len(texts), item)] +
            [">Text;%d;%s" % (n, t) for n, t in texts])


def run(d):
    prog, g = macro.at_command_line(d)
    if not prog:
        return None
    try:
        records = ["CmdN;+;418"]
        records += panel(NEXT_ROW, ((TOLERANCE, "0.05"), (DATUM1, "A")))
        records += panel(OK, ((TOLERANCE, "0.1"),))
        records += [macro.pt(100, 100), macro.pt(100, 130), macro.pt(140, 131), "RET;CoordP", "RET;CoordP"]
        records += ["CmdN;+;418"]
        records += panel(KIND_DATUM)
        records += panel(OK, ((LETTER, "A"),))
        records += [macro.pt(200, 100), macro.pt(240, 102), "RET;CoordP"]
        records += ["CmdN;+;419"]
        records += panel(SEAM_OK, ((SEAM_SIZE, "2.5"), (SEAM_COUNT, "6")))
        records += [macro.pt(300, 100), macro.pt(310, 100), "RET;CoordP"]
        return e2e.placed_and_saved(prog, g, d, "tol", records, "the symbols")
    finally:
        e2e.stop(prog)


def check_settings(con):
    with open(con, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    values = [l for i, l in enumerate(lines) if i >= 3 and l and not l.startswith("#")]
    check(len(values) == 229, "229 value lines in tol.con: %d" % len(values))
    check("0.1" in values and "A" in values, "the typed texts are kept: %r" % values[9:40])


def check_drawing(path):
    ents = e2e.dwb_entities(path)
    texts = [t for kind, _, t, _ in ents if kind == 7]
    for want in ("0.05", "0.1"):
        check(texts.count(want) == 1, "the text %r is stored once: %r" % (want, texts))
    check(texts.count("A") == 2, "the datum reference and the datum letter: %r" % texts)
    lines = [r for kind, _, _, r in ents if kind == 2]
    # The frame's leader: its last segment squared onto y = 130.
    leader = [r for r in lines if len(r) == 6 and abs(r[2] - 100) < 1e-6 and abs(r[3] - 130) < 1e-6]
    check(len(leader) == 1 and abs(leader[0][5] - 130) < 1e-6 and abs(leader[0][4] - 140) < 1e-6,
          "the leader ends squared at (140, 130): %r" % leader)
    boxes = [r for r in lines if len(r) == 10 and abs(r[0] - 140) < 1e-6]
    check(len(boxes) >= 2, "the frame's compartments start at the leader end: %r" % boxes)
    if boxes:
        top = max(r[1] for r in boxes)
        bottoms = sorted({round(r[5], 6) for r in boxes})
        check(len(bottoms) == 2, "two rows: %r" % boxes)
        check(abs(top - 130) < 1e-6 or any(abs((r[1] + r[5]) / 2 - 130) < 1e-6 for r in boxes)
              or min(abs(b - 130) for b in bottoms) < 1e-6, "a row line or middle on the leader end: %r" % boxes)
    squares = [r for r in lines if len(r) == 10 and abs((r[1] + r[5]) / 2 - 100) < 1e-6 and r[0] > 200]
    check(len(squares) == 1, "the datum square on the feature's height: %r" % squares)
    triangles = [r for r in lines if len(r) == 8 and abs(r[0] - 200) < 1e-6]
    check(len(triangles) == 1, "the datum triangle on the feature: %r" % triangles)
    circles = [r for kind, _, _, r in ents if kind == 3]
    check(len(circles) == 6, "six seam marks: %r" % circles)
    for c in circles:
        check(abs(math.hypot(c[0] - 300, c[1] - 100) - 10) < 1e-6 and abs(c[2] - 1.25) < 1e-6,
              "a seam mark of radius 1.25 on the pattern circle: %r" % c)


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "tol")
    saved = run(d)
    con = os.path.join(d, "cfg", "tol.con")
    check(os.path.exists(con), "OK writes tol.con")
    if os.path.exists(con):
        check_settings(con)
    if saved:
        check_drawing(saved)
    return e2e.report("a two-row tolerance frame, a datum identifier and six seam marks placed and saved")


if __name__ == "__main__":
    sys.exit(main())
