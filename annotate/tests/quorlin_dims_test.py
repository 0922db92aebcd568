#!/usr/bin/env python3
"""Dimensions in quorlin.exe, typed by a user on the test's own display: a
rectangle split in two by a line, dimensioned in a horizontal chain
("dimhorch"): the first dimension previewed at a wrong height, taken back
with the step-back key and placed again, Enter accepting the preview; the
second dimension continues on the first one's line.  The settings dialog
("dimset") opens and is left with Escape, and every linear dimension
command starts and ends with Escape.  What the commands did is read from
screenshots of the display, compared with the drawing before; the last
screenshot is kept as dims_chain.png.

    quorlin_dims_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK

check = e2e.check


def dimensions():
    with e2e.running("dims") as run:
        if not run:
            return
        prog = run.prog
        empty, view = e2e.first_line_view("dims")
        e2e.command("line")
        for x, y in ((320, 100), (320, 200), (100, 200), (100, 100)):
            e2e.typed_point(x, y, wait=0.4)
        e2e.keys("Return", "Escape")
        e2e.command("line")
        e2e.typed_point(200, 100, wait=0.4)
        e2e.typed_point(200, 200, wait=0.4)
        e2e.keys("Return", "Escape")
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "dims_rectangle.png"))

        # The chain: a first preview too high, taken back with the step-back
        # key (the second point is asked again), then placed and accepted.
        e2e.command("dimhorch")
        e2e.typed_point(100, 200, wait=0.4)
        e2e.typed_point(200, 200, wait=0.4)
        e2e.typed_point(150, 260, wait=0.4)
        e2e.park_pointer()
        high = e2e.Shot(os.path.join(WORK, "dims_preview.png"))
        check(e2e.changed_near(drawn, high, *view.at(180, 259)), "dimhorch: the preview is shown")
        e2e.keys("F12")
        time.sleep(0.4)
        e2e.typed_point(200, 200, wait=0.4)
        e2e.typed_point(150, 230, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.typed_point(320, 200, wait=0.4)
        e2e.typed_point(260, 240, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        e2e.park_pointer()
        chain = e2e.Shot(os.path.join(WORK, "dims_chain.png"))
        check(not e2e.changed_near(drawn, chain, *view.at(180, 259), 1), "dimhorch: the step back erased the preview")
        for x in (120, 180, 220, 300):
            check(e2e.changed_near(drawn, chain, *view.at(x, 229)), "dimhorch: the dimension line at x %d" % x)
        for x in (100, 200, 320):
            check(e2e.changed_near(drawn, chain, *view.at(x, 215)), "dimhorch: an extension line at x %d" % x)
        check(not e2e.changed_near(drawn, chain, *view.at(260, 239), 1), "dimhorch: the second one on the first one's line")
        shutil.copy(chain.path, os.path.join(WORK, "dims_chain_kept.png"))

        # The settings dialog and every linear command, left with Escape.
        e2e.command("dimset")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.each_command_runs(run, ("dimhor", "dimver", "dimhorbase", "dimhorch", "dimhorrun", "dimverbase", "dimverch",
                                    "dimverrun", "dimhordia", "dimverdia", "dimhorthr", "dimverthr"))
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(dimensions, "all dimension checks passed"))
