#!/usr/bin/env python3
"""The dynamic pan of the 3D view in quorlin.exe, typed and dragged by a
user on the test's own display, with a box in the 3D view:

- "dynpan3d" and a drag with the left button: the box moves as wireframes
  with the pointer; Enter shows it shaded again, every shaded pixel found
  again shifted by the drag;
- "dynpan3d" again, F4, "Zoom the view": a drag downwards enlarges the box
  about the middle of the view;
- F4 again, "1" (Rotate the view) in its menu: a drag turns the box; Enter
  ends;
- "zoomprev" steps back through the zoom and the two pans to the view
  before the first, the first pan and the first view as they were shown.

Screenshots are kept in the test directory.

    quorlin_dynpan3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def settled(name, before, area, change=True):
    return e2e.settled_shot(os.path.join(WORK, "dynpan3d_%s.png" % name), before, area, change)


def inked(empty, s, area):
    """The pixels of the area (every second row and column) that differ
    from the empty view."""
    x0, y0, x1, y1 = area
    return {(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2) if s.px(x, y) != empty.px(x, y)}


def ink_box(empty, s, area):
    """The box (x0, y0, x1, y1) of the inked pixels."""
    pts = inked(empty, s, area)
    if not pts:
        return 0, 0, 0, 0
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def extent(empty, s, area):
    """Width and height of the box of the inked pixels."""
    b = ink_box(empty, s, area)
    return b[2] - b[0], b[3] - b[1]


def found_shifted(empty, before, after, area, dx, dy):
    """Per thousand: the inked pixels of before that lie inked in after
    when shifted by (dx, dy), among those whose shifted place is in the area."""
    x0, y0, x1, y1 = area
    hits = total = 0
    for (x, y) in inked(empty, before, area):
        if not (x0 <= x + dx < x1 and y0 <= y + dy < y1):
            continue
        total += 1
        hits += after.px(x + dx, y + dy) != empty.px(x + dx, y + dy)
    return 1000 * hits // total if total else 0


def drag(x, y, steps):
    """The left button pressed at (x, y), the pointer moved one pixel right
    (where the drag begins) and then through the steps, released."""
    e2e.xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    e2e.xdotool("mousedown", "1")
    time.sleep(0.2)
    e2e.xdotool("mousemove", str(x + 1), str(y))
    time.sleep(0.2)
    for (sx, sy) in steps:
        e2e.xdotool("mousemove", str(x + sx), str(y + sy))
        time.sleep(0.08)
    time.sleep(0.3)
    e2e.xdotool("mouseup", "1")
    time.sleep(0.8)


def pan_zoom_rotate():
    with e2e.running("dynpan3d") as run:
        if not run:
            return
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.park_pointer()
        empty = e2e.Shot(os.path.join(WORK, "dynpan3d_empty.png"))
        e2e.place_box(["300", "200", "100"], empty, area, os.path.join(WORK, "dynpan3d_placing.png"))
        settled("placed", empty, area)
        e2e.keys("ctrl+Left")
        time.sleep(0.8)
        e2e.keys("ctrl+Up")
        time.sleep(0.8)
        before = settled("before", empty, area)
        n_before = len(inked(empty, before, area))
        check(n_before > 50, "the box is shown (%d pixels)" % n_before)

        # The pan: 59 right and 30 down from where the drag began.
        cx, cy = (area[0] + area[2]) // 2, (area[1] + area[3]) // 2
        e2e.command("dynpan3d", wait=0.8)
        drag(cx - 100, cy - 50, [(6 * k, 3 * k) for k in range(1, 11)])
        moving = settled("moving", before, area)
        b0, b1 = ink_box(empty, before, area), ink_box(empty, moving, area)
        check(all(abs(b1[i] - b0[i] - (59, 30)[i % 2]) <= 2 for i in range(4)),
              "dynpan3d: the wireframes moved with the drag (%r, was %r)" % (b1, b0))
        e2e.keys("Return")
        panned = settled("panned", moving, area)
        shifted = found_shifted(empty, before, panned, area, 59, 30)
        still = e2e.differs(before, panned, area)
        check(shifted > 990, "dynpan3d: the picture moved with the drag (%d per thousand found shifted)" % shifted)
        check(still > 1000, "dynpan3d: the picture left its place (%d pixels differ)" % still)
        check(abs(len(inked(empty, panned, area)) - n_before) < n_before // 50, "dynpan3d: the box is shaded as before")

        # Again: F4, "Zoom the view" (the button after "Rotate the view"), a
        # drag down.
        e2e.command("dynpan3d", wait=0.8)
        drag(cx - 100, cy - 50, [(-6 * k, 0) for k in range(1, 6)])
        moved = settled("moved_again", panned, area)
        e2e.keys("F4")
        check(e2e.wait_windows("Quorlin", 2, seconds=15), "F4: the choice of the next mode opens")
        time.sleep(0.5)
        e2e.keys("Tab")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1, seconds=15), "the choice closes")
        time.sleep(0.5)
        drag(cx, cy - 100, [(0, 8 * k) for k in range(1, 7)])
        zoomed = settled("zoomed", moved, area)
        (w0, h0), (w1, h1) = extent(empty, moved, area), extent(empty, zoomed, area)
        check(w1 > 1.2 * w0 and h1 > 1.2 * h0,
              "the dynamic zoom enlarges the box (%d x %d, was %d x %d)" % (w1, h1, w0, h0))

        # F4 again: its menu's first entry goes on with the rotation.
        e2e.keys("F4")
        time.sleep(0.8)
        e2e.keys("1")
        time.sleep(0.8)
        drag(cx, cy, [(10 * k, 0) for k in range(1, 6)])
        turned = settled("turned", zoomed, area)
        e2e.keys("Return")
        time.sleep(0.8)

        # Back through the history: the zoom (its size), the second pan, the
        # first pan and the view before (their pictures).
        e2e.command("zoomprev", wait=0.8)
        shown = settled("back_zoomed", turned, area)
        (w2, h2) = extent(empty, shown, area)
        check(abs(w2 - w1) < 6 and abs(h2 - h1) < 6, "zoomprev: the zoomed box (%d x %d)" % (w2, h2))
        n = e2e.differs(shown, turned, area)
        check(n > 1000, "the rotation had turned the zoomed box (%d pixels differ)" % n)
        steps = [("back_moved", None), ("back_panned", panned), ("back_before", before)]
        for name, want in steps:
            e2e.command("zoomprev", wait=0.8)
            shown = settled(name, shown, area)
            if want is not None:
                n = e2e.differs(want, shown, area)
                check(n == 0, "zoomprev: %s again (%d pixels differ)" % (name[5:], n))
        check(e2e.windows_titled("Quorlin") == 1, "no dialog was left open")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(pan_zoom_rotate, "all dynamic 3D pan checks passed"))
