#!/usr/bin/env python3
"""The grid of quorlin.exe as a user sets it: a rectangle of 200 x 100
drawn by typed points, "zoomall", then "grid" with its six steps typed
(snap 10 x 10, fine grid 10 x 10, coarse 10000 x 10000; the grid switch
stays on as the shipped default drawing has it).  On the screenshot every node of the
fine grid inside the rectangle shows a dot, every point half-way between
nodes shows the background.  A fine step of 1 puts 200 steps across the
view: the grid is suppressed and the rectangle's inside stays empty.  The
blank key in the line command snaps the pointer to the node of the snap
grid: a line from a blank near (33, 47) to the typed (170, 50) starts at
(30, 50); deleted, it leaves the grid's dots it covered.  Screenshots are
kept.

    quorlin_grid_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
TITLE = "Quorlin 6.2-0.3 NONAME"
check = e2e.check


shot = e2e.shots("grid")


def set_grid(steps):
    """Command 65: each field cleared and typed, Enter moves on; Enter on OK."""
    e2e.command("grid", wait=1.5)
    for v in steps:
        e2e.keys("End", *["BackSpace"] * 12)
        e2e.type_text("%g" % v)
        e2e.keys("Return")
        time.sleep(0.2)
    e2e.keys("Return")
    time.sleep(1.5)


def rectangle(img, box):
    """The rectangle's edges: the two longest horizontal runs of one colour
    that is not the background, (left, right, top row, bottom row)."""
    x0, y0, x1, y1 = box
    bg = e2e.background_near(img, x0 + (x1 - x0) // 3 + 1, y0 + 4)
    rows = []
    for y in range(y0, y1):
        run, start = 0, x0
        best = (0, 0, 0)
        for x in range(x0, x1):
            p = img.px(x, y)
            if p != bg and run and p == img.px(x - 1, y):
                run += 1
            elif p != bg:
                run, start = 1, x
            else:
                run = 0
            if run > best[0]:
                best = (run, start, x)
        if best[0] > 400:
            rows.append((y, best[1], best[2]))
    if len(rows) < 2:
        return None, bg
    return (rows[0][1], rows[0][2], rows[0][0], rows[-1][0]), bg


def near(img, x, y, bg, r=1):
    """Whether a pixel within r of (x, y) differs from the background."""
    return any(img.px(x + dx, y + dy) != bg for dx in range(-r, r + 1) for dy in range(-r, r + 1))


def main():
    e2e.register_install(e2e.IMAGE)
    # The shipped default drawing, whose grid is on.
    d = e2e.fresh(WORK, "grid")
    os.makedirs(os.path.join(d, "cfg"))
    shutil.copy(os.path.join(e2e.IMAGE, "lib", "cfg", "defdr.con"), os.path.join(d, "cfg", "defdr.con"))
    with e2e.running("grid", TITLE, prepared=True, grid=True) as run:
        if not run:
            return e2e.report("")
        ww, wh, wx, wy = run.geometry
        e2e.typed_line([(0, 0), (200, 0), (200, 100), (0, 100), (0, 0)])
        e2e.command("zoomall", wait=1.5)
        set_grid([10, 10, 10, 10, 10000, 10000])
        img = shot("step10")
        # The drawing area's rows, between the menu bar and the prompt area,
        # as the screen shows them: the rectangle's edges at zoom extents lie
        # close to the drawing area's own, whatever the window's size.
        mid_x, mid_y = wx + ww // 3, wy + wh // 2
        top_row, bottom_row = e2e.background_rows(img, mid_x, mid_y, e2e.background_near(img, mid_x, mid_y))
        box = (wx + 1, top_row, wx + ww - 2, bottom_row + 1)
        rect, bg = rectangle(img, box)
        check(rect is not None, "the rectangle found on the screen")
        if rect is None:
            return e2e.report("")
        left, right, top, bottom = rect
        s = (right - left) / 200.0
        check(abs((bottom - top) - 100 * s) <= 2, "the rectangle is 200 x 100: %r" % (rect,))

        def at(x, y):
            return round(left + x * s), round(bottom - y * s)

        dots = [(i, j) for i in range(1, 20) for j in range(1, 10)]
        missing = [(i, j) for i, j in dots if not near(img, *at(10 * i, 10 * j), bg)]
        check(not missing, "a grid dot at every node of step 10: missing at %r" % missing[:8])
        between = [(i, j) for i, j in dots if near(img, *at(10 * i - 5, 10 * j - 5), bg, r=0)]
        check(not between, "nothing half-way between the nodes: drawn at %r" % between[:8])

        # 200 fine steps across the view: too fine, not drawn.
        set_grid([10, 10, 1, 1, 10000, 10000])
        fine = shot("step1_suppressed")
        inside = [(x, y) for x in range(left + 3, right - 3, 2) for y in range(top + 3, bottom - 3, 2)
                  if fine.px(x, y) != bg]
        check(not inside, "a grid of step 1 is suppressed: %d pixels drawn inside" % len(inside))

        # The blank key takes the node of the snap grid nearest the pointer.
        e2e.command("line")
        px, py = at(33, 47)
        e2e.xdotool("mousemove", str(px + 4), str(py + 4))
        time.sleep(0.3)
        e2e.xdotool("mousemove", str(px), str(py))
        time.sleep(0.5)
        e2e.keys("space")
        time.sleep(0.4)
        e2e.typed_point(170, 50, wait=0.4)
        e2e.keys("Return", "Escape")
        time.sleep(0.5)
        line = shot("snap")
        x30, y50 = at(30, 50)
        x100, _ = at(100, 50)
        row = next((y for y in range(y50 - 2, y50 + 3) if line.px(x100, y) != bg), None)
        check(row is not None, "the line lies at y 50")
        if row is not None:
            x = x100
            while line.px(x - 1, row) != bg:
                x -= 1
            check(abs(x - x30) <= 1, "the line starts at the snapped x 30: column %d, expected %d" % (x, x30))

        # The line deleted over a grid of step 10: the dots it covered show again.
        e2e.keys("Escape")
        set_grid([10, 10, 10, 10, 10000, 10000])
        e2e.command("delete")
        e2e.click_at(*at(100, 50), wait=0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        erased = shot("line_deleted")
        left_over = [10 * i + 5 for i in range(4, 16) if row is not None and erased.px(at(10 * i + 5, 50)[0], row) != bg]
        check(row is not None and not left_over, "delete: the line is gone: still drawn at x %r" % left_over)
        missing = [i for i in range(4, 17) if not near(erased, *at(10 * i, 50), bg)]
        check(not missing, "delete: a grid dot at every node the line covered: missing at x %r"
              % [10 * i for i in missing])
        # The drawing holds the lines: quit asks about saving; No.
        e2e.keys("Escape", "Escape")
        e2e.command("quit", wait=0.8)
        e2e.keys("Tab", "Return")
        try:
            rc = run.prog.wait(timeout=30)
        except Exception:
            rc = None
        check(rc == 0, "exit code %r after quit" % rc)
    return e2e.report("all grid checks passed")


if __name__ == "__main__":
    sys.exit(main())
