#!/usr/bin/env python3
"""Construction lines in quorlin.exe, typed by a user: a line from (300,
250) to (420, 250), horizontal construction lines through (0, 150) and (0,
250) ("conhvpt"), the second drawn over that line, vertical ones through
(150, 0) and (250, 0) ("conhvpt1"), then a line from (100, 60) to (320, 60)
drawn over the vertical ones.

- A small part of the area round (60, 250), where no entity lies, is
  exposed: nothing outside it changes, so the line under the construction
  line is not drawn again over it.

- A dialog ("info") opened and closed over the drawing area makes the
  program repaint what it covered: the line's pixels where it crosses the
  construction lines, outside the dialog, stay as they were.
- "line" with the point option C by (153, 148) and by (247, 247) takes the
  crossings (150, 150) and (250, 250): the drawing saved by a played macro
  and read back by the independent decoder holds that line.

    quorlin_conslines_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("cons")


def through(command, points):
    e2e.command(command)
    for x, y in points:
        e2e.typed_point(x, y, wait=0.4)
    e2e.keys("Escape")
    time.sleep(0.5)


def session():
    with e2e.running("cons") as run:
        if not run:
            return
        _, view = e2e.first_line_view("cons")
        e2e.typed_line([(300, 250), (420, 250)])
        through("conhvpt", ((0, 150), (0, 250)))
        through("conhvpt1", ((150, 0), (250, 0)))
        e2e.typed_line([(100, 60), (320, 60)])
        before = shot("before")

        # The exposed part: 12 drawing units about (60, 250).
        (ex0, ey0), (ex1, ey1) = view.at(48, 262), view.at(72, 238)
        e2e.expose(ex0, ey0, ex1 - ex0, ey1 - ey0)
        # The pointer's moves come after the expose: once they are shown,
        # the repaint is done.
        e2e.pointer_to(view, 200, 200, wait=1.0)
        exposed = shot("exposed")
        (lx0, ly), (lx1, _) = view.at(300, 250), view.at(420, 250)
        n = e2e.differs(before, exposed, (lx0 - 2, ly - 3, lx1 + 3, ly + 4), step=1)
        check(n == 0, "expose: the line under the construction line stays as it was (%d pixels differ)" % n)
        n = e2e.differs(before, exposed, (ex0, ey0, ex1, ey1), step=1)
        check(n == 0, "expose: its part is painted as it was, with the construction line (%d pixels differ)" % n)
        (cx0, cy), (cx1, _) = view.at(10, 250), view.at(420, 250)
        n = e2e.differs(before, exposed, (cx0, cy - 3, cx1 + 3, cy + 4), step=1)
        check(n == 0, "expose: the construction line's row stays as it was (%d pixels differ)" % n)
        # A dialog over the middle: the system information.
        count = len(e2e.window_titles())
        e2e.command("info")
        check(e2e.wait_for(lambda: len(e2e.window_titles()) > count, 20), "info: its dialog opens")
        time.sleep(0.8)
        covered = shot("covered")
        e2e.keys("Escape")
        check(e2e.wait_for(lambda: len(e2e.window_titles()) == count, 20), "info: Escape closes it")
        time.sleep(1.0)
        after = shot("after")
        check(e2e.differs(before, covered, (0, 0, covered.w, covered.h)) > 1000, "info: the dialog covers a part")
        for x in (150, 250):
            px, py = view.at(x, 60)
            n = e2e.differs(before, after, (px - 6, py - 3, px + 7, py + 4), step=1)
            check(n == 0, "repaint: the line's crossing at x %d stays as drawn (%d pixels differ)" % (x, n))

        e2e.command("line")
        for x, y in ((153, 148), (247, 247)):
            e2e.pointer_to(view, x, y, wait=0.5)
            e2e.type_text("c")
            time.sleep(0.5)
        e2e.keys("Return", "Escape")
        time.sleep(0.5)
        got = e2e.saved_drawing(run, "cons.dwa")
        lines = [[float(v) for v in e.split("|")[3].split()] for e in got.get("entity", []) if e.split()[1] == "2"]
        check([150, 150, 250, 250] in lines, "C: the line joins the two crossings: %r" % lines)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "construction lines: the repaint over them and their crossings as points"))
