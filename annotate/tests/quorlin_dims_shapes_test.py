#!/usr/bin/env python3
"""Radius, aligned and angular dimensions and a roughness sign in
quorlin.exe, typed by a user on the test's own display: a circle through
three points gets a radius dimension ("dimrad", the circle clicked, the text
placed with a typed point and Enter accepting the preview); a slanted line
gets an aligned dimension ("dimali"); the angle between the slanted line
and a horizontal one is dimensioned ("dimang", both lines clicked); a
roughness sign stands on the horizontal line ("roughness": its dialog taken
with Enter, the line clicked, the position typed).  What each command drew
is read from screenshots of the display, compared with the drawing before
it; the last screenshot is kept as dims_shapes.png.  Every other command of
these dimensions starts and ends with Escape.

    quorlin_dims_shapes_test.py
"""
import math
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
TITLE = "Quorlin"

check = e2e.check


def differs_along(a, b, view, points):
    return [p for p in points if e2e.changed_near(a, b, *view.at(*p))]


def shapes():
    with e2e.running("dims_shapes") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("shapes")
        slant = (100 + 200 * math.cos(math.radians(30)), 100 + 200 * math.sin(math.radians(30)))
        e2e.command("line")
        e2e.typed_point(100, 100, wait=0.4)
        e2e.typed_point(*slant, wait=0.4)
        e2e.keys("Return", "Escape")
        e2e.command("circle3p")
        e2e.typed_point(240, 270, wait=0.4)
        e2e.typed_point(270, 240, wait=0.4)
        e2e.typed_point(240, 210, wait=0.4)
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "shapes_drawn.png"))
        check(e2e.changed_near(empty, drawn, *view.at(210, 240)), "circle3p: the circle is drawn")

        # Radius: the circle (centre (240, 240), radius 30) clicked at its
        # top, the text placed to the upper right.
        e2e.command("dimrad")
        e2e.click(view, 240, 270)
        e2e.typed_point(300, 300, wait=0.4)
        e2e.park_pointer()
        preview = e2e.Shot(os.path.join(WORK, "shapes_radius_preview.png"))
        check(e2e.changed_near(drawn, preview, *view.at(262, 262), 3), "dimrad: the preview is shown")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        radius = e2e.Shot(os.path.join(WORK, "shapes_radius.png"))
        leader = [(240 + t * math.cos(math.radians(45)), 240 + t * math.sin(math.radians(45))) for t in (34, 42, 50)]
        check(len(differs_along(drawn, radius, view, leader)) >= 2, "dimrad: the leader outside the circle")
        check(not e2e.changed_near(drawn, radius, *view.at(180, 160), 2), "dimrad: nothing drawn elsewhere")

        # Aligned: the slanted line's end points, the text above it.
        e2e.command("dimali")
        e2e.typed_point(100, 100, wait=0.4)
        e2e.typed_point(*slant, wait=0.4)
        e2e.typed_point(100 + 100 * math.cos(math.radians(30)) - 15,
                        100 + 100 * math.sin(math.radians(30)) + 15 * math.sqrt(3), wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        aligned = e2e.Shot(os.path.join(WORK, "shapes_aligned.png"))
        # The dimension line parallel to the slanted line, about 30 units off.
        ux, uy = math.cos(math.radians(30)), math.sin(math.radians(30))
        nx, ny = -uy, ux
        line_pts = [(100 + t * ux + 28 * nx, 100 + t * uy + 28 * ny) for t in (20, 60, 160)]
        found = [p for p in line_pts if any(e2e.changed_near(radius, aligned, *view.at(p[0] + k * nx, p[1] + k * ny), 1)
                                            for k in range(-4, 5))]
        check(len(found) >= 2, "dimali: the dimension line parallel to the points (%d of 3)" % len(found))

        # Angular: the horizontal line and the slanted one, the text placed
        # between them at radius 120.
        e2e.command("dimang")
        e2e.click(view, 300, 100)
        e2e.click(view, 100 + 180 * ux, 100 + 180 * uy)
        e2e.typed_point(100 + 120 * math.cos(math.radians(15)), 100 + 120 * math.sin(math.radians(15)), wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        angular = e2e.Shot(os.path.join(WORK, "shapes_angular.png"))
        hits = {a for a in (3, 27) if any(e2e.changed_near(aligned, angular, *view.at(100 + R * math.cos(math.radians(a)),
                                                                                  100 + R * math.sin(math.radians(a))), 1)
                                          for R in range(104, 128))}
        check(hits == {3, 27}, "dimang: the arc near both lines: %r" % sorted(hits))

        # Roughness: the dialog taken with Enter, the horizontal line
        # clicked, the sign above it at x 180.
        before = e2e.windows_titled(TITLE)
        e2e.command("roughness")
        opened = e2e.wait_windows(TITLE, before + 1)
        check(opened, "roughness: its dialog opens")
        time.sleep(0.5)
        e2e.keys("Return")
        check(e2e.wait_windows(TITLE, before), "roughness: the dialog closes with Enter")
        time.sleep(1.0)
        e2e.click(view, 180, 100)
        e2e.typed_point(180, 110, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        rough = e2e.Shot(os.path.join(WORK, "dims_shapes.png"))
        h = 3.0
        legs = [(180 - h / 4, 100 + h / 2), (180 + h / 2, 100 + h), (180 + h * 0.9, 100 + h * 1.8)]
        check(len(differs_along(angular, rough, view, legs)) >= 2, "roughness: the sign stands on the line")
        shutil.copy(rough.path, os.path.join(WORK, "dims_shapes_kept.png"))

        e2e.each_command_runs(run, ("dimali", "dimalibase", "dimalich", "dimalirun", "dimalidia", "dimalithr", "dimrad",
                                    "dimdia", "dimthread", "dimang", "dimedit"))
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(
        shapes, "all checks of radius, aligned, angular dimensions and the roughness sign passed"))
