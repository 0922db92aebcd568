#!/usr/bin/env python3
"""Which way the box stands, in quorlin.exe on the test's own display: box
z 30, x 100, y 50 placed in the 3D view's front view ("front": x to the
right, y up, z towards the viewer) in wire frames, then seen from above
("top"): the front view shows it 100 wide and 50 high, the view from above
100 wide and 30 deep, as the dialog's picture and the manual name its
edges.  Screenshots are kept.

    quorlin_box_axes_test.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("box_axes")


def box_axes():
    with e2e.running("box_axes") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.command("front", wait=1.0)
        e2e.command("shademode", wait=1.0)
        empty = shot("empty")
        e2e.place_box(["30", "100", "50"], empty, area, os.path.join(WORK, "box_axes_placing.png"))
        front = e2e.settled_shot(os.path.join(WORK, "box_axes_front.png"), empty, area)
        for name, s, across, up in (("front", front, 100, 50), ("top", None, 100, 30)):
            if s is None:
                e2e.command(name, wait=1.0)
                s = e2e.settled_shot(os.path.join(WORK, "box_axes_%s.png" % name), front, area)
            box = e2e.changed_box(empty, s, area)
            check(box is not None, "%s: the box is drawn" % name)
            if not box:
                continue
            width, height = box[2] - box[0], box[3] - box[1]
            check(height > 10 and abs(width / height - across / up) < 0.05 * across / up,
                  "%s view: the box %d x %d pixels, as %g wide and %g high" % (name, width, height, across, up))
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(box_axes, "the box stands as its picture shows it"))
