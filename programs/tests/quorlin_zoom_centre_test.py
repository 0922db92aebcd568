#!/usr/bin/env python3
"""Zoom about a centre ("zoomcen") in quorlin.exe, typed by a user, over a
line from (100, 100) to (320, 100); what it does is read from the line's
pixels:

- a typed centre is marked while the factor is asked, and the mark goes;
- Enter at the centre prompt takes the view's centre: the factor 1.25
  makes the line 1.25 times as long, about the middle of the area;
- the switch key F4 at the centre prompt moves the view: each typed point
  ((150, 100), then the line's start) becomes its centre at the same size,
  until Enter;
- F4 at the factor prompt steps: "+" makes the line 1.1 times as long
  about the centre, "-" 0.9 times, until Esc;
- "zoom" in the 3D view offers the 3D view presets.

    quorlin_zoom_centre_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("zoomcen")


def line_run(empty, name):
    """The line's pixels after a zoom: its row, first and last column."""
    time.sleep(0.8)
    return e2e.longest_run(empty, shot(name))


def length(run):
    return run[2] - run[1] + 1


def near(a, b, tolerance, what):
    check(abs(a - b) <= tolerance, "%s: %.1f, wanted %.1f" % (what, a, b))


def session():
    with e2e.running("zoomcen") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("zoomcen")
        first = e2e.longest_run(empty, shot("first"))

        # A typed centre is marked while the factor is asked; factor 1.
        e2e.command("zoomcen")
        e2e.typed_point(210, 150, wait=0.8)
        marked = shot("marked")
        check(e2e.changed_near(empty, marked, *view.at(210, 150), 3), "zoomcen: the centre is marked")
        e2e.type_text("1")
        e2e.keys("Return")
        time.sleep(0.8)
        unmarked = shot("unmarked")
        check(not e2e.changed_near(empty, unmarked, *view.at(210, 150), 4), "zoomcen: the mark goes with the zoom")

        # Enter: the view's centre.
        e2e.command("zoomcen")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.type_text("1.25")
        e2e.keys("Return")
        zoomed = line_run(empty, "enter")
        near(length(zoomed) / float(length(first)), 1.25, 0.02, "Enter and 1.25: the line's length grows by")
        # The fixed point of the zoom, the view's centre, lies near the area's middle.
        centre = (zoomed[1] - 1.25 * first[1]) / (1 - 1.25)
        w = run.geometry[0]
        check(w * 0.3 < centre < w * 0.6, "Enter: the zoom keeps the middle of the area (%.0f of %d)" % (centre, w))

        # F4 at the centre prompt: the view follows each typed point.
        e2e.command("zoomcen")
        e2e.keys("F4")
        time.sleep(0.5)
        e2e.typed_point(150, 100, wait=0.5)
        moved = line_run(empty, "recentred")
        e2e.typed_point(100, 100, wait=0.5)
        again = line_run(empty, "recentred_twice")
        e2e.keys("Return")
        time.sleep(0.5)
        near(length(moved), length(zoomed), 2, "F4: the size stays")
        # Both points went to the view's centre: x 150 first, then the start.
        middle = moved[1] + 50 * length(moved) / 220.0
        check(abs(moved[1] - zoomed[1]) > 40, "F4: the line moves (from %d to %d)" % (zoomed[1], moved[1]))
        near(again[1], middle, 3, "F4: the line's start goes where x 150 was, the view's centre")

        # F4 at the factor prompt: + and - step about the line's middle,
        # which becomes the view's centre.
        e2e.command("zoomcen")
        e2e.typed_point(210, 100, wait=0.5)
        e2e.keys("F4")
        time.sleep(0.5)
        e2e.keys("plus")
        bigger = line_run(empty, "plus")
        e2e.keys("minus")
        smaller = line_run(empty, "minus")
        e2e.keys("Escape")
        time.sleep(0.5)
        near(length(bigger) / float(length(zoomed)), 1.1, 0.02, "+: the line's length grows by")
        near(length(smaller) / float(length(bigger)), 0.9, 0.02, "-: the line's length shrinks by")
        near((bigger[1] + bigger[2]) / 2.0, middle, 3, "+: the line's middle is the view's centre")

        # In the 3D view "zoom" is the menu of view presets.
        e2e.command("view3d", wait=1.5)
        in3d = shot("view3d")
        e2e.command("zoom", wait=1.0)
        menu = shot("zoom3d")
        check(e2e.differs(in3d, menu, (0, 0, menu.w, menu.h)) > 200, "zoom in 3D: the presets are offered")
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "zoom about a centre by Enter, the switch key and steps"))
