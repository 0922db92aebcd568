#!/usr/bin/env python3
"""An edit that its combination cannot take, in quorlin.exe on the test's own
display: two overlapping boxes extruded from outlines and joined by
"union"; "soledit" on the second box shows its profile in a temporary 2D
drawing, where the outline is deleted and a new one drawn far away and
taken as the profile; ending the editing rebuilds the box there, the union of solids that no longer
meet fails, a message says so and the old outline comes back.  The drawing
saved by a played macro and read back (every solid generated and evaluated
from the file by solidops_dwbsolids, the meshes checked by manifold-3d)
holds the same union as before the edit, its parts where they were; undo
then takes the union itself back, not the failed edit.  Screenshots are
kept.

    quorlin_soledit_fails_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_combine_test as combine  # noqa: E402  (boxes extruded and picked)
import quorlin_place_on_test as place_on  # noqa: E402  (the boxes of a dump's parts)

check = e2e.check
differs = e2e.differs
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("soledit_fails")
shot_until = e2e.shots_until("soledit_fails")


def saved(d, name):
    """The drawing saved under name and read back: manifold-3d's answer for
    each root, and the boxes of the combination's parts."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return [], []
    return e2e.manifold_answers(dump), place_on.part_boxes(d, name)


def union_of_two(name, solids):
    """One closed solid of two parts; its volume."""
    ok = len(solids) == 1 and solids[0].get("parts") == 2 and solids[0].get("status") == "NoError"
    check(ok, "%s: one closed union of the two boxes: %r" % (name, solids))
    return solids[0]["volume"] if ok else None


def soledit_fails():
    with e2e.running("soledit_fails") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        boxes = combine.two_boxes(area)
        if not boxes:
            return
        _, _, two, _, tool, target = boxes
        e2e.command("union", wait=0.8)
        e2e.click_at(*tool, wait=0.6)
        e2e.click_at(*target, wait=0.6)
        united = shot_until("united", lambda s: differs(two, s, area) > 0)
        e2e.keys("Escape")
        time.sleep(0.5)
        before, parts_before = saved(d, "united")
        volume = union_of_two("union", before)

        # The second box's outline replaced by one far away.
        e2e.command("soledit", wait=0.8)
        e2e.click_at(*tool, wait=1.5)
        profile = shot_until("profile", lambda s: differs(united, s, area) > 20)
        check(differs(united, profile, area) > 20, "soledit: the profile shows in a 2D drawing")
        x0, y0, x1, y1 = area
        e2e.command("delete", wait=0.8)
        e2e.type_text("i")
        time.sleep(0.3)
        e2e.click_at(x0 + 5, y0 + 5, wait=0.4)
        e2e.click_at(x1 - 5, y1 - 5, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        cleared = shot("profile_deleted")
        check(differs(profile, cleared, area) > 20, "delete: the outline goes")
        e2e.typed_line([(5000, 5000), (5100, 5000), (5100, 5050), (5000, 5050), (5000, 5000)])
        e2e.command("zoomall", wait=1.0)
        far = shot("profile_far")
        check(differs(cleared, far, area, step=1) > 20, "zoomall: the new outline shows")
        # The proposed command ends the editing; yes to the question; the
        # new outline taken into the profile by a window, Enter.
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 1), "soledit: the question whether the editing ends")
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 0), "soledit: yes closes the question")
        time.sleep(0.8)
        e2e.type_text("i")
        time.sleep(0.3)
        e2e.click_at(x0 + 5, y0 + 5, wait=0.4)
        e2e.click_at(x1 - 5, y1 - 5, wait=0.4)
        shot("profile_selected")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")   # the length it had
        check(e2e.wait_windows("Quorlin", 2), "soledit: a message says the combination cannot take the edit")
        shot("message")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "soledit: the message is closed")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.5)
        rebuilt = shot_until("restored", lambda s: differs(united, s, area) == 0)
        check(differs(united, rebuilt, area) == 0, "soledit: the union shows as before the edit")

        after, parts_after = saved(d, "restored")
        kept = union_of_two("after the failed edit", after)
        check(kept is not None and volume is not None and abs(kept - volume) < 1e-6 * volume,
              "after the failed edit: the union's volume as before: %r, was %r" % (kept, volume))
        check(len(parts_after) == 2 and parts_after == parts_before,
              "after the failed edit: both parts where they were: %r, were %r" % (parts_after, parts_before))

        # Undo takes back the union, the step before the failed edit.
        e2e.command("undo", wait=1.5)
        shot_until("undone", lambda s: differs(two, s, area) == 0)
        undone, _ = saved(d, "undone")
        check(len(undone) == 2 and all(s.get("parts") == 1 and s.get("status") == "NoError" for s in undone),
              "undo: the two boxes apart again: %r" % undone)
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the failed edit")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(soledit_fails, "an edit the combination cannot take is rolled back", dump=DUMP))
