#!/usr/bin/env python3
"""Zoom all in quorlin.exe holds the texts whole, as a user sees it: a
line, and at its end a circle of diameter 20 with its diameter dimension's text placed up and to
the right of it, the drawing converted to inches with "units" (the text
becomes "0.787402", longer than it was), then "zoomall": between every
drawn pixel, the text's included, and the border of the drawing area lies
a margin of background.  Read from screenshots, which are kept.

    quorlin_zoom_all_texts_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
MARGIN = 20   # pixels: zoom all leaves a twentieth of the area on each side


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("zoomtexts") as run:
        if not run:
            return e2e.report("")
        empty, area = e2e.empty_drawing_area(run, "zoomtexts")
        x0, y0, x1, y1 = area
        _, view = e2e.first_line_view("zoomtexts")
        e2e.command("circle")
        e2e.typed_point(320, 120, wait=0.4)
        e2e.type_text("10")
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        # The diameter dimension: the circle picked, the text placed up and
        # right of it.
        e2e.command("dimdia", wait=1.0)
        e2e.click(view, 330, 120, wait=0.8)
        e2e.typed_point(338, 134, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.keys("Escape", "Escape")
        time.sleep(0.4)
        e2e.command("units", wait=1.0)
        e2e.keys("Return")   # convert
        time.sleep(1.5)
        e2e.command("zoomall", wait=1.5)
        shot = e2e.named_shot("zoomtexts", "zoomed")
        changed = e2e.changed_in(empty, shot, area)
        check(len(changed) > 50, "zoomall: the circle and its dimension are drawn (%d pixels)" % len(changed))
        if changed:
            left, right = min(x for x, _ in changed), max(x for x, _ in changed)
            top, bottom = min(y for _, y in changed), max(y for _, y in changed)
            check(left - x0 >= MARGIN and x1 - right >= MARGIN and top - y0 >= MARGIN and y1 - bottom >= MARGIN,
                  "a margin round all that is drawn: %r in the area %r" % ((left, top, right, bottom),
                                                                           (x0, y0, x1, y1)))
        e2e.ran_cleanly(run)
    return e2e.report("zoom all holds the texts whole")


if __name__ == "__main__":
    sys.exit(main())
