#!/usr/bin/env python3
"""A horizontal dimension between two corners of a rectangle in quorlin.exe,
clicked as a user clicks them with the snap preview showing the entity and
the corner's letter: once the dimension is placed nothing of the preview
stays on the screen; the drawing area then looks as it looks after
"redraw".  Read from screenshots of the drawing area, which are kept.

    quorlin_dim_picks_erased_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
RECT = (150, 150, 250, 200)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("dimpicks") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("dimpicks")
        e2e.command("rect")
        e2e.typed_point(RECT[0], RECT[1], wait=0.4)
        e2e.typed_point(RECT[2], RECT[3], wait=0.4)
        for _ in range(2):
            e2e.keys("Escape")
            time.sleep(0.4)
        e2e.command("dimhor", wait=1.0)
        # The two upper corners, the pointer brought to each before the
        # click so that the preview shows the corner's letter.
        for x, y in ((RECT[0], RECT[3]), (RECT[2], RECT[3])):
            e2e.pointer_to(view, x + 1, y - 1)
            e2e.click(view, x, y, wait=0.8)
        e2e.pointer_to(view, (RECT[0] + RECT[2]) / 2, RECT[3] + 25)
        e2e.click(view, (RECT[0] + RECT[2]) / 2, RECT[3] + 25, wait=1.0)
        for _ in range(3):
            e2e.keys("Escape")
            time.sleep(0.4)
        placed = e2e.named_shot("dimpicks", "placed")
        e2e.command("redraw", wait=1.5)
        redrawn = e2e.named_shot("dimpicks", "redrawn")
        box = view.box if hasattr(view, "box") else None
        x0, y0 = view.at(RECT[0] - 40, RECT[3] + 60)
        x1, y1 = view.at(RECT[2] + 40, RECT[1] - 40)
        area = (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))
        left = e2e.changed_box(placed, redrawn, area)
        check(left is None, "after the dimension nothing of the preview is left; differing from redraw in %r: %d pixels"
              % (left, e2e.differs(placed, redrawn, area, step=1)))
        check(e2e.differs(empty, redrawn, area, step=1) > 100, "the rectangle and the dimension are drawn")
        e2e.ran_cleanly(run)
    return e2e.report("a dimension between picked corners leaves nothing of the preview behind")


if __name__ == "__main__":
    sys.exit(main())
