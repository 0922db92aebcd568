#!/usr/bin/env python3
"""Picked entities are shown picked in quorlin.exe, as a user sees them: a
circle clicked at the selection of "delete" and of "hatchpick" (plain hatching of picked lines and arcs) is drawn in the
selection colour until the command ends (Esc), and then in its own colour
again.  Read from screenshots of the drawing area, which are kept.

    quorlin_picks_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
CENTRE, RADIUS = (200, 200), 30


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("picks") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("picks")
        e2e.command("circle")
        e2e.typed_point(*CENTRE, wait=0.4)
        e2e.type_text(str(RADIUS))
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "picks_drawn.png"))
        edge = view.at(CENTRE[0], CENTRE[1] + RADIUS)
        plain = e2e.colours_near(drawn, *edge) - e2e.colours_near(empty, *edge)
        check(plain, "the circle is drawn at its top")
        # hatchpick asks its angle and spacing first: Enter takes them.
        for command, first in (("delete", ()), ("hatchpick", ("Return",))):
            e2e.command(command, wait=0.8)
            for key in first:
                e2e.keys(key)
                time.sleep(0.5)
            e2e.click(view, CENTRE[0] + RADIUS, CENTRE[1], wait=0.6)
            e2e.park_pointer()
            picked = e2e.Shot(os.path.join(WORK, "picks_%s.png" % command))
            shown = e2e.colours_near(picked, *edge) - e2e.colours_near(empty, *edge)
            check(shown and not (shown & plain),
                  "%s: the picked circle is drawn in the selection colour: %r, drawn %r" % (command, shown, plain))
            for _ in range(3):
                e2e.keys("Escape")
                time.sleep(0.4)
            e2e.park_pointer()
            left = e2e.Shot(os.path.join(WORK, "picks_%s_left.png" % command))
            check(e2e.colours_near(left, *edge) - e2e.colours_near(empty, *edge) == plain,
                  "%s left with Esc: the circle in its own colour again" % command)
        e2e.ran_cleanly(run)
    return e2e.report("picked entities are shown picked")


if __name__ == "__main__":
    sys.exit(main())
