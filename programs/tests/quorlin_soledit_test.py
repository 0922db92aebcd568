#!/usr/bin/env python3
"""A profile solid's profile edited in quorlin.exe, on the test's own
display: a rectangle drawn and extruded into a box; "soledit" on the box
shows its profile in a temporary 2D drawing, Enter on the proposed command
ends the editing and yes to the question rebuilds the box, which shows as
before.  The 2D drawing comes back as it was, with its zoom, and its undo
list too: undo takes the rectangle away.  Screenshots are kept.

    quorlin_soledit_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
differs = e2e.differs


shot = e2e.shots("soledit")
shot_until = e2e.shots_until("soledit")


def soledit():
    with e2e.running("soledit") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty, drawn, view = e2e.outline_view(shot, [(100, 100), (200, 100), (200, 150), (100, 150), (100, 100)],
                                              "rectangle", "the rectangle's side")
        e2e.command("view3d", wait=1.5)
        e2e.command("shademode", wait=1.0)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)
        e2e.extrude_window(view, (80, 80), (220, 170), (100, 100), "20")
        shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        e2e.keys("Return")
        time.sleep(0.5)
        box = shot_until("box", lambda s: differs(empty3d, s, area) > 20)
        found = e2e.edge_pixel(empty3d, box, area)
        check(found is not None and found[0] >= 10, "extrude: an edge of the box: %r" % (found,))
        e2e.command("view2d", wait=1.5)
        plan = shot_until("plan_before", lambda s: differs(drawn, s, area) == 0, 10)
        check(differs(drawn, plan, area) == 0, "view2d: the rectangle as it was drawn")
        e2e.command("view3d", wait=1.5)
        if not found:
            return
        e2e.command("soledit", wait=0.8)
        e2e.click_at(found[1], found[2], wait=1.5)
        profile = shot_until("profile", lambda s: differs(box, s, area) > 20)
        check(differs(box, profile, area) > 20, "soledit: the profile shows in a 2D drawing")
        # The proposed command ends the editing; yes to the question.
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 1), "soledit: the question whether the editing ends")
        shot("question")
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 0), "soledit: yes closes the question")
        time.sleep(1.0)
        e2e.keys("Escape")
        rebuilt = shot_until("rebuilt", lambda s: differs(box, s, area) == 0)
        check(differs(box, rebuilt, area) == 0, "soledit: the box is rebuilt as it was")
        e2e.command("view2d", wait=1.5)
        after = shot_until("plan_after", lambda s: differs(plan, s, area) == 0, 10)
        check(differs(plan, after, area) == 0, "view2d: the drawing and its zoom as they were")
        e2e.command("undo", wait=1.0)
        undone = shot_until("plan_undone", lambda s: differs(empty, s, area) == 0, 10)
        check(differs(empty, undone, area) == 0, "undo: the drawing's own undo takes the rectangle away")
        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the profile edit")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(soledit, "all profile-edit checks passed"))
