#!/usr/bin/env python3
"""Zoom all in quorlin.exe shows every entity whole with a margin, as a
user sees it: a rectangle from (100, 50) out to x = 540 drawn by typed
points, then "zoomall": all four sides of the rectangle are on the screen,
each side a run of drawn pixels, and between each side and the border of the
drawing area lies a margin of background.  Read from screenshots, which are
kept.

    quorlin_zoom_all_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
MARGIN = 10   # pixels, at least, between the entities and the area's border


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("zoomall") as run:
        if not run:
            return e2e.report("")
        empty, area = e2e.empty_drawing_area(run, "zoomall")
        x0, y0, x1, y1 = area
        e2e.command("rect")
        e2e.typed_point(100, 50, wait=0.4)
        e2e.typed_point(540, 250, wait=0.4)
        e2e.keys("Escape", "Escape")
        time.sleep(0.4)
        e2e.command("zoomall", wait=1.5)
        shot = e2e.named_shot("zoomall", "zoomed")
        changed = e2e.changed_in(empty, shot, area)
        check(changed, "zoomall: the rectangle is drawn")
        # The rectangle's own colour: what most of the changed pixels show.
        counts = {}
        for x, y in changed:
            counts[bytes(shot.px(x, y))] = counts.get(bytes(shot.px(x, y)), 0) + 1
        colour = max(counts, key=counts.get) if counts else None
        drawn = [(x, y) for x, y in changed if bytes(shot.px(x, y)) == colour]
        if not drawn:
            return e2e.report("")
        left, right = min(x for x, _ in drawn), max(x for x, _ in drawn)
        top, bottom = min(y for _, y in drawn), max(y for _, y in drawn)
        check(left - x0 >= MARGIN and x1 - right >= MARGIN and top - y0 >= MARGIN and y1 - bottom >= MARGIN,
              "a margin round the rectangle: drawn %r in the area %r" % ((left, top, right, bottom), (x0, y0, x1, y1)))
        columns = {x: sum(1 for xx, _ in drawn if xx == x) for x in (left, right)}
        rows = {y: sum(1 for _, yy in drawn if yy == y) for y in (top, bottom)}
        check(all(n >= (bottom - top) * 0.9 for n in columns.values()),
              "the left and right sides are whole: %r of %d rows" % (columns, bottom - top + 1))
        check(all(n >= (right - left) * 0.9 for n in rows.values()),
              "the top and bottom sides are whole: %r of %d columns" % (rows, right - left + 1))
        e2e.ran_cleanly(run)
    return e2e.report("zoom all shows the whole rectangle with a margin")


if __name__ == "__main__":
    sys.exit(main())
