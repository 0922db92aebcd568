#!/usr/bin/env python3
"""The drawing area's view commands in the 3D view of quorlin.exe, typed by a
user on the test's own display, with a box in the model:

- "vstore1" keeps the view turned from the front by Ctrl and the arrow
  keys; turned to the top and back with "vrecall1", the drawing area shows
  the first picture again, pixel for pixel; "vrecall2" answers in a message box that view memory 2 is empty;
- "zoomwin" over the box's picture makes it fill more of the area,
  "zoomall" brings the whole box back round the middle of the area,
  "zoomsheet" shows it smaller, "redraw" keeps the picture;
- the drawing saved with the front view shown and opened in a fresh run:
  "vrecall1" shows the first picture again.

Screenshots are kept in the test directory.

    quorlin_view3d_views_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("views3d")


def settled(name, before, area, change=True):
    return e2e.settled_shot(os.path.join(WORK, "views3d_%s.png" % name), before, area, change)


def ink_box(empty, s, area):
    """The box of the pixels of the area (every second row and column) that
    differ from the empty view, and their number; None without any."""
    x0, y0, x1, y1 = area
    xs, ys = [], []
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if s.px(x, y) != empty.px(x, y):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None, 0
    return (min(xs), min(ys), max(xs), max(ys)), len(xs)


def answer_box(name):
    """A message box opens; Escape closes it. Whether both happened."""
    opened = e2e.wait_windows("Quorlin", 2, seconds=20)
    shot(name)
    e2e.keys("Escape")
    closed = e2e.wait_windows("Quorlin", 1)
    time.sleep(0.5)
    return opened and closed


def recall_first(name, first, before, area):
    """"vrecall1" over the picture before: the picture first again."""
    e2e.command("vrecall1", wait=0.8)
    again = settled(name, before, area)
    n = e2e.differs(first, again, area)
    check(n == 0, "%s: vrecall1 shows the stored view's picture (%d pixels differ)" % (name, n))


def make_box(area):
    e2e.command("view3d", wait=1.5)
    empty = shot("empty")
    e2e.place_box(["30", "40", "20"], empty, area, os.path.join(WORK, "views3d_placing.png"))
    settled("placed", empty, area)
    return empty


def views():
    with e2e.running("views3d") as run:
        if not run:
            return None, None
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty = make_box(area)

        # Turned from the front by the arrow keys with Ctrl.
        e2e.command("front", wait=0.8)
        front = settled("front", empty, area, change=False)
        e2e.keys("ctrl+Left")
        time.sleep(0.8)
        e2e.keys("ctrl+Up")
        time.sleep(0.8)
        first = settled("turned", front, area)
        check(ink_box(empty, first, area)[1] > 50, "turned: the box is shown")
        e2e.command("vstore1", wait=0.5)
        e2e.command("top", wait=0.8)
        top = settled("top", first, area)
        check(e2e.differs(first, top, area) > 50, "top: the picture turns")
        recall_first("recalled", first, top, area)
        e2e.command("vrecall2", wait=0.3)
        check(answer_box("empty_memory"), "vrecall2: a message box says that memory 2 is empty")
        kept = shot("after_empty")
        check(e2e.differs(first, kept, area) == 0, "vrecall2: the view stays")

        # A window over the box's picture: it fills more of the area.
        box, n_first = ink_box(empty, first, area)
        e2e.command("zoomwin", wait=0.5)
        e2e.click_at(box[0] - 4, box[1] - 4, wait=0.5)
        e2e.click_at(box[2] + 4, box[3] + 4, wait=0.5)
        zoomed = settled("zoomwin", first, area)
        _, n_zoomed = ink_box(empty, zoomed, area)
        check(n_zoomed > 1.5 * n_first, "zoomwin: the box fills more of the area (%d, was %d)" % (n_zoomed, n_first))

        # The extents: the whole box round the middle of the area, one tenth
        # spare on the side it fills.
        e2e.command("zoomall", wait=0.8)
        extents = settled("zoomall", zoomed, area)
        box_all, n_all = ink_box(empty, extents, area)
        cx, cy = (area[0] + area[2]) / 2.0, (area[1] + area[3]) / 2.0
        check(box_all is not None and abs((box_all[0] + box_all[2]) / 2.0 - cx) < 8
              and abs((box_all[1] + box_all[3]) / 2.0 - cy) < 8,
              "zoomall: the box is round the middle of the area: %r" % (box_all,))
        if box_all:
            fill = max((box_all[2] - box_all[0]) / float(area[2] - area[0]),
                       (box_all[3] - box_all[1]) / float(area[3] - area[1]))
            check(0.85 < fill < 0.95, "zoomall: the box fills %.2f of the area across its longer side" % fill)

        e2e.command("zoomsheet", wait=0.8)
        sheet = settled("zoomsheet", extents, area)
        _, n_sheet = ink_box(empty, sheet, area)
        check(n_sheet < n_all, "zoomsheet: the box is smaller (%d, was %d)" % (n_sheet, n_all))
        e2e.command("redraw", wait=0.8)
        redrawn = settled("redraw", sheet, area, change=False)
        check(e2e.differs(sheet, redrawn, area) == 0, "redraw: the picture stays")

        # Saved with the front view shown.
        e2e.command("front", wait=0.8)
        settled("front_saved", redrawn, area)
        path = os.path.join(run.dir, "views.dwb")
        e2e.command("saveas", wait=0.3)
        check(e2e.wait_windows("Files", 1), "saveas: the file dialog opens")
        time.sleep(0.5)
        e2e.type_text("views")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(path), 15), "the drawing is saved")
        time.sleep(0.5)
        check("not built yet" not in e2e.error_log(run.dir), "the commands ran: %r" % e2e.error_log(run.dir))
        e2e.quit_by_typing(run.prog)
        return path, first


def reopened(path, first):
    d = e2e.fresh(WORK, "views3d_open")
    shutil.copy(path, os.path.join(d, "views.dwb"))
    with e2e.running("views3d_open", prepared=True) as run:
        if not run:
            return
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.open_drawing("views")
        opened = settled("opened", first, area)
        check(e2e.differs(first, opened, area) > 50, "the drawing opens in its front view")
        recall_first("reopened_recalled", first, opened, area)
        e2e.ran_cleanly(run)


def main():
    e2e.register_install(e2e.IMAGE)
    path, first = views()
    if path and os.path.exists(path):
        reopened(path, first)
    return e2e.report("the view commands act on the 3D view")


if __name__ == "__main__":
    sys.exit(main())
