#!/usr/bin/env python3
"""The selection of solids of the 3D measuring commands in quorlin.exe,
typed by a user: "volume" selects with its own keys, "a" (all) among them.
A box made in the 3D view is measured twice: once picked with the space
key over one of its edges, once selected with "a"; both times Enter ends
the selection and the result dialog shows the same volume (the two dialogs
are the same picture), where a selection that refused "a" would measure
nothing.

    quorlin_solid_select_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_reopen_test as reopen  # noqa: E402  (the box of the 3D tests)

WORK = e2e.WORK
IMAGE = e2e.IMAGE
check = e2e.check


def result_dialog(name):
    """The picture of the dialog window over the main window, or None."""
    if not e2e.wait_windows("Quorlin", 2, seconds=15):
        return None
    time.sleep(1.0)
    e2e.park_pointer()
    shot = e2e.Shot(os.path.join(WORK, "select_%s.png" % name))
    g = e2e.smallest_window("Quorlin")
    if not g:
        return None
    w, h, x, y = g
    return b"".join(shot.data[3 * (r * shot.w + x):3 * (r * shot.w + x + w)] for r in range(y, y + h))


def measure(name, select):
    """"volume" with its accuracy dialog taken by Enter, the selection made by
    select(), Enter: the result dialog's picture; the dialog is left with
    Esc and the command with Esc."""
    e2e.command("volume", wait=0.8)
    check(e2e.wait_windows("Quorlin", 2), "%s: the accuracy dialog opens" % name)
    time.sleep(0.5)
    e2e.keys("Return")
    check(e2e.wait_windows("Quorlin", 1), "%s: the accuracy dialog closes" % name)
    time.sleep(0.8)
    select()
    e2e.keys("Return")
    picture = result_dialog(name)
    check(picture is not None, "%s: the result dialog opens" % name)
    e2e.keys("Escape")
    time.sleep(0.5)
    for _ in range(2):
        e2e.keys("Escape")
        time.sleep(0.4)
    return picture


def main():
    e2e.register_install(IMAGE)
    with e2e.running("solid_select") as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty, placed, _ = reopen.make_box(run, "select", save=False)
        found = e2e.edge_pixel(empty, placed, area)
        edge = (found[1], found[2]) if found else None
        check(edge is not None, "an edge of the box to pick: %r" % (found,))
        if edge is None:
            return e2e.report("")

        def pick():
            e2e.xdotool("mousemove", str(edge[0]), str(edge[1]))
            time.sleep(0.5)
            e2e.keys("space")
            time.sleep(0.6)

        def all_solids():
            e2e.type_text("a")
            time.sleep(0.6)

        picked = measure("picked", pick)
        everything = measure("all", all_solids)
        check(picked is not None and picked == everything,
              "the box selected with a is measured as the picked box (same result dialog)")
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("the 3D measuring commands select with their own keys")


if __name__ == "__main__":
    sys.exit(main())
