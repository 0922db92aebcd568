#!/usr/bin/env python3
"""Part files of the other unit refused in quorlin.exe, on the test's own
display.  A first run makes a 10 mm cube, converts the drawing to inches
(command 195, played) and saves the cube as the part file "inchpart"
("save" in the 3D view, the name typed).  A second
run in the same folder starts a millimetre drawing, makes a 20 x 30 x 40
box and saves it as "mmpart"; "insdrw" with "inchpart" shows the message
that the units differ and asks for another file, which Esc leaves;
"insdrw" with "mmpart" shows the part in the move tool and Esc there
takes it back.  The drawing saved at the end and read back holds the one
box and nothing else.  Screenshots kept.

    quorlin_part_units_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("part_units")


def file_named(what, name):
    """The file dialog of the command opens and takes the typed name."""
    check(e2e.wait_windows("Files", 1), "%s: the file dialog opens" % what)
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    check(e2e.wait_windows("Files", 0), "%s: the file dialog takes %s" % (what, name))
    time.sleep(1.0)


def save_part(run, name):
    """The drawing with its solids saved as the part file name of the run's
    folder."""
    e2e.command("save", wait=0.5)
    file_named("save", name)
    path = os.path.join(run.dir, name + ".dwb")
    check(e2e.wait_for(lambda: os.path.exists(path), 30), "save: the part file %s is written" % name)
    time.sleep(1.0)


def box(run, name, values):
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    e2e.command("view3d", wait=1.5)
    empty3d = shot(name + "_empty3d")
    e2e.place_box(values, empty3d, area, os.path.join(WORK, "part_units_%s_placing.png" % name))
    time.sleep(1.0)
    return empty3d, area


def inch_part():
    with e2e.running("part_units") as run:
        if not run:
            return
        box(run, "inch", ["10", "10", "10"])
        e2e.play(run.dir, "convert.mcr", ["CmdN;+;195"])
        check(e2e.wait_windows("Quorlin", 2), "195: the conversion dialog opens")
        time.sleep(0.6)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "195: Return converts the drawing to inches")
        time.sleep(1.5)
        e2e.command("view3d", wait=1.5)
        save_part(run, "inchpart")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)


def millimetre_drawing():
    with e2e.running("part_units", prepared=True) as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        _, area = box(run, "mm", ["20", "30", "40"])
        save_part(run, "mmpart")
        before = shot("before_insert")

        e2e.command("insdrw", wait=0.5)
        file_named("insdrw", "inchpart")
        check(e2e.wait_windows("Quorlin", 2), "insdrw: the inch part is refused with a message")
        time.sleep(0.5)
        shot("units_differ")
        e2e.keys("Return")
        check(e2e.wait_windows("Files", 1), "insdrw: after the message another file is asked for")
        time.sleep(0.5)
        e2e.keys("Escape")
        check(e2e.wait_windows("Files", 0), "insdrw: Esc leaves the file dialog")
        time.sleep(1.0)

        e2e.command("insdrw", wait=0.5)
        file_named("insdrw", "mmpart")
        moving = e2e.shot_until(os.path.join(WORK, "part_units_moving.png"),
                                lambda s: e2e.differs(before, s, area) > 10)
        check(e2e.differs(before, moving, area) > 10, "insdrw: the millimetre part is shown in the move tool")
        e2e.keys("Escape")
        time.sleep(1.5)
        shot("placing_cancelled")

        pts = e2e.solid_vertices(d, "after", DUMP)
        check(pts is not None and len(pts) == 8, "the drawing holds the one box: %r" % (pts and len(pts)))
        if pts and len(pts) == 8:
            span = [max(p[k] for p in pts) - min(p[k] for p in pts) for k in range(3)]
            check(sorted(round(s, 6) for s in span) == [20, 30, 40], "the box measures 20 x 30 x 40: %r" % span)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    inch_part()
    if os.path.exists(os.path.join(WORK, "part_units", "inchpart.dwb")):
        millimetre_drawing()
    return e2e.report("all part file unit checks passed")


if __name__ == "__main__":
    sys.exit(main())
