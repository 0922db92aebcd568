#!/usr/bin/env python3
"""What the drawing commands of quorlin.exe show while their points are
picked, read from screenshots, and what they store, read back from the
drawing saved by a played macro with the independent decoder:

- "arcpts" (an arc by centre and points): after the centre (200, 200) and
  the point (240, 200) the circle of radius 40 is shown, after the start
  direction the radius line to it; once the end direction is given both go
  and the arc from 0 to 90 degrees stays;
- "pointsarc": after the centre (330, 200) and the start (370, 200) the
  circle through the start is shown, after the end (330, 240) only the arc
  between them; three points are stored on it;
- "point" stores a point at (50, 250);
- "shaft": while a step is picked the readout's dy is the step's radius, the
  same above and below the axis.

    previews_e2e_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("previews")


def shows(before, after, view, points, what, drawn=True):
    for x, y in points:
        got = e2e.changed_near(before, after, *view.at(x, y), 2 if drawn else 3)
        check(got == drawn, "%s %s at (%g, %g)" % (what, "shown" if drawn else "gone", x, y))


def dy_end(s):
    """The last column of ink of the readout's dy row (the status panel's
    rows 120 to 142 inside its frame), None without any."""
    bg = s.px(s.w - 80, 140)
    xs = [x for y in range(120, 142) for x in range(s.w - 162, s.w - 40) if s.px(x, y) != bg]
    return max(xs) if xs else None


def on_circle(cx, cy, r, degrees):
    return (cx + r * math.cos(math.radians(degrees)), cy + r * math.sin(math.radians(degrees)))


def session():
    with e2e.running("previews") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("previews")
        start = shot("start")

        e2e.command("arcpts")
        e2e.typed_point(200, 200, wait=0.4)
        e2e.typed_point(240, 200, wait=0.6)
        circle = shot("arc_circle")
        shows(start, circle, view, [on_circle(200, 200, 40, a) for a in (-90, -45, -135)], "arcpts: the circle")
        e2e.typed_point(240, 200, wait=0.6)
        radius = shot("arc_radius")
        shows(start, radius, view, [(215, 200), (225, 200)], "arcpts: the radius line")
        e2e.typed_point(200, 240, wait=0.6)
        e2e.keys("Escape")
        time.sleep(0.5)
        arc = shot("arc_stored")
        shows(start, arc, view, [on_circle(200, 200, 40, 45)], "arcpts: the arc")
        shows(start, arc, view, [on_circle(200, 200, 40, a) for a in (-90, -45, -135)] + [(215, 200)],
              "arcpts: the previews", drawn=False)

        e2e.command("pointsarc")
        e2e.typed_point(330, 200, wait=0.4)
        e2e.typed_point(370, 200, wait=0.6)
        through = shot("points_circle")
        shows(arc, through, view, [on_circle(330, 200, 40, a) for a in (-90, -45, -135)], "pointsarc: the circle")
        e2e.typed_point(330, 240, wait=0.6)
        part = shot("points_arc")
        shows(arc, part, view, [on_circle(330, 200, 40, 45)], "pointsarc: the arc")
        shows(arc, part, view, [on_circle(330, 200, 40, a) for a in (-90, -45, -135)], "pointsarc: the circle",
              drawn=False)
        e2e.type_text("3")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)

        e2e.command("point")
        e2e.typed_point(50, 250, wait=0.4)
        e2e.keys("Escape")
        time.sleep(0.5)

        # The shaft's readout below and above the axis y 150.
        e2e.command("shaft", wait=1.5)
        e2e.keys("Return", "Return", "Return")
        time.sleep(1.0)
        e2e.typed_point(150, 150, wait=0.5)
        ends = []
        for y in (130, 170):
            e2e.pointer_to(view, 170, y, wait=1.0)
            ends.append(dy_end(e2e.Shot(os.path.join(WORK, "previews_shaft_%d.png" % y))))
        # A minus sign below the axis would make that readout a character longer.
        check(ends[0] is not None and ends[0] == ends[1],
              "shaft: the readout's dy is as long below the axis as above it: %r" % ends)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)

        got = e2e.saved_drawing(run, "previews.dwa")
        entities = [e.split("|") for e in got.get("entity", [])]
        points = sorted(tuple(round(float(v), 3) for v in f[3].split()) for f in entities if f[0].split()[1] == "1")
        want = sorted([(370.0, 200.0), (round(330 + 40 * math.sqrt(0.5), 3), round(200 + 40 * math.sqrt(0.5), 3)),
                       (330.0, 240.0), (50.0, 250.0)])
        check(points == want, "pointsarc and point store %r: %r" % (want, points))
        arcs = [[round(float(v), 3) for v in f[3].split()] for f in entities if f[0].split()[1] == "3"]
        check(arcs == [[200, 200, 40, 0, 90]], "arcpts stores the arc: %r" % arcs)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "the previews of arcs, points on arcs and the shaft's readout"))
