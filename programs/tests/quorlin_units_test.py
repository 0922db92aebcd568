#!/usr/bin/env python3
"""A drawing converted from millimetres to inches in quorlin.exe, on the
test's own display: a 30 x 40 x 20 box made in the 3D view of a millimetre
drawing is saved by a played macro; command 195, played, converts the
drawing (Return takes the convert button) and the drawing is saved again.
Both files are read back: the header's unit word says millimetres, then
inches, and every vertex of the box in the second file is the one of the
first divided by 25.4 (solidops_dwbsolids generates the solids from the
files).  195 is a command of the 2D view; back in 3D, the view shows the
same picture as before: its window and centre were converted with the
solids.  Screenshots kept.

    quorlin_units_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("units")
shot_until = e2e.shots_until("units")


def unit_word(path):
    """Word 4 of the drawing file's header (1 millimetres, 0 inches)."""
    with open(path, "rb") as f:
        data = f.read(4 + 70)
    return struct.unpack_from("<h", data, 4 + 2 * 4)[0] if len(data) == 74 else None


def saved(d, name):
    """The drawing saved by a played macro; its unit word and the vertices
    of its solids as read back, or (None, None)."""
    pts = e2e.solid_vertices(d, name, DUMP)
    path = os.path.join(d, name + ".dwb")
    unit = unit_word(path) if os.path.exists(path) else None
    return unit, pts


def units():
    with e2e.running("units") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        area, empty3d = e2e.box_in_view3d(run, ["30", "40", "20"], shot, "units", "empty3d")
        placing = e2e.Shot(os.path.join(WORK, "units_placing.png"))
        before = shot_until("mm", lambda s: e2e.differs(placing, s, area) > 0, seconds=5)
        unit_mm, mm = saved(d, "mm")
        check(unit_mm == 1, "the first drawing is in millimetres: %r" % unit_mm)
        check(mm and len(mm) >= 8, "the box is in the millimetre drawing: %r" % (mm and len(mm)))
        if mm:
            span = [max(p[k] for p in mm) - min(p[k] for p in mm) for k in range(3)]
            check(sorted(round(s, 6) for s in span) == [20, 30, 40], "the box measures 30 x 40 x 20: %r" % span)

        e2e.play(d, "convert.mcr", ["CmdN;+;195"])
        check(e2e.wait_windows("Quorlin", 2), "195: the conversion dialog opens")
        time.sleep(0.6)
        shot("dialog")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "195: Return converts and closes the dialog")
        time.sleep(1.5)
        shot("converted")
        # 195 is a command of the 2D view: back in 3D the box is seen as
        # before.
        e2e.command("view3d", wait=1.5)
        after = shot_until("inch", lambda s: e2e.differs(before, s, area) < 40)
        changed = e2e.differs(before, after, area)
        check(changed < 40, "the 3D view shows the box as before the conversion: %d pixels differ" % changed)

        unit_in, inch = saved(d, "inch")
        check(unit_in == 0, "the converted drawing is in inches: %r" % unit_in)
        check(inch and mm and len(inch) == len(mm), "the box is in the inch drawing: %r" % (inch and len(inch)))
        if inch and mm and len(inch) == len(mm):
            worst = max(abs(q[k] - p[k] / 25.4) for p, q in zip(mm, inch) for k in range(3))
            check(worst < 1e-9, "every vertex of the box is converted to inches: off by %g" % worst)
        check(prog.poll() is None, "the program runs on after the conversion")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(units, "all unit conversion checks passed"))
