#!/usr/bin/env python3
"""What the 3D view shows as solids are made and picked, in quorlin.exe on
the test's own display: a box extruded from an outline in the 2D view is
placed in the 3D view, whose status panel then shows the 3D indicator as
after "view3d", not the 2D readout; two boxes across each other are made
one by "subtract"; shaded, "union" with the combination picked shows it in
the highlight look, and Esc at the second pick brings the shaded picture
back as it was (screenshots kept).

    quorlin_combo_highlight_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "programs", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_combine_test as combine  # noqa: E402  (the two boxes across each other)

WORK = e2e.WORK
check = e2e.check
differs = e2e.differs


shot = e2e.shots("combohl")


def highlight():
    with e2e.running("combohl") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        boxes = combine.two_boxes(area)
        if not boxes:
            return
        empty3d, one, two, b_pick, tool, target = boxes
        # The level, colour and coordinate rows of the panel, which the 3D
        # indicator takes in the 3D view.
        rows = (w - 165, 55, w - 10, 158)
        check(differs(empty3d, one, rows, 1) == 0, "extrude: the status panel shows the 3D indicator: %d pixels "
              "differ from the panel after view3d" % differs(empty3d, one, rows, 1))
        e2e.command("subtract", wait=0.8)
        e2e.click_at(*tool, wait=0.6)
        e2e.click_at(*target, wait=0.6)
        e2e.park_pointer()
        difference = e2e.shot_until(os.path.join(WORK, "combohl_difference.png"), lambda s: differs(two, s, area) > 20)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.command("shademode", wait=1.5)
        shaded = shot("shaded")
        check(differs(difference, shaded, area) > 20, "shademode: the combination shows shaded")
        e2e.command("union", wait=0.8)
        e2e.click_at(*target, wait=0.8)
        lit = shot("highlighted")
        check(differs(shaded, lit, area) > 20, "union: the picked combination is highlighted")
        e2e.keys("Escape")
        time.sleep(0.8)
        back = e2e.shot_until(os.path.join(WORK, "combohl_escaped.png"), lambda s: differs(shaded, s, area) == 0, 10)
        check(differs(shaded, back, area) == 0, "Esc: the shaded picture is back as it was: %d pixels differ"
              % differs(shaded, back, area))
        e2e.keys("Escape")
        time.sleep(0.5)
        log = e2e.error_log(run.dir)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(highlight, "all combination highlight checks passed"))
