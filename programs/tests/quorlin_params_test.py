#!/usr/bin/env python3
"""Parameter groups in quorlin.exe, typed by a user on the test's own
display: a rectangle drawn with "line" is selected for "bind" (command 202)
side by side; the dimensioning stage opens its icon panel and waits; Escape
asks whether to end, and Escape there cancels the group, so the rectangle
stays as it was drawn; "editgroup" (203), "binddlg" (213) and "unbind"
(204) start and end with Escape, and nothing reports a missing command.

    quorlin_params_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def params():
    with e2e.running("params") as run:
        if not run:
            return
        prog = run.prog
        empty = e2e.Shot(os.path.join(WORK, "params_empty.png"))

        # The rectangle: its bottom first (it gives the view's scale), then
        # the other three sides as one line through four points.
        e2e.command("line")
        e2e.typed_point(100, 100)
        e2e.typed_point(300, 100)
        e2e.keys("Return", "Escape")
        e2e.park_pointer()
        view = e2e.View(e2e.longest_run(empty, e2e.Shot(os.path.join(WORK, "params_bottom.png"))), 200)
        e2e.command("line")
        for x, y in ((300, 100), (300, 200), (100, 200), (100, 100)):
            e2e.typed_point(x, y)
        e2e.keys("Return", "Escape")

        # bind: the rectangle picked and the selection ended; the stage waits
        # for an icon; Escape and Escape again cancel the group.
        e2e.command("bind")
        e2e.click(view, 200, 100)
        e2e.click(view, 300, 150)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.3)
        e2e.park_pointer()
        after = e2e.Shot(os.path.join(WORK, "params_cancelled.png"))
        for x, y in ((200, 100), (300, 150), (200, 200), (100, 150)):
            check(e2e.changed_near(empty, after, *view.at(x, y)), "bind: the side at (%d, %d) is still drawn" % (x, y))
        check(prog.poll() is None, "bind: the program runs on after the cancelled group")

        e2e.each_command_runs(run, ("editgroup", "binddlg", "unbind"))
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    params()
    return e2e.report("all parameter-group checks passed")


if __name__ == "__main__":
    sys.exit(main())
