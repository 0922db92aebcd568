#!/usr/bin/env python3
"""Combined solids in quorlin.exe, picked with the pointer on the test's own
display: two overlapping boxes extruded from outlines, "subtract" with the
second box picked as the tool and the first as the target: the part of the
tool outside the target goes from the 3D view.  Undo brings both boxes back,
redo the difference, undo the boxes again, and the same difference again
gives the same picture; a copy of the saved
drawing opened shows the same solid, evaluated from its construction tree;
"unoperand" takes that combination apart again; "interf" on the two crossing
boxes opens the result box (screenshot kept).

    quorlin_combine_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("combine")
shot_until = e2e.shots_until("combine")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)]


differs = e2e.differs


def far_from(p, points, r):
    return all(abs(p[0] - q[0]) > r or abs(p[1] - q[1]) > r for q in points)


def two_boxes(area):
    """Two boxes extruded across each other from outlines apart in the 2D
    drawing, in wire frames; the screenshots with none, one and both boxes,
    and a screen point on an edge of each (the second's first), apart from
    the other's edges; None when no such points were found."""
    # The first box's lower side is its longest line: it gives the view.
    _, _, view = e2e.outline_view(shot, [(100, 100), (200, 100), (190, 150), (110, 150), (100, 100)],
                                  "first_rectangle", "the first outline's lower side")
    e2e.command("view3d", wait=1.5)
    # Wire frames: the pick points are found on the boxes' edges.
    e2e.command("shademode", wait=1.0)
    empty3d = shot("empty3d")

    one = e2e.extruded_box(shot_until, view, (80, 40), (220, 170), (100, 100), empty3d, area, "one_box")
    check(differs(empty3d, one, area) > 20, "extrude: the first box shows")
    e2e.command("view2d", wait=1.5)
    # The second outline lies apart in the drawing; its reference point
    # places its box across the first one.
    e2e.typed_line([(260, 125), (360, 125), (360, 175), (260, 175), (260, 125)])
    two = e2e.extruded_box(shot_until, view, (245, 110), (375, 200), (210, 100), one, area, "two_boxes")
    check(differs(one, two, area) > 20, "extrude: the second box shows")

    # Screen points on each box's edges, apart from the other's.
    a_pixels = changed(empty3d, one, area)
    b_pixels = [p for p in changed(one, two, area) if one.px(*p) == empty3d.px(*p)]
    b_pick = [p for p in b_pixels if far_from(p, a_pixels, 12)]
    a_pick = [p for p in a_pixels if two.px(*p) == one.px(*p) and far_from(p, b_pixels, 12)]
    check(b_pick and a_pick, "pick points on both boxes: %d and %d" % (len(b_pick), len(a_pick)))
    if not (b_pick and a_pick):
        return None
    return empty3d, one, two, b_pick, b_pick[len(b_pick) // 2], a_pick[len(a_pick) // 2]


def combine():
    with e2e.running("combine") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        boxes = two_boxes(area)
        if not boxes:
            return
        empty3d, one, two, b_pick, tool, target = boxes

        e2e.command("subtract", wait=0.8)
        e2e.click_at(*tool, wait=0.6)
        e2e.click_at(*target, wait=0.6)
        difference = shot_until("difference", lambda s: differs(two, s, area) > 20)
        e2e.keys("Escape")
        time.sleep(0.5)
        check(differs(two, difference, area) > 20, "subtract: the view changed")
        gone = [p for p in b_pick if difference.px(*p) == empty3d.px(*p)]
        check(len(gone) > len(b_pick) // 2,
              "subtract: the tool's edges outside the target are gone (%d of %d)" % (len(gone), len(b_pick)))
        check(difference.px(*target) == two.px(*target), "subtract: the target's own edge stays")

        e2e.command("undo", wait=0.5)
        undone = shot_until("undone", lambda s: differs(two, s, area) == 0)
        check(differs(two, undone, area) == 0, "undo: both boxes are back")
        # Redo makes the same difference again, and undo takes it back.
        e2e.command("redo", wait=0.5)
        redone = shot_until("redone", lambda s: differs(difference, s, area) == 0)
        check(differs(difference, redone, area) == 0, "redo: the difference shows again")
        e2e.command("undo", wait=0.5)
        undone = shot_until("undone_again", lambda s: differs(two, s, area) == 0)
        check(differs(two, undone, area) == 0, "undo after redo: both boxes are back")
        # The same Boolean once more gives the same solid.
        e2e.command("subtract", wait=0.8)
        e2e.click_at(*tool, wait=0.6)
        e2e.click_at(*target, wait=0.6)
        again = shot_until("again", lambda s: differs(difference, s, area) == 0)
        e2e.keys("Escape")
        time.sleep(0.5)
        check(differs(difference, again, area) == 0, "subtract again: the same difference shows")

        # Saved, and a copy of the file opened beside it: the combination is
        # evaluated from its construction tree into the same solid.
        d = run.dir
        path = os.path.join(d, "combo.dwb")
        e2e.play(d, "saveas.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "combo.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(path), 60), "saveas: the drawing is written: %s" % e2e.error_log(d))
        time.sleep(1.0)
        shutil.copyfile(path, os.path.join(d, "copy.dwb"))
        e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "copy.dwb")])
        check(e2e.wait_for(lambda: e2e.window_geometry("COPY") is not None or e2e.window_geometry("copy") is not None,
                           60), "open: the copy opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.0)
        e2e.command("view3d", wait=1.5)
        reopened = shot_until("reopened", lambda s: differs(difference, s, area) == 0, 10)
        if differs(difference, reopened, area):
            # The opened drawing shows its solids shaded: back to wire frames.
            e2e.command("shademode", wait=1.0)
            reopened = shot_until("reopened", lambda s: differs(difference, s, area) == 0, 30)
        check(differs(difference, reopened, area) == 0, "open: the difference shows as it was saved")

        e2e.command("unoperand", wait=0.8)
        e2e.click_at(*target, wait=0.6)
        check(e2e.wait_windows("Question", 1), "unoperand: the question opens")
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 0), "unoperand: yes closes the question")
        apart = shot_until("apart", lambda s: differs(two, s, area) == 0)
        e2e.keys("Escape")
        time.sleep(0.5)
        check(differs(two, apart, area) == 0, "unoperand: the two boxes stand alone again")

        e2e.command("interf", wait=0.8)
        e2e.click_at(*target, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.click_at(*tool, wait=0.5)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2), "interf: the result box opens")
        result = e2e.Shot(os.path.join(WORK, "combine_interference.png"))
        check(differs(two, result, area) > 0, "interf: the result is shown")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "interf: OK closes the result box")

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the combined-solid commands")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(combine, "all combined-solid checks passed"))
