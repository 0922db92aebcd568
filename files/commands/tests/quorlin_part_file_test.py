#!/usr/bin/env python3
"""3D part files in quorlin.exe end to end, typed by a user on the test's
own display with played macros for the commands and file names: a box is
extruded and placed; in the 3D view command 120 saves it, selected with a
space over its edge and Enter, as a part file (no entity, the one solid);
command 121 inserts that file and Enter places its solid; the drawing
saved then holds two solids.  The files are read back by the independent
decoder of the drawing files.  Screenshots are kept in the test directory.

    quorlin_part_file_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

check = e2e.check


shot = e2e.shots("part_file")
shot_until = e2e.shots_until("part_file")


differs, edge_pixel = e2e.differs, e2e.edge_pixel


def decoded(path):
    with open(path, "rb") as f:
        return dwg_decode.decode_dwb(f.read())


def count(lines, word):
    return sum(1 for line in lines if line.startswith(word + " "))


def part_files():
    with e2e.running("part_file") as run:
        if not run:
            return
        d, prog = run.dir, run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        part, both = os.path.join(d, "part.dwb"), os.path.join(d, "both.dwb")
        empty = shot("empty")
        e2e.typed_line([(100, 100), (200, 100), (200, 150), (100, 150), (100, 100)])
        rectangle = shot("rectangle")
        view = e2e.View(e2e.longest_run(empty, rectangle), 100)
        e2e.command("view3d", wait=1.5)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)
        e2e.extrude_window(view, (80, 40), (220, 170), (100, 100), "20")
        shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        e2e.keys("Return")
        placed = shot_until("placed", lambda s: differs(empty3d, s, area) > 20)
        found = edge_pixel(empty3d, placed, area)
        check(found is not None and found[0] >= 10, "the placed box has a straight edge: %r" % (found,))
        if not found:
            e2e.quit_by_typing(prog)
            return
        _, ex, ey = found

        # Command 120 in the 3D view: the part file of the selected box.
        e2e.play(d, "save.mcr", ["CmdN;+;120", "File;+;" + e2e.win_path(d, "part.dwb")])
        time.sleep(1.5)
        e2e.xdotool("mousemove", str(ex), str(ey))
        time.sleep(0.5)
        e2e.keys("space")
        time.sleep(0.5)
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(part), 30), "command 120 wrote the part file: %s" % e2e.error_log(d))
        time.sleep(1)
        if os.path.exists(part):
            lines = decoded(part)
            check(count(lines, "entity") == 0 and count(lines, "solid") == 1,
                  "the part file: no entity, one solid (%d, %d)" % (count(lines, "entity"), count(lines, "solid")))

        # Command 121: the part file's solid comes in and Enter places it.
        shot("saved")
        e2e.play(d, "insert.mcr", ["CmdN;+;121", "File;+;" + e2e.win_path(d, "part.dwb")])
        time.sleep(2)
        shot("inserting")
        e2e.keys("Return")
        time.sleep(1)
        shot("inserted")
        e2e.play(d, "saveas.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "both.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(both), 30), "the drawing is saved: %s" % e2e.error_log(d))
        time.sleep(1)
        if os.path.exists(both):
            lines = decoded(both)
            check(count(lines, "solid") == 2, "the drawing holds the box and the inserted one: %d" % count(lines, "solid"))
        log = e2e.error_log(d)
        check("not built yet" not in log and "internal error" not in log, "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(part_files, "part files: selected solids saved, inserted and placed"))
