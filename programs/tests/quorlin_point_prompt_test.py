#!/usr/bin/env python3
"""The point prompt of quorlin.exe shows its line of input keys whole on a
1280 x 1024 display, as a user sees it: while "line" asks its first point,
the last text line of the prompt area ends well before the area's right
border, where a longer line was cut ("K D R: typed coordinat").  Read from
a screenshot, which is kept.

    quorlin_point_prompt_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
ROOM = 30   # pixels, at least, between the line's end and the area's border: more than a cut line leaves


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("prompt") as run:
        if not run:
            return e2e.report("")
        e2e.command("line")
        time.sleep(0.5)
        shot = e2e.named_shot("prompt", "point")
        check(shot.w == 1280, "the display is 1280 pixels wide: %d" % shot.w)
        area = e2e.prompt_area(shot)
        check(area is not None, "the prompt area found")
        if area is None:
            return e2e.report("")
        x0, y0, x1, y1 = area
        bg = shot.px(x0 + 4, y0 + 4)
        # The text rows: rows of the area holding pixels other than its own
        # colour, away from the frame.
        rows = [y for y in range(y0 + 4, y1 - 4) if any(shot.px(x, y) != bg for x in range(x0 + 6, x1 - 6))]
        check(rows, "the prompt area shows text")
        if not rows:
            return e2e.report("")
        last = [y for y in rows if y > rows[-1] - 14]
        right = max(x for y in last for x in range(x0 + 6, x1 - 6) if shot.px(x, y) != bg)
        check(x1 - right >= ROOM, "the input keys' line ends %d pixels before the border (x %d of %d)"
              % (x1 - right, right, x1))
        e2e.keys("Escape", "Escape")
        e2e.ran_cleanly(run)
    return e2e.report("the point prompt's line of input keys is whole")


if __name__ == "__main__":
    sys.exit(main())
