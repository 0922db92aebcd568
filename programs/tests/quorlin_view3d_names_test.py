#!/usr/bin/env python3
"""The standard views of the 3D view of quorlin.exe show what their names
say, typed by a user on the test's own display: a box 60 wide (x), 20
high (y) and 40 deep (z, from its base towards the viewer) placed at the
centre of the view, seen in wire frames.  "front" shows it 60 x 20 round
the centre; "left" 40 x 20 with its front half right of the centre, "right"
the same on the left; "top" 60 x 40 with its front below the centre,
"bottom" the same above; "back" 60 x 20 again; "iso" (the View menu's
"Axonometric") shows three sides at once, wider and taller than the front.
Screenshots are kept in the test directory.

    quorlin_view3d_names_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check

WIDTH, HEIGHT, DEPTH = 60, 20, 40

# View command: the box's width and height on the screen in millimetres and
# where its middle stands from the centre of the view (x right, y down).
VIEWS = [
    ("front", (WIDTH, HEIGHT), (0, 0)),
    ("left", (DEPTH, HEIGHT), (DEPTH / 2, 0)),
    ("right", (DEPTH, HEIGHT), (-DEPTH / 2, 0)),
    ("top", (WIDTH, DEPTH), (0, DEPTH / 2)),
    ("bottom", (WIDTH, DEPTH), (0, -DEPTH / 2)),
    ("back", (WIDTH, HEIGHT), (0, 0)),
]


shot = e2e.shots("view_names")


def views(run):
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    e2e.command("view3d", wait=1.5)
    e2e.command("shademode", wait=1.0)
    empty = shot("empty")
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog([str(DEPTH), str(WIDTH), str(HEIGHT)]), "box: its dialog takes the values")
    time.sleep(1.0)
    e2e.keys("Return")
    time.sleep(1.5)
    seen = {}
    for name, _, _ in VIEWS + [("iso", None, None)]:
        e2e.command(name, wait=1.2)
        seen[name] = e2e.changed_box(empty, shot(name), area)
        check(seen[name] is not None, "%s: the box shows" % name)
    if None in seen.values():
        return
    f = seen["front"]
    scale = (f[2] - f[0]) / float(WIDTH)
    centre = ((f[0] + f[2]) / 2.0, (f[1] + f[3]) / 2.0)
    for name, (sw, sh), (dx, dy) in VIEWS:
        b = seen[name]
        size = ((b[2] - b[0]) / scale, (b[3] - b[1]) / scale)
        middle = (((b[0] + b[2]) / 2.0 - centre[0]) / scale, ((b[1] + b[3]) / 2.0 - centre[1]) / scale)
        check(abs(size[0] - sw) < 3 and abs(size[1] - sh) < 3,
              "%s: the box is %g x %g on the screen: %.1f x %.1f" % (name, sw, sh, size[0], size[1]))
        check(abs(middle[0] - dx) < 3 and abs(middle[1] - dy) < 3,
              "%s: its middle stands at %r from the centre: %.1f, %.1f" % (name, (dx, dy), middle[0], middle[1]))
    b = seen["iso"]
    check((b[2] - b[0]) > (f[2] - f[0]) + 5 and (b[3] - b[1]) > (f[3] - f[1]) + 5,
          "iso: three sides show, more than the front: %r, front %r" % (b, f))


def main():
    return e2e.ran_test("view_names", views, "each standard view shows what its name says")


if __name__ == "__main__":
    sys.exit(main())
