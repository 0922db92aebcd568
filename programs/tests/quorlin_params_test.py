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
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
from quorlin_drafting_test import click  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"
check = e2e.check


def params():
    d = e2e.fresh(WORK, "params")
    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window up: %r" % e2e.error_log(d))
            return
        for _ in range(6):
            e2e.keys("Escape")
            time.sleep(0.3)
        e2e.park_pointer()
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
        click(view, 200, 100)
        click(view, 300, 150)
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

        for name in ("editgroup", "binddlg", "unbind"):
            e2e.command(name)
            e2e.keys("Escape")
            time.sleep(0.3)
        text = e2e.error_log(d)
        check("not built yet" not in text, "each command ran: %r" % text)
        check(prog.poll() is None, "the program runs on after the commands")
        e2e.quit_by_typing(prog)
    finally:
        e2e.stop(prog)


def main():
    e2e.register_install(IMAGE)
    params()
    return e2e.report("all parameter-group checks passed")


if __name__ == "__main__":
    sys.exit(main())
