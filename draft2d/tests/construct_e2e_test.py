#!/usr/bin/env python3
"""The construction commands of quorlin.exe end to end, typed by a user on
the test's own display: a stepped shaft ("shaft": its settings dialog taken
as it stands, three points, Enter for the end face), a full ellipse
("ellipse": centre, axis direction, both semi-axes by points, equal start
and end directions), a smooth curve through five points ("curve": kind 1,
Enter after the points, the offered step count), and a line trimmed at a
picked edge ("trim": the part on the side point's side goes).  What the
commands drew is read from screenshots compared with the drawing before;
the last one is kept as construct_e2e.png.

    construct_e2e_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, name + ".png"))


def session():
    with e2e.running("construct", TITLE, EXE) as run:
        if not run:
            return
        empty = shot("c_empty")
        e2e.typed_line([(100, 100), (320, 100)])
        first = shot("c_first_line")
        hrun = e2e.longest_run(empty, first)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
        view = e2e.View(hrun, 220)

        # The shaft: axis y 150 from x 150, steps to x 170 (radius 10) and
        # x 200 (radius 15); the dialog's fields and OK take Enter.
        e2e.command("shaft", wait=1.5)
        e2e.keys("Return", "Return", "Return")
        time.sleep(1.0)
        for x, y in ((150, 150), (170, 160), (200, 165)):
            e2e.typed_point(x, y, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        shaft = shot("c_shaft")
        for (x, y), what in (((160, 160), "step 1 above"), ((160, 140), "step 1 below"),
                             ((185, 165), "step 2 above"), ((185, 135), "step 2 below"),
                             ((200, 150), "the end face"), ((170, 163), "the shoulder")):
            check(e2e.changed_near(first, shaft, *view.at(x, y)), "shaft: %s drawn" % what)
        check(not e2e.changed_near(first, shaft, *view.at(185, 175), 1), "shaft: nothing above the outline")

        # The ellipse about (300, 220): A 40 along x, B 20.
        e2e.command("ellipse")
        for x, y in ((300, 220), (310, 220), (340, 220), (300, 240), (340, 220), (340, 220)):
            e2e.typed_point(x, y, wait=0.4)
        e2e.keys("Escape")
        time.sleep(0.5)
        ellipse = shot("c_ellipse")
        for (x, y), what in (((340, 220), "the end of A"), ((260, 220), "the other end of A"),
                             ((300, 240), "the end of B"), ((300, 200), "the other end of B")):
            check(e2e.changed_near(shaft, ellipse, *view.at(x, y)), "ellipse: %s" % what)
        check(not e2e.changed_near(shaft, ellipse, *view.at(300, 220), 1), "ellipse: the centre stays empty")

        # The curve: kind 1 from its menu, five points, Enter, the offered steps.
        pts = ((40, 250), (70, 280), (100, 250), (130, 280), (160, 250))
        e2e.typed_curve(pts)
        curve = shot("c_curve")
        for x, y in pts:
            check(e2e.changed_near(ellipse, curve, *view.at(x, y)), "curve: passes through (%g, %g)" % (x, y))

        # Trim: a line from (20, 20) to (120, 20), the edge x = 70, the side
        # point to the right: the right half goes.
        e2e.typed_line([(20, 20), (120, 20)])
        e2e.typed_line([(70, 5), (70, 60)])
        lines = shot("c_lines")
        e2e.command("trim")
        e2e.click(view, 70, 45, wait=0.4)
        e2e.typed_point(100, 40, wait=0.4)
        e2e.click(view, 100, 20, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.8)
        trimmed = shot("construct_e2e")
        check(e2e.changed_near(curve, trimmed, *view.at(40, 20)), "trim: the left part stays")
        check(not e2e.changed_near(curve, trimmed, *view.at(100, 20), 1), "trim: the right part is gone")
        check(e2e.changed_near(curve, trimmed, *view.at(70, 45)), "trim: the edge stays")
        check(not e2e.changed_near(lines, trimmed, *view.at(40, 20), 1), "trim: the left part is unchanged")
        shutil.copy(trimmed.path, os.path.join(WORK, "construct_e2e_kept.png"))

        e2e.ran_cleanly(run)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "all construction checks passed"))
