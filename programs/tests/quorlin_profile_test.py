#!/usr/bin/env python3
"""Solids from closed contours in quorlin.exe, typed by a user on the test's
own display: a rectangle drawn as four lines, "extrude", the rectangle
selected by a window, Enter, the reference point given, length 20, Enter
to place it with the move tool: the 3D view shows the box.  "statistics"
opens its counts box, undo takes the box away and redo brings it back.  A
second "extrude" of nothing answers that nothing is selected and asks
again; Escape ends it without a solid.
Screenshots are kept in the test directory.

    quorlin_profile_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("profile")


def shot_until(name, cond, seconds=20):
    """Screenshots until one shows what cond wants (or the time is up)."""
    deadline = time.time() + seconds
    while True:
        s = shot(name)
        if cond(s) or time.time() > deadline:
            return s
        time.sleep(0.3)


def differs(a, b, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if a.px(x, y) != b.px(x, y))


def extrude_box():
    with e2e.running("profile") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)   # the drawing area, clear of the status panel
        empty, rectangle, view = e2e.outline_view(shot, [(100, 100), (200, 100), (200, 150), (100, 150), (100, 100)],
                                                  "rectangle", "the rectangle's lower side")
        e2e.command("view3d", wait=1.5)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)

        # The command: a window round the rectangle, Enter, the reference
        # point, the proposed length replaced by 20.
        # The corners hold the rectangle whichever of its long sides gave
        # the view.
        e2e.extrude_window(view, (80, 40), (220, 170), (100, 100), "20")
        # The move tool shows the box where it was made; Enter places it.
        shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        e2e.keys("Return")
        time.sleep(0.5)
        box = shot_until("box", lambda s: differs(empty3d, s, area) > 20)
        check(differs(empty3d, box, area) > 20, "extrude: the 3D view shows the box")

        e2e.command("statistics", wait=0.5)
        check(e2e.wait_windows("Quorlin", 2), "statistics: its box opens")
        shot("statistics")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "statistics: OK closes the box")
        time.sleep(0.8)

        e2e.command("undo", wait=0.5)
        undone = shot_until("undone", lambda s: differs(empty3d, s, area) == 0)
        check(differs(empty3d, undone, area) == 0, "undo: the box is gone")
        e2e.command("redo", wait=0.5)
        redone = shot_until("redone", lambda s: differs(box, s, area) == 0)
        check(differs(box, redone, area) == 0, "redo: the box is back as it was")

        # Nothing selected: the message, then the selection again; Escape
        # ends the command without a solid.
        e2e.command("view2d", wait=1.5)
        e2e.command("extrude", wait=0.8)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2), "extrude of nothing: a message box")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "extrude of nothing: the box closes")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.command("view3d", wait=1.5)
        after = shot("after_escape")
        check(differs(box, after, area) == 0, "Escape: no second solid")

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log, "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the solid commands")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(extrude_box, "all profile solid checks passed"))
