#!/usr/bin/env python3
"""Clicking a solid in the shaded 3D view of quorlin.exe picks it, as a
user does it on the test's own display: a box 60 x 40 (10 deep) at the
centre of the front view and a shaft (diameter 10, length 100) lying
across it nearer the viewer.  "soldel", a click in the middle, where the
shaft covers the box away from the lines drawn, Enter and Esc: the shaft, the nearer, is deleted and the
box shows as it did alone.  "soldel", a click inside the box's face far
from its edges, Enter and Esc: the box is deleted too.  Screenshots are kept
in the test directory.

    quorlin_shaded_pick_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("shaded_pick")
shot_until = e2e.shots_until("shaded_pick", 15)


def deleted_by_click(name, x, y, before, area):
    """soldel, a click at (x, y), Enter, and Esc at its next selection: the
    view afterwards.  A message box that answers the click is kept in a
    shot and closed."""
    e2e.command("soldel", wait=0.8)
    e2e.click_at(x, y, wait=0.8)
    if e2e.windows_titled("Quorlin") > 1:
        shot("%s_answer" % name)
        e2e.keys("Escape")
        time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Escape")
    time.sleep(0.5)
    return shot_until(name, lambda s: e2e.differs(before, s, area) > 0, seconds=5)


def shaded_pick(run):
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    e2e.command("view3d", wait=1.5)
    empty = shot("empty")
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(["10", "60", "40"]), "box: its dialog takes the values")
    time.sleep(1.0)
    e2e.keys("Return")
    box = shot_until("box", lambda s: e2e.differs(empty, s, area) > 10)
    b = e2e.changed_box(empty, box, area, 2)
    check(b is not None, "box: it shows shaded")
    if not b:
        return
    scale = (b[2] - b[0]) / 60.0
    cx, cy = (b[0] + b[2]) // 2, (b[1] + b[3]) // 2
    e2e.command("shaftprim", wait=0.8)
    check(e2e.fill_dialog(["10", "100"]), "shaftprim: its dialog takes the values")
    time.sleep(1.0)
    # The shaft starts at the frame's origin: its middle is brought over
    # the box's, 30 nearer the viewer.
    e2e.type_text("K")
    time.sleep(0.6)
    e2e.type_text("-50,0,30")
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Return")
    both = shot_until("both", lambda s: e2e.differs(box, s, area) > 10)
    check(e2e.differs(box, both, area) > 50, "shaftprim: the shaft lies across the box")

    # Between the shaft's middle line and its outline: no edge is near.
    alone = deleted_by_click("shaft_deleted", cx, int(cy - 2.5 * scale), both, area)
    check(e2e.differs(box, alone, area) < 20,
          "soldel: a click where the shaft covers the box deletes the shaft (%d pixels differ from the box alone)"
          % e2e.differs(box, alone, area))
    check(e2e.differs(empty, alone, area) > 50, "soldel: the box stays")

    gone = deleted_by_click("box_deleted", cx, int(cy - 12 * scale), alone, area)
    check(e2e.differs(empty, gone, area) < 20,
          "soldel: a click inside the box's face deletes the box (%d pixels differ from the empty view)"
          % e2e.differs(empty, gone, area))


def main():
    return e2e.ran_test("shaded_pick", shaded_pick, "a click on a shaded solid picks it, the nearer of two")


if __name__ == "__main__":
    sys.exit(main())
