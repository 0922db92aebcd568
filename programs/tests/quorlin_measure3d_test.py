#!/usr/bin/env python3
"""Measuring inside a typed number in the 3D view of quorlin.exe: a 30 x 40
x 20 box is made, and the move tool's typed coordinates ("k") are answered
with Shift+F1.  The choice of what to measure opens (distance, angle,
horizontal and vertical distance); "1" measures a distance in the 2D view,
from (0, 0) to (30, 40), and the 3D view comes back with 50 as the first
coordinate, ",0,0" completing it.  A second box is moved with "50,0,0"
typed.  The saved drawing, read back by the solids program, holds the two
boxes at the same place.  Shots are kept as measure3d_*.png.

    quorlin_measure3d_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


def new_box(empty, area, name):
    """A 30 x 40 x 20 box made; the move tool shows it and waits."""
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(["30", "40", "20"]), "%s: the box dialog takes the values" % name)
    e2e.park_pointer()
    e2e.shot_until(os.path.join(WORK, "measure3d_%s.png" % name), lambda s: e2e.differs(empty, s, area) > 10)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("measure3d", "NONAME") as run:
        if not run:
            return e2e.report("")
        ww, wh, wx, wy = run.geometry
        area = (20, 70, ww - 170, wh - 80)
        prompt_box = (wx + 10, wy + wh - 110, wx + ww - 240, wy + wh - 10)
        e2e.command("view3d", wait=1.5)
        empty = e2e.named_shot("measure3d", "empty")
        new_box(empty, area, "first")
        e2e.type_text("k")
        time.sleep(0.5)
        e2e.keys("shift+F1")
        check(e2e.wait_shown("Choose"), "Shift+F1 in the 3D view opens the choice of what to measure")
        time.sleep(0.5)
        e2e.named_shot("measure3d", "choice", park=False)
        with e2e.ScreenWatch(prompt_box) as watch:
            e2e.type_text("1")
            time.sleep(1.5)
        check(e2e.gone("Choose"), "the choice closes")
        check(any(e2e.text_lines_read(p, ["Measure a distance: first point"], more=True) for p in watch.pictures),
              "the distance is measured with its own prompt")
        e2e.typed_point(0, 0, wait=0.5)
        e2e.type_text("30,40")
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.named_shot("measure3d", "measured", park=False)
        e2e.type_text(",0,0")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")
        time.sleep(1.0)
        new_box(empty, area, "second")
        e2e.type_text("k")
        time.sleep(0.5)
        e2e.type_text("50,0,0")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.named_shot("measure3d", "placed")
        solids = e2e.each_solid_vertices(run.dir, "measured", DUMP)
        check(solids is not None and len(solids) == 2, "the drawing holds two solids: %r" % (solids and len(solids)))
        if solids and len(solids) == 2:
            a, b = (sorted(tuple(round(v, 6) for v in p) for p in s) for s in solids)
            check(a == b, "the box moved by the measured distance lies where the one moved by 50 does: %r, %r"
                  % (a[:2], b[:2]))
            check(min(p[0] for p in a) != 0 or max(p[0] for p in a) != 30, "the boxes were moved: %r" % (a[:2],))
    return e2e.report("a distance measured in the 3D view is typed into the coordinates")


if __name__ == "__main__":
    sys.exit(main())
