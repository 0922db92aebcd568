#!/usr/bin/env python3
"""Keys of a parameter group's dimensioning stage in quorlin.exe.  A
rectangle from (100, 100) to (300, 200) drawn as one line is bound: its
sides, joined to the group, show in the highlight colour while the stage
runs.  A width dimension is drawn from the stage's first icon; the
step-back key (F12) in the stage runs that choice again, and a second
width dimension over the top is drawn with it.  F5, the hot key of "zoom
to the extents", changes the view in the middle of the stage, which goes
on.  The group kept, the drawing saved by a played macro and read back by
the independent decoder holds both dimensions as members of the group.

    quorlin_group_stage_keys_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("stage_keys")


def session():
    with e2e.running("stage_keys") as run:
        if not run:
            return
        empty, drawn, view = e2e.binding_rectangle(shot, "stage_keys")
        joined = shot("joined")
        for x, y in ((200, 100), (300, 150), (200, 200), (100, 150)):
            at = view.at(x, y)
            check(e2e.changed_near(drawn, joined, *at, 1) and e2e.changed_near(empty, joined, *at, 1),
                  "the joined side at (%d, %d) shows in another colour" % (x, y))

        e2e.bind_dimension(0, (100, 100), (300, 100), (200, 60))
        e2e.keys("F12")
        time.sleep(0.8)
        e2e.typed_point(100, 200, wait=0.5)
        e2e.typed_point(300, 200, wait=0.5)
        e2e.typed_point(200, 240, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.go_on_dimensioning()

        before = shot("before_zoom")
        e2e.keys("F5")
        time.sleep(1.5)
        zoomed = shot("zoomed")
        check(e2e.changed_near(before, zoomed, *view.at(200, 100), 1) or
              e2e.changed_near(before, zoomed, *view.at(300, 150), 1), "F5 in the stage zooms the view")
        check(e2e.window_box("Icons") is not None, "the stage goes on after the hot key")
        e2e.stage_stored("bind")
        e2e.keys("Escape")
        time.sleep(0.5)

        got = e2e.saved_drawing(run, "stage_keys.dwa")
        dims = [e for e in got.get("entity", []) if int(e.split()[1]) & 0x7F == 8]
        texts = sorted(bytes.fromhex(e.split("|")[2].strip()).rstrip(b"\0").decode() for e in dims)
        check(texts == ["200", "200"], "two width dimensions are saved: %r" % texts)
        members = [e for e in dims if e.split("|")[-1].split()[:1] == ["1"]]
        check(len(members) == 2, "both belong to the group: %r" % dims)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "the stage shows the joined sides, repeats a choice and runs hot keys"))
