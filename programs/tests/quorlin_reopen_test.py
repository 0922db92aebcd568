#!/usr/bin/env python3
"""Drawings of quorlin.exe saved in the 3D view and opened again, typed by a
user on the test's own display:

- a box made in the 3D view and saved with "saveas": the file's header word
  34 is 1 (read from the file's bytes), and the drawing opened with "open"
  in a fresh run comes up in the 3D view: the box is on the screen at
  once, where the 2D view of the drawing shows only its line, and no
  picture while it opens shows that line (the 2D view is not drawn);
- the box hidden before the save: opening the drawing in a fresh run
  shows the notice that solids of the drawing are hidden (the setting of
  "system.con" line 32 is on as shipped);
- lines hidden with "hide" before the save: opening that drawing in the 2D
  view tells that it holds hidden entities, where the same lines saved
  before the hiding open without a notice.

    quorlin_reopen_test.py
"""
import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
check = e2e.check


shot = e2e.shots("reopen")


def header_word(path, n):
    """Word n of a drawing file's header: int16 values after the int32 magic."""
    with open(path, "rb") as f:
        data = f.read(4 + 70)
    if len(data) < 4 + 70:
        return None
    return struct.unpack_from("<h", data, 4 + 2 * n)[0]


def save_as(run, name):
    path = os.path.join(run.dir, name + ".dwb")
    e2e.command("saveas", wait=0.3)
    check(e2e.wait_windows("Files", 1), "%s: the file dialog opens" % name)
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    check(e2e.wait_for(lambda: os.path.exists(path), 15), "%s: the drawing is saved" % name)
    time.sleep(0.5)
    return path


def make_box(run, name, hide=False, save=True):
    """A box in the 3D view of the run, saved as name (with save); with
    hide, hidden before the save.  The empty 3D view, the screen with the
    box, and the path saved."""
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    e2e.command("view3d", wait=1.5)
    empty = shot("%s_empty3d" % name)
    e2e.command("box", wait=0.8)
    check(e2e.wait_windows("Quorlin", 2), "%s: the box dialog opens" % name)
    time.sleep(0.5)
    for v in ("30", "40", "20"):
        e2e.type_text(v)
        e2e.keys("Return")
        time.sleep(0.25)
    e2e.keys("Return")
    check(e2e.wait_windows("Quorlin", 1), "%s: the box dialog closes" % name)
    time.sleep(0.8)
    e2e.keys("Return")
    placed = e2e.shot_until(os.path.join(WORK, "reopen_%s_box.png" % name),
                            lambda s: e2e.differs(empty, s, area) > 10)
    check(e2e.differs(empty, placed, area) > 10, "%s: the box is shown" % name)
    if hide:
        e2e.command("solhide", wait=0.8)
        e2e.type_text("a")
        time.sleep(0.3)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
    if not save:
        return empty, placed, os.path.join(run.dir, name + ".dwb")
    return empty, placed, save_as(run, name)


def open_with_notice(name, what, shot_name):
    """A drawing opened with "open" whose reading ends in a notice: the
    notice is kept as a shot and left with Enter."""
    e2e.command("open", wait=0.3)
    check(e2e.wait_windows("Files", 1), "open: the file dialog opens")
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    check(e2e.wait_windows("Quorlin", 2, seconds=20), "%s: %r" % (what, e2e.titles()))
    shot(shot_name)
    e2e.keys("Return")
    check(e2e.wait_windows("Quorlin", 1), "the notice is left with Enter")


def reopen_in_3d():
    with e2e.running("reopen_save") as run:
        if not run:
            return
        # A 2D line first, which the 3D view does not show.
        _, view = e2e.first_line_view("reopen")
        row, x0, x1 = view.y0, view.at(100, 100)[0], view.at(320, 100)[0]
        e2e.park_pointer()
        line_shot = shot("line")
        line_colour = line_shot.px((x0 + x1) // 2, row)
        _, _, path = make_box(run, "solid")
        time.sleep(0.5)
        check(header_word(path, 34) == 1, "solid.dwb: header word 34 is %r" % header_word(path, 34))
        e2e.quit_by_typing(run.prog)
    d = e2e.fresh(WORK, "reopen_open")
    shutil.copy(path, os.path.join(d, "solid.dwb"))
    with e2e.running("reopen_open", prepared=True) as run:
        if not run:
            return
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        # The drawing opens in the 3D view: its 2D view is neither cleared
        # nor drawn meanwhile, so no picture of the opening shows the line.
        with e2e.ScreenWatch((x0, row - 1, x1 + 1, row + 2)) as watch:
            e2e.open_drawing("solid")
        drawn_2d = [p for p in watch.pictures
                    if sum(1 for x in range(0, x1 - x0, 4) if p.px(x, 1) == line_colour) > (x1 - x0) // 8]
        check(watch.available, "the display's pixels can be watched")
        check(not drawn_2d, "opening in the 3D view draws no 2D picture: %d of %d pictures show the line" %
              (len(drawn_2d), len(watch.pictures)))
        opened = shot("opened")
        e2e.command("view2d", wait=1.5)
        in_2d = shot("opened_2d")
        check(e2e.differs(in_2d, opened, area) > 10,
              "solid.dwb opens in the 3D view: its box is shown, the 2D view is empty")


def load_notice():
    with e2e.running("reopen_hidden_save") as run:
        if not run:
            return
        _, _, path = make_box(run, "hidden", hide=True)
        e2e.quit_by_typing(run.prog)
    d = e2e.fresh(WORK, "reopen_hidden_open")
    shutil.copy(path, os.path.join(d, "hidden.dwb"))
    with e2e.running("reopen_hidden_open", prepared=True) as run:
        if not run:
            return
        open_with_notice("hidden", "hidden.dwb opened in the 3D view tells that solids are hidden", "hidden_notice")


def hidden_entities_notice():
    with e2e.running("reopen_lines_save") as run:
        if not run:
            return
        _, view = e2e.first_line_view("reopen_lines")
        drawn = shot("lines_drawn")
        shown = save_as(run, "shown")
        # The line hidden: taken by a window around it, Enter.
        e2e.command("hide", wait=0.5)
        e2e.type_text("i")
        time.sleep(0.3)
        e2e.click(view, 50, 50, wait=0.4)
        e2e.click(view, 400, 150, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        gone = shot("lines_hidden")
        check(e2e.changed_near(drawn, gone, *view.at(200, 100), r=0), "hide takes the line off the screen")
        hidden = save_as(run, "hidden")
        e2e.quit_by_typing(run.prog)
    d = e2e.fresh(WORK, "reopen_lines_open")
    for path in (shown, hidden):
        shutil.copy(path, os.path.join(d, os.path.basename(path)))
    with e2e.running("reopen_lines_open", prepared=True) as run:
        if not run:
            return
        e2e.open_drawing("shown")
        check(e2e.windows_titled("Quorlin") == 1,
              "shown.dwb, without hidden entities, opens without a notice: %r" % e2e.titles())
        open_with_notice("hidden", "hidden.dwb tells that it holds hidden entities", "lines_notice")


def main():
    e2e.register_install(IMAGE)
    only = os.environ.get("QUORLIN_REOPEN_ONLY")
    for part in (reopen_in_3d, load_notice, hidden_entities_notice):
        if not only or only in part.__name__:
            part()
    return e2e.report("drawings open in the view they were saved in")


if __name__ == "__main__":
    sys.exit(main())
