#!/usr/bin/env python3
"""Drawing and editing commands of quorlin.exe, typed by a user on the
test's own display: lines through typed and clicked points ("line"), a fillet of
two picked lines with a typed radius ("round"), undo of the fillet in one
step, the step-back key and Escape inside "line", a circle through three
points ("circle3p"), and a gap cut into it ("gap"); each command of the
set started and left with Escape.  What the commands did
is read from screenshots of the drawing area: the pixels of the lines, of
the fillet arc and of the circle, compared with the empty drawing.

    quorlin_drafting_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check


def drafting():
    with e2e.running("drafting", TITLE, EXE) as run:
        if not run:
            return
        empty = e2e.Shot(os.path.join(WORK, "empty.png"))

        # A line through two typed points, ended by Enter; Escape ends the command.
        e2e.command("line")
        e2e.typed_point(100, 100)
        e2e.typed_point(300, 100)
        e2e.keys("Return", "Escape")
        e2e.park_pointer()
        one = e2e.Shot(os.path.join(WORK, "one_line.png"))
        hrun = e2e.longest_run(empty, one)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))

        # The second line, clicked: a wrong point taken back with the
        # step-back key; then a line left unfinished by Escape is not stored.
        view = e2e.View(hrun, 200)
        e2e.command("line")
        e2e.click(view, 100, 100)
        e2e.click(view, 250, 300)
        e2e.keys("F12")
        time.sleep(0.3)
        e2e.click(view, 100, 250)
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.click(view, 200, 200)
        e2e.click(view, 220, 220)
        e2e.keys("Escape")
        e2e.park_pointer()
        two = e2e.Shot(os.path.join(WORK, "two_lines.png"))
        check(e2e.changed_near(one, two, *view.at(100, 175)) and e2e.changed_near(one, two, *view.at(100, 240)),
              "line: the second line is drawn")
        check(not e2e.changed_near(empty, two, *view.at(175, 200)), "line: the point taken back drew nothing")
        check(not e2e.changed_near(empty, two, *view.at(210, 210)), "line: the line left by Escape is not stored")

        # A fillet of radius 50: the corner is cut away and the arc drawn.
        e2e.command("round")
        e2e.click(view, 250, 100)
        e2e.click(view, 100, 200)
        e2e.type_text("50")
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.keys("Escape")
        e2e.park_pointer()
        fillet = e2e.Shot(os.path.join(WORK, "fillet.png"))
        mid = 150 - 50 / math.sqrt(2)
        check(e2e.changed_near(empty, fillet, *view.at(mid, mid)), "round: the fillet arc is drawn")
        check(not e2e.changed_near(empty, fillet, *view.at(110, 100), 1), "round: the line is cut back")
        check(e2e.changed_near(empty, fillet, *view.at(200, 100), 1), "round: the rest of the line stays")

        # One undo takes the whole fillet back.
        e2e.command("undo")
        e2e.park_pointer()
        undone = e2e.Shot(os.path.join(WORK, "undone.png"))
        check(not e2e.changed_near(empty, undone, *view.at(mid, mid), 1), "undo: the fillet arc is gone")
        check(e2e.changed_near(empty, undone, *view.at(110, 100), 1), "undo: the line is whole again")

        # A circle through three typed points, then a gap between two of its points.
        e2e.command("circle3p")
        e2e.typed_point(300, 200)
        e2e.typed_point(350, 250)
        e2e.typed_point(400, 200)
        e2e.keys("Escape")
        e2e.park_pointer()
        circle = e2e.Shot(os.path.join(WORK, "circle.png"))
        check(e2e.changed_near(empty, circle, *view.at(350, 150)), "circle3p: the circle is drawn")
        e2e.command("gap")
        e2e.typed_point(350, 150)
        e2e.typed_point(400, 200)
        e2e.click(view, 350 + 50 * math.cos(-0.8), 200 + 50 * math.sin(-0.8))
        e2e.keys("Escape")
        e2e.park_pointer()
        gap = e2e.Shot(os.path.join(WORK, "gap.png"))
        check(not e2e.changed_near(empty, gap, *view.at(350 + 50 * math.cos(-0.8), 200 + 50 * math.sin(-0.8)), 1),
              "gap: the quarter between the points is cut away")
        check(e2e.changed_near(empty, gap, *view.at(300, 200)), "gap: the rest of the circle stays")

        # The switch key F4 at the selection of "delete" offers the whole
        # drawing: Enter takes the question's default, No, and the drawing
        # stays; Yes (a step back from No) deletes everything.
        def gone(shot):
            return not (e2e.changed_near(empty, shot, *view.at(300, 200), 1)
                        or e2e.changed_near(empty, shot, *view.at(200, 100), 1))
        question = e2e.message(3542)
        e2e.command("delete")
        e2e.keys("F4")
        check(e2e.wait_shown(question, 15), "delete with the switch key F4: the question comes")
        e2e.painted(question, 3.0)
        e2e.keys("Return")
        check(e2e.gone(question, 10), "delete: Enter answers the question")
        e2e.park_pointer()
        kept = e2e.Shot(os.path.join(WORK, "kept.png"))
        check(not gone(kept), "delete with the switch key F4: Enter, the default No, keeps the drawing")
        e2e.keys("F4")
        check(e2e.wait_shown(question, 15), "delete with the switch key F4 again: the question comes")
        e2e.painted(question, 3.0)
        e2e.keys("shift+Tab", "Return")
        check(e2e.gone(question, 10), "delete: Yes answers the question")
        e2e.park_pointer()
        cleared = e2e.shot_until(os.path.join(WORK, "cleared.png"), gone)
        check(gone(cleared), "delete with the switch key F4: the whole drawing is deleted")
        e2e.keys("Escape")

        # Every command of the set starts and ends with Escape at its first question.
        names = ["line", "arrowline", "linefile", "arc3p", "circle3p", "corner", "chamfer", "round", "extend",
                 "split", "gap", "breakmark", "arc2circ", "unbind"]
        for name in names:
            e2e.command(name)
            e2e.keys("Escape")
            time.sleep(0.3)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(drafting, "all drafting checks passed"))
