#!/usr/bin/env python3
"""A solid made from the 2D view of quorlin.exe is placed in a cleared 3D
view, as a user sees it: a rectangle and, apart from it, a line are drawn,
the rectangle is extruded ("extrude", typed), and while the move tool shows
the new box (before Enter) nothing of the 2D picture is left: the line's
pixels are gone.  Screenshots are kept.

    quorlin_extrude_view_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("extrude_view") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("extrude_view")     # the line apart: (100, 100)-(320, 100)
        e2e.typed_line([(150, 200), (250, 200), (250, 250), (150, 250), (150, 200)])
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "extrude_view_drawn.png"))
        apart = [view.at(x, 100) for x in range(110, 320, 10)]
        check(all(e2e.changed_near(empty, drawn, x, y, 0) for x, y in apart), "the line apart is drawn")
        e2e.extrude_window(view, (130, 180), (270, 270), (150, 200), "20")
        time.sleep(1.5)
        e2e.park_pointer()
        placing = e2e.Shot(os.path.join(WORK, "extrude_view_placing.png"))
        left = sum(1 for x, y in apart if placing.px(x, y) == drawn.px(x, y) and drawn.px(x, y) != empty.px(x, y))
        check(left == 0, "while the move tool places the box the 2D picture is gone: %d of %d points of the line left"
              % (left, len(apart)))
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.ran_cleanly(run)
    return e2e.report("a solid from the 2D view is placed in a cleared 3D view")


if __name__ == "__main__":
    sys.exit(main())
