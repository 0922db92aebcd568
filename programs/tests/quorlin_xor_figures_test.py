#!/usr/bin/env python3
"""The figures that follow the pointer, on the screen of quorlin.exe as a
user moves it, and the polar input's switch key.  A first line from
(100, 100) to (320, 100) gives the view; then, each compared pixel by pixel
with the drawing area before:

- "line" from a typed (100, 150): the rubber line runs from that point to
  the pointer, follows it to a second position (nothing left along the
  first), and Escape leaves the area as it was;
- "circlept" round a typed centre (200, 160): the rubber circle passes
  through the pointer 30 units to the right, shrinks to 10 units when the
  pointer comes closer, and Escape leaves the area as it was;
- "line" with the snap preview switched off ("-"): the cross-hair stands
  at the pointer, moves with it, and Escape leaves the area as it was;
- "line" from (100, 250), "r" and the switch key F4 at the polar prompt:
  the angle 0 typed alone, F4 again at the distance measures it between
  (100, 100) and (320, 100): the new line ends at (320, 250);
- "line" from (150, 130), "r", F4, F4 at the angle: "two points" measures
  45 degrees from (100, 100) to (200, 200), the distance 50 typed: the new
  line ends at (185.36, 165.36).

Screenshots are kept.

    quorlin_xor_figures_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name, park=True):
    return e2e.named_shot("xor", name, park)


def pointer_at(view, x, y, name):
    """The pointer moved onto the drawing point (x, y); the shot then."""
    e2e.pointer_to(view, x, y)
    return shot(name, park=False)


def more_coordinates(x, y):
    """A second point at a prompt that, after a typed point, asks for
    coordinates again."""
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")
    time.sleep(0.4)


def lit(a, b, view, x, y, r=2):
    return e2e.changed_near(a, b, *view.at(x, y), r)


def no_trace(base, after, area, what):
    n = e2e.differs(base, after, area, 1)
    check(n == 0, "%s: the drawing area is as it was (%d pixels differ)" % (what, n))


def rubber_line(view, base, area):
    e2e.command("line")
    e2e.typed_point(100, 150, wait=0.6)
    far = pointer_at(view, 250, 190, "rubber_far")
    check(lit(base, far, view, 175, 170), "line: the rubber line runs to the pointer")
    check(lit(base, far, view, 240, 187.3), "line: the rubber line reaches the pointer")
    near = pointer_at(view, 130, 190, "rubber_near")
    check(lit(base, near, view, 115, 170), "line: the rubber line follows the pointer")
    check(not lit(base, near, view, 175, 170, 1) and not lit(base, near, view, 220, 182, 1),
          "line: nothing is left along the first rubber line")
    e2e.keys("Escape", "Escape")
    time.sleep(0.5)
    no_trace(base, shot("rubber_gone"), area, "line ended")


def rubber_circle(view, base, area):
    e2e.command("circlept")
    e2e.typed_point(200, 160, wait=0.6)
    marked = shot("circle_centre")
    wide = pointer_at(view, 230, 160, "circle_wide")
    for x, y in ((200, 190), (170, 160), (200, 130), (221.2, 181.2)):
        check(lit(marked, wide, view, x, y), "circlept: the rubber circle of radius 30 passes (%g, %g)" % (x, y))
    small = pointer_at(view, 210, 160, "circle_small")
    for x, y in ((200, 170), (190, 160), (200, 150)):
        check(lit(marked, small, view, x, y), "circlept: the rubber circle of radius 10 passes (%g, %g)" % (x, y))
    for x, y in ((200, 190), (170, 160), (200, 130)):
        check(not lit(marked, small, view, x, y, 1), "circlept: nothing is left at (%g, %g)" % (x, y))
    e2e.keys("Escape", "Escape")
    time.sleep(0.5)
    no_trace(base, shot("circle_gone"), area, "circlept ended")


def cross_hair(view, base, area):
    e2e.command("line")
    e2e.type_text("-")
    time.sleep(0.3)
    first = pointer_at(view, 200, 170, "cross_first")
    sx, sy = view.at(200, 170)
    arm = [(sx + d, sy) for d in (-20, 20)] + [(sx, sy + d) for d in (-20, 20)]
    check(all(e2e.changed_near(base, first, x, y, 0) for x, y in arm),
          "line without the snap preview: the cross-hair stands at the pointer")
    second = pointer_at(view, 150, 200, "cross_second")
    tx, ty = view.at(150, 200)
    check(all(e2e.changed_near(base, second, x, y, 0) for x, y in
              [(tx + d, ty) for d in (-20, 20)] + [(tx, ty + d) for d in (-20, 20)]),
          "the cross-hair follows the pointer")
    # The old centre lies on neither arm of the new cross-hair.
    check(not e2e.changed_near(base, second, sx, sy, 1), "the cross-hair leaves nothing at its old place")
    e2e.keys("Escape", "Escape")
    time.sleep(0.5)
    no_trace(base, shot("cross_gone"), area, "line without the snap preview ended")
    e2e.command("line")
    e2e.type_text("+")
    e2e.keys("Escape", "Escape")
    time.sleep(0.4)


def polar_lines(view, base):
    """Both polar lines drawn through the switch key; their pixels."""
    e2e.command("line")
    e2e.typed_point(100, 250, wait=0.5)
    e2e.type_text("r")
    time.sleep(0.3)
    e2e.keys("F4")                      # the angle and the distance one by one
    time.sleep(0.3)
    e2e.type_text("0")
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.keys("F4")                      # the distance measured
    time.sleep(0.3)
    e2e.typed_point(100, 100, wait=0.4)
    more_coordinates(320, 100)
    e2e.keys("Return", "Escape")
    time.sleep(0.5)
    first = shot("polar_distance")
    row = view.at(0, 250)[1]
    count = e2e.changed_count(base, first, view, 250, 100, 320)
    length = view.at(320, 250)[0] - view.at(100, 250)[0] + 1
    check(count >= length - 2, "polar, measured distance: the line runs along y 250 from 100 to 320 (%d of %d)"
          % (count, length))
    check(not e2e.changed_near(base, first, view.at(330, 250)[0], row, 1),
          "polar, measured distance: the line ends at x 320")

    e2e.command("line")
    e2e.typed_point(150, 130, wait=0.5)
    e2e.type_text("r")
    time.sleep(0.3)
    e2e.keys("F4")
    time.sleep(0.3)
    e2e.keys("F4")                      # the angle measured
    time.sleep(0.5)
    e2e.type_text("2")                  # by two points
    time.sleep(0.4)
    e2e.typed_point(100, 100, wait=0.4)
    more_coordinates(200, 200)
    e2e.type_text("50")
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.keys("Return", "Escape")
    time.sleep(0.5)
    second = shot("polar_angle")
    end = 150 + 50 / math.sqrt(2)
    for t in (0.25, 0.5, 0.75, 1.0):
        x = 150 + t * (end - 150)
        check(lit(first, second, view, x, 130 + t * (end - 150)),
              "polar, measured angle: the line passes (%.2f, %.2f)" % (x, 130 + t * (end - 150)))
    beyond = 150 + 1.1 * (end - 150)
    check(not lit(first, second, view, beyond, 130 + 1.1 * (end - 150), 1),
          "polar, measured angle: the line ends at (%.2f, %.2f)" % (end, 130 + end - 150))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("xor_figures") as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        _, view = e2e.first_line_view("xor")
        base = shot("base")
        rubber_line(view, base, area)
        rubber_circle(view, base, area)
        cross_hair(view, base, area)
        polar_lines(view, base)
        e2e.ran_cleanly(run)
    return e2e.report("the pointer's figures come and go, the polar switch measures")


if __name__ == "__main__":
    sys.exit(main())
