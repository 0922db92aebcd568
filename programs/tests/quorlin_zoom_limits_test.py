#!/usr/bin/env python3
"""What "Zoom to limits" in the middle of an input leaves on the screen of
quorlin.exe, as a user sees it.  A first line from (100, 100) to
(320, 100) gives the view; then, each compared pixel by pixel:

- "delete", a click on the line selects it; "Zoom to limits" (its key,
  Shift+F9, given to it in the user's function keys) redraws the sheet and
  ends the selection: the line is drawn in its own colour again, and Enter
  deletes nothing (it starts "delete" anew);
- "line" from a typed (100, 150), the rubber line to the pointer; "Zoom to
  limits" ends the input: with the pointer back in the drawing area no
  rubber line is drawn and the area is as it was before "line".

Screenshots are kept.

    quorlin_zoom_limits_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name, park=True):
    return e2e.named_shot("zoom_limits", name, park)


def zoom_to_limits():
    """"Zoom to limits" by its function key, Shift+F9 (given to "zoomlim")."""
    e2e.keys("shift+F9")
    time.sleep(1.5)


def selection_ends(view):
    first = shot("selection_before")
    e2e.command("delete")
    e2e.click(view, 200, 100)
    time.sleep(0.5)
    selected = shot("selected")
    check(e2e.changed_count(first, selected, view, 100, 110, 310) > 100, "delete: the clicked line is highlighted")
    zoom_to_limits()
    after = shot("selection_zoomed")
    # The sheet's view may place the line's end one pixel apart.
    n = e2e.changed_count(first, after, view, 100, 102, 318)
    check(n == 0, "Zoom to limits ends the selection: the line is drawn in its own colour (%d pixels differ)" % n)
    # Enter would delete a selection still going on; on the command line
    # it repeats "delete", whose new selection Esc ends.
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)
    check(e2e.changed_count(first, shot("selection_ended"), view, 100, 102, 318) == 0,
          "the selection has ended: Enter deletes nothing")


def rubber_ends(view, area):
    before = shot("rubber_before")
    e2e.command("line")
    e2e.typed_point(100, 150, wait=0.6)
    e2e.pointer_to(view, 250, 190)
    rubber = shot("rubber", park=False)
    check(e2e.changed_near(before, rubber, *view.at(175, 170)), "line: the rubber line is drawn")
    zoom_to_limits()
    e2e.pointer_to(view, 250, 190)
    back = shot("rubber_zoomed", park=False)
    n = e2e.differs(before, back, area, 1)
    check(n == 0, "Zoom to limits ends the input: no rubber line, the area as before (%d pixels differ)" % n)
    e2e.keys("Escape", "Escape")
    time.sleep(0.4)


def main():
    e2e.register_install(e2e.IMAGE)
    e2e.user_function_key(e2e.fresh(WORK, "zoom_limits"), "s9", "zoomlim")
    with e2e.running("zoom_limits", prepared=True) as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        _, view = e2e.first_line_view("zoom_limits")
        selection_ends(view)
        rubber_ends(view, area)
        e2e.ran_cleanly(run)
    return e2e.report("Zoom to limits ends the input and leaves nothing of it on the screen")


if __name__ == "__main__":
    sys.exit(main())
