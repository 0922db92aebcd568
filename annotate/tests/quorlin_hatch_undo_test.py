#!/usr/bin/env python3
"""Undo of a hatch in quorlin.exe, typed by a user: a closed square of
lines hatched by "hatchpick" (its angle and spacing taken with Enter, an
edge picked, Enter), then "undo".  The drawing area afterwards is the one
before the hatch, pixel for pixel: the boundary keeps every pixel that the
hatch lines shared with it.  Screenshots are kept.

    quorlin_hatch_undo_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
SQUARE = [(150, 150), (250, 150), (250, 230), (150, 230), (150, 150)]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("hatch_undo") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("hatch_undo")
        e2e.typed_line(SQUARE)
        e2e.park_pointer()
        before = e2e.Shot(os.path.join(WORK, "hatch_undo_before.png"))
        x0, y1 = view.at(140, 140)
        x1, y0 = view.at(260, 240)
        box = (x0, y0, x1, y1)
        e2e.command("hatchpick", wait=0.8)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.click(view, 200, 150, wait=0.6)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        hatched = e2e.Shot(os.path.join(WORK, "hatch_undo_hatched.png"))
        check(e2e.differs(before, hatched, box) > 20, "hatchpick hatches the square")
        e2e.command("undo", wait=1.0)
        e2e.park_pointer()
        undone = e2e.Shot(os.path.join(WORK, "hatch_undo_undone.png"))
        gaps = sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if before.px(x, y) != undone.px(x, y))
        check(gaps == 0, "undo gives back the square without gaps: %d pixels differ" % gaps)
        e2e.ran_cleanly(run)
    return e2e.report("a hatch undone leaves its boundary whole")


if __name__ == "__main__":
    sys.exit(main())
