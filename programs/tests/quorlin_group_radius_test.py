#!/usr/bin/env python3
"""The arcs a radius dimension of a parameter group drives, picked in
quorlin.exe.  Two circles of radius 30 about (150, 200) and (260, 200) are
bound.

- The radius icon, the switch key (F4) turning the end search on: both
  circles are picked, each is marked as driven and the pick goes on; Enter
  accepts them and the dimension is placed.
- The radius icon again (the end search stays on): the first circle picked
  is marked, Escape takes the mark down and nothing is added.
- The group kept, the drawing saved by a played macro and read back by the
  independent decoder holds one radius equation, driving both circles.

    quorlin_group_radius_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
CENTRES = ((150, 200), (260, 200))
RADIUS = 30


shot = e2e.shots("group_radius")


def driven_marked(before, after, view, centre):
    """The mark of a driven circle: a stroke across it at its left, 4 pixels
    out and in."""
    x, y = view.at(centre[0] - RADIUS, centre[1])
    return all(e2e.changed_near(before, after, px, y, 0) for px in (x - 3, x + 3))


def pick_circle(view, centre):
    e2e.click(view, centre[0], centre[1] + RADIUS, wait=0.8)


def session():
    with e2e.running("group_radius") as run:
        if not run:
            return
        _, view = e2e.first_line_view("group_radius")
        for x, y in CENTRES:
            e2e.command("circle")
            e2e.typed_point(x, y, wait=0.4)
            e2e.type_text(str(RADIUS))
            e2e.keys("Return")
            time.sleep(0.4)
            e2e.keys("Escape")
            time.sleep(0.4)
        e2e.command("bind")
        for centre in CENTRES:
            pick_circle(view, centre)
        e2e.keys("Return")
        check(e2e.waited(lambda: e2e.window_box("Icons")) is not None, "bind: the stage opens its icon panel")
        bound = shot("bound")

        e2e.dim_icon(7)
        time.sleep(0.5)
        e2e.keys("F4")
        time.sleep(0.5)
        for centre in CENTRES:
            pick_circle(view, centre)
        both = shot("both_picked")
        for centre in CENTRES:
            check(driven_marked(bound, both, view, centre), "the end search: the circle about %r is marked" % (centre,))
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(200, 260, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.go_on_dimensioning()
        placed = shot("placed")
        for centre in CENTRES:
            check(not driven_marked(bound, placed, view, centre), "placed: the mark about %r is down" % (centre,))

        e2e.dim_icon(7)
        time.sleep(0.5)
        pick_circle(view, CENTRES[0])
        one = shot("one_picked")
        check(driven_marked(placed, one, view, CENTRES[0]), "the end search stays on: the first circle is marked")
        e2e.keys("Escape")
        time.sleep(0.8)
        escaped = shot("escaped")
        check(not driven_marked(placed, escaped, view, CENTRES[0]), "Escape takes the mark down")
        e2e.go_on_dimensioning()

        e2e.stage_stored("radius")
        e2e.keys("Escape")
        time.sleep(0.5)
        got = e2e.saved_drawing(run, "radius.dwa")
        groups = got.get("group", [])
        check(len(groups) == 1, "one group is saved: %r" % groups)
        if groups:
            radii = [r for r in e2e.group_records(groups[0]) if r and r[0] == 6]
            check(len(radii) == 1, "one radius equation: %r" % radii)
            if radii:
                driven = radii[0][3:]
                check(len(set(driven)) == 2 and radii[0][1] in driven,
                      "the radius drives both circles, the picked one among them: %r" % radii[0])
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "a group's radius dimension drives the arcs picked with the end search"))
