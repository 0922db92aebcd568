#!/usr/bin/env python3
"""Welding symbols in quorlin.exe end to end, played from macro files as a
user's session would be.  A first run sets the staggered-weld option
(command 421, written to "dwformat.con"), opens the welding symbol dialog
(command 417) and accepts it, which writes "weld.con" into the user's
configuration folder; that file is read here (three header lines, 191 value
lines) and edited as a user would: weld symbols for both sides and a
supplementary symbol above, chosen by library file and number.  A second run
opens the dialog again, types the texts of side 1, switches to side 2 and
types its texts, chooses the weld-all-round circle and a tail with the
process number in a box (typed in the tail dialog), accepts, places the
symbol by its arrow tip and knee, saves the drawing and ends.  The saved
drawing is read back with the independent decoder: the texts of both sides,
the circle at the knee, the three library symbols, the reference line from
the knee and the boxed tail.  The screenshot is kept as weld_placed.png.

    quorlin_weld_test.py
"""
import os
import sys

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# Answerable items of the welding symbol dialog, in the order they are made.
SIZE, COUNT, LENGTH, PITCH = 1, 2, 3, 4
TAIL_BOX = 8
KNEE_ALL_ROUND = 10
SIDE_2 = 17
TAKE_TEXTS = 19
OK = 20


def panel(item, texts=()):
    """A dialog answer: the fields' texts, then the item fired."""
    return ["Panel;+;%d;%d;1;" % (len(texts), item)] + [">Text;%d;%s" % (k + 1, t) for k, t in enumerate(texts)]


def value_lines(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return lines, [i for i, l in enumerate(lines) if i >= 3 and l and not l.startswith("#")]


def first_run(d, con):
    prog, g = macro.at_command_line(d)
    if not prog:
        return False
    try:
        # The staggered-weld option (command 421): the second choice, accepted.
        records = ["CmdN;+;421"] + panel(2) + panel(3)
        records += ["CmdN;+;417"] + panel(OK) + ["ESC;CoordP"]
        macro.play(macro.write_macro(d, "accept", records), 2)
        check(e2e.wait_until(lambda: os.path.exists(con), 40), "OK writes weld.con: %s" % e2e.error_log(d))
        dwformat = os.path.join(d, "cfg", "dwformat.con")
        with open(dwformat, "rb") as f:
            rows = [r for r in f.read().decode("latin-1").split("\r\n") if r]
        comment = "# Weld symbol option"
        check(comment in rows and rows[rows.index(comment) + 1] == "1",
              "command 421 writes the option 1 into dwformat.con: %r" % rows[-3:])
        check(prog.poll() is None, "the program runs on after the command")
    finally:
        e2e.stop(prog)
    return os.path.exists(con)


def edit_settings(con):
    lines, values = value_lines(con)
    check(lines[0] == "#" + "-" * 58 and lines[1].startswith("#   ") and lines[2] == lines[0],
          "the three header lines: %r" % lines[:3])
    check(len(values) == 191, "191 value lines: %d" % len(values))
    if len(values) != 191:
        return
    # Texts of items 0..5 and 6..11, then their styles of nine values each
    # (the first the symbol number).
    put = {1: "weld.sym", 2: "weldsup.sym", 7: "weld.sym",
           12 + 9 * 1: "2", 12 + 9 * 2: "2", 12 + 54 + 9 * 1: "9"}
    for k, v in put.items():
        lines[values[k]] = v
    with open(con, "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))


def second_run(d):
    prog, g = macro.at_command_line(d)
    if not prog:
        return None
    try:
        records = ["CmdN;+;417"]
        records += panel(SIDE_2, ("a5", "2", "50", "5"))
        records += panel(TAKE_TEXTS, ("a4", "3", "40"))
        records += panel(KNEE_ALL_ROUND)
        records += panel(TAIL_BOX)
        records += panel(2, ("111",))            # the tail dialog: its field, OK
        records += panel(OK)
        records += [macro.pt(100, 100), macro.pt(130, 120), "RET;CoordP"]
        return e2e.placed_and_saved(prog, g, d, "weld", records, "the symbol")
    finally:
        e2e.stop(prog)


def check_drawing(path):
    ents = e2e.dwb_entities(path)
    texts = [t for kind, _, t, _ in ents if kind == 7]
    for want in ("a5", "a4", "2", "3", "x", "50", "40", "(5)", "111"):
        check(want in texts, "the text %r is stored: %r" % (want, texts))
    check(texts.count("x") == 2, "a sign on either side: %r" % texts)
    symbols = [e for e in ents if e[0] == 4]
    check(len(symbols) == 3, "three library symbols: %d" % len(symbols))
    size = [r for kind, _, t, r in ents if kind == 7 and t == "a5"]
    circles = [r for kind, _, _, r in ents if kind == 3]
    check(len(circles) == 1, "one circle: %r" % circles)
    if size and circles:
        h = size[0][2]
        cx, cy, r, a0, a1 = circles[0][:5]
        check(abs(cx - 130) < 1e-3 and abs(cy - 120) < 1e-3, "the circle at the knee: %r" % circles[0])
        check(abs(r - 0.4 * h) < 1e-3 and (a0, a1) == (0, 360), "radius 0.4 h (h %g): %r" % (h, circles[0]))
    lines = [r for kind, i, _, r in ents if kind == 2]
    reference = [r for r in lines if len(r) == 4 and abs(r[1] - 120) < 1e-6 and abs(r[3] - 120) < 1e-6
                 and abs(r[2] - 130) < 1e-6]
    check(len(reference) == 1, "the reference line ends at the knee: %r" % lines)
    boxes = [r for r in lines if len(r) == 10]
    check(len(boxes) == 1, "the tail's box: %r" % lines)
    if reference and boxes:
        check(boxes[0][0] > reference[0][0], "the box lies beyond the row's end")


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "weld")
    con = os.path.join(d, "cfg", "weld.con")
    if first_run(d, con):
        edit_settings(con)
        saved = second_run(d)
        if saved:
            check_drawing(saved)
    return e2e.report("a welding symbol with both sides, a circle at the knee and a boxed tail placed and saved")


if __name__ == "__main__":
    sys.exit(main())
