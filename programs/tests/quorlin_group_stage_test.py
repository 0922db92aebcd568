#!/usr/bin/env python3
"""The end of a parameter group's dimensioning stage in quorlin.exe when the
figure fails its test.  A rectangle from (100, 100) to (300, 200) is bound
with its width alone; the finish icon tests the figure, which lacks a
height, and says so in two message boxes.  Escape cancels them: the box
that asks how to end the stage comes again, and Enter there (its
default, end and keep the group) closes the icon panel.  The drawing saved
by a played macro and read back by the independent decoder holds the group.

    quorlin_group_stage_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def session():
    with e2e.running("group_stage") as run:
        if not run:
            return
        empty = e2e.Shot(os.path.join(WORK, "group_stage_empty.png"))
        _, view = e2e.rectangle_view(empty, os.path.join(WORK, "group_stage_rectangle.png"))
        e2e.command("bind")
        e2e.click(view, 200, 100)
        e2e.keys("Return")
        e2e.bind_dimension(0, (100, 100), (300, 100), (200, 60))
        e2e.dim_icon(9)
        # The test names the fault, then says that the figure fails it.
        for what in ("the fault", "the failed test"):
            box = e2e.waited(lambda: e2e.window_box("Quorlin"))
            check(box is not None, "finish: the message on %s shows" % what)
            e2e.keys("Escape")
            time.sleep(0.8)
        e2e.named_shot("group_stage", "asked")
        asked = e2e.waited(lambda: e2e.window_box("Quorlin"))
        check(asked is not None, "Escape at the message: the box that asks how to end comes")
        if asked:
            e2e.keys("Return")
        check(e2e.waited(lambda: e2e.window_box("Icons") is None, 10), "Enter there: the icon panel closes")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        got = e2e.saved_drawing(run, "stage.dwa")
        check(len(got.get("group", [])) == 1, "the group is kept: %r" % got.get("group"))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "a cancelled test message asks how to end the stage"))
