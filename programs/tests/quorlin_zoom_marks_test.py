#!/usr/bin/env python3
"""A zoom in the middle of an input keeps its marks where they belong, in
quorlin.exe as a user types it: a line from (198, 150) to (208, 150) is
drawn, "circlept" takes the centre (203, 150), which its box mark shows,
and F5 (zoom to the extents) in the point input that follows brings the
line close enough that the drawing area gets a new canvas.  The box is
drawn again round the centre: the middle of its pixels is the middle of the
line, now across the area.  Screenshots are kept.

    quorlin_zoom_marks_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("zoom_marks")


def changed(a, b, area, skip_rows):
    """The pixels of the area that differ between the shots, but for the
    rows in skip_rows."""
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1) if y not in skip_rows for x in range(x0, x1)
            if a.px(x, y) != b.px(x, y)]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("zoom_marks") as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty = shot("empty")
        e2e.typed_line([(198, 150), (208, 150)])
        e2e.command("circlept", wait=0.5)
        e2e.typed_point(203, 150, wait=0.8)
        marked = shot("centre")
        e2e.keys("F5")
        time.sleep(2.0)
        zoomed = e2e.shot_until(os.path.join(WORK, "zoom_marks_zoomed.png"),
                                lambda s: e2e.longest_run(empty, s)[2] - e2e.longest_run(empty, s)[1] > 300)
        row, first, last = e2e.longest_run(empty, zoomed)
        check(last - first > 300, "F5: the line is drawn across the area (%d pixels)" % (last - first + 1))
        cx = (first + last) / 2.0
        mark = changed(empty, zoomed, area, set(range(row - 2, row + 3)))
        check(len(mark) > 100, "F5: the centre's box is drawn again (%d pixels)" % len(mark))
        if mark:
            xs = [x for x, _ in mark]
            ys = [y for _, y in mark]
            mx, my = (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0
            check(abs(mx - cx) <= 3 and abs(my - row) <= 3,
                  "the box stays round the centre: its middle (%.1f, %.1f), the centre (%.1f, %d)"
                  % (mx, my, cx, row))
            check(max(xs) - min(xs) > 50 and max(ys) - min(ys) > 50,
                  "the box grew with the zoom: %d x %d pixels" % (max(xs) - min(xs), max(ys) - min(ys)))
        check(e2e.differs(marked, zoomed, area) > 0, "F5: the view changed")
        e2e.keys("Escape", "Escape")
        time.sleep(0.5)
        e2e.ran_cleanly(run)
    return e2e.report("marks follow a zoom during an input")


if __name__ == "__main__":
    sys.exit(main())
