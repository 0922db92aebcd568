#!/usr/bin/env python3
"""Changing a parameter group in quorlin.exe, typed by a user: a rectangle
from (100, 100) to (300, 200) bound with a width and a height dimension.

- "binddlg" takes the group by a click on its top and selects its members
  (the dimensions shown in the highlight colour); the step-back key F12 in
  that selection steps back to choosing the group: the members are shown as
  before, and the command goes on, so that a second click takes the group
  again;
- Enter ends the selection, Esc in the stage and Enter in its end box store
  the group unchanged, Esc ends the command: no pixel of the rectangle and
  its dimensions (re-created in place) shows the highlight colour.

Screenshots are kept.

    quorlin_binddlg_back_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name):
    e2e.park_pointer()
    time.sleep(0.3)
    return e2e.Shot(os.path.join(WORK, "binddlg_back_%s.png" % name))


def figure_box(view):
    """The screen box of the rectangle and its two dimensions."""
    x0, y0 = view.at(80, 250)
    x1, y1 = view.at(370, 40)
    return min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)


def back_and_highlight():
    with e2e.running("binddlg_back") as run:
        if not run:
            return
        empty, drawn, view = e2e.bound_rectangle(shot, "binddlg_back")
        bound = shot("bound")
        box = figure_box(view)
        check(e2e.changed_near(drawn, bound, *view.at(341, 130)), "bind: the height's dimension line is drawn")

        e2e.command("binddlg")
        e2e.click(view, 200, 200)
        e2e.keys("Return")
        time.sleep(0.8)
        selected = shot("selected")
        check(e2e.differs(bound, selected, box, 1) > 0, "binddlg: the members are shown selected")
        e2e.keys("F12")                     # step back to choosing the group
        time.sleep(0.8)
        back = shot("back")
        # Each member is repainted from its cache with the end pixel of its
        # lines, which the batched redraw that ended bind leaves out: a few
        # line ends may differ, a highlighted member would differ all along.
        check(e2e.differs(bound, back, box, 1) <= 16,
              "binddlg: after the step back the members are shown as before (%d pixels differ)"
              % e2e.differs(bound, back, box, 1))
        e2e.click(view, 200, 200)           # the group once more
        e2e.keys("Return")
        time.sleep(0.8)
        again = shot("again")
        check(e2e.differs(selected, again, box, 1) == 0,
              "binddlg: the step back keeps the command: the group is taken again (%d pixels differ)"
              % e2e.differs(selected, again, box, 1))

        e2e.keys("Return")                  # the members unchanged
        e2e.stage_stored("binddlg")
        e2e.keys("Escape")
        time.sleep(0.8)
        after = shot("after")
        lit = e2e.new_colour_pixels(bound, after, box)
        check(lit == 0, "binddlg: nothing of the group stays in the highlight colour (%d pixels)" % lit)
        check(e2e.changed_near(drawn, after, *view.at(341, 130)), "binddlg: the height's dimension is shown")
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(
        back_and_highlight, "a step back in binddlg's member selection chooses the group again; nothing stays highlighted"))
