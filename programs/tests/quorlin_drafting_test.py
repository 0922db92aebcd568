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
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check


class Shot:
    """A screenshot of the whole display as rows of RGB bytes."""

    def __init__(self, name):
        path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=e2e.x_env(), timeout=60)
        raw = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                             timeout=60).stdout
        # P6 <w> <h> <max>\n<data>
        fields, pos = [], 0
        while len(fields) < 4:
            while raw[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not raw[pos:pos + 1].isspace():
                pos += 1
            fields.append(raw[start:pos])
        self.w, self.h = int(fields[1]), int(fields[2])
        self.data = raw[pos + 1:]

    def px(self, x, y):
        i = 3 * (y * self.w + x)
        return self.data[i:i + 3]


def changed(a, b, x, y):
    return 0 <= x < a.w and 0 <= y < a.h and a.px(x, y) != b.px(x, y)


def changed_near(a, b, x, y, r=2):
    return any(changed(a, b, x + dx, y + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1))


def longest_run(a, b):
    """The longest horizontal run of changed pixels: (row, first, last)."""
    best = (0, 0, -1)
    for y in range(a.h):
        run = 0
        for x in range(a.w):
            if a.px(x, y) != b.px(x, y):
                run += 1
                if run > best[2] - best[1] + 1:
                    best = (y, x - run + 1, x)
            else:
                run = 0
    return best


class View:
    """World to screen, from the pixels of the first line: it runs from
    (100, 100) to (300, 100)."""

    def __init__(self, hrun):
        row, x0, x1 = hrun
        self.s = (x1 - x0) / 200.0
        self.x0, self.y0 = x0, row

    def at(self, x, y):
        return (round(self.x0 + (x - 100) * self.s), round(self.y0 - (y - 100) * self.s))


def point(x, y):
    """A point typed as absolute coordinates."""
    e2e.type_text("k")
    time.sleep(0.2)
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")
    time.sleep(0.2)


def click(view, x, y):
    sx, sy = view.at(x, y)
    e2e.xdotool("mousemove", str(sx), str(sy))
    time.sleep(0.3)
    e2e.xdotool("click", "1")
    time.sleep(0.3)


def park_pointer():
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(0.5)


def command(name):
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(0.5)


def drafting():
    d = e2e.fresh(WORK, "drafting")
    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window up: %r" % e2e.error_log(d))
            return
        for _ in range(6):
            e2e.keys("Escape")
            time.sleep(0.3)
        park_pointer()
        empty = Shot("empty")

        # A line through two typed points, ended by Enter; Escape ends the command.
        command("line")
        point(100, 100)
        point(300, 100)
        e2e.keys("Return", "Escape")
        park_pointer()
        one = Shot("one_line")
        hrun = longest_run(empty, one)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))

        # The second line, clicked: a wrong point taken back with the
        # step-back key; then a line left unfinished by Escape is not stored.
        view = View(hrun)
        command("line")
        click(view, 100, 100)
        click(view, 250, 300)
        e2e.keys("F12")
        time.sleep(0.3)
        click(view, 100, 250)
        e2e.keys("Return")
        time.sleep(0.3)
        click(view, 200, 200)
        click(view, 220, 220)
        e2e.keys("Escape")
        park_pointer()
        two = Shot("two_lines")
        check(changed_near(one, two, *view.at(100, 175)) and changed_near(one, two, *view.at(100, 240)),
              "line: the second line is drawn")
        check(not changed_near(empty, two, *view.at(175, 200)), "line: the point taken back drew nothing")
        check(not changed_near(empty, two, *view.at(210, 210)), "line: the line left by Escape is not stored")

        # A fillet of radius 50: the corner is cut away and the arc drawn.
        command("round")
        click(view, 250, 100)
        click(view, 100, 200)
        e2e.type_text("50")
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.keys("Escape")
        park_pointer()
        fillet = Shot("fillet")
        mid = 150 - 50 / math.sqrt(2)
        check(changed_near(empty, fillet, *view.at(mid, mid)), "round: the fillet arc is drawn")
        check(not changed_near(empty, fillet, *view.at(110, 100), 1), "round: the line is cut back")
        check(changed_near(empty, fillet, *view.at(200, 100), 1), "round: the rest of the line stays")

        # One undo takes the whole fillet back.
        command("undo")
        park_pointer()
        undone = Shot("undone")
        check(not changed_near(empty, undone, *view.at(mid, mid), 1), "undo: the fillet arc is gone")
        check(changed_near(empty, undone, *view.at(110, 100), 1), "undo: the line is whole again")

        # A circle through three typed points, then a gap between two of its points.
        command("circle3p")
        point(300, 200)
        point(350, 250)
        point(400, 200)
        e2e.keys("Escape")
        park_pointer()
        circle = Shot("circle")
        check(changed_near(empty, circle, *view.at(350, 150)), "circle3p: the circle is drawn")
        command("gap")
        point(350, 150)
        point(400, 200)
        click(view, 350 + 50 * math.cos(-0.8), 200 + 50 * math.sin(-0.8))
        e2e.keys("Escape")
        park_pointer()
        gap = Shot("gap")
        check(not changed_near(empty, gap, *view.at(350 + 50 * math.cos(-0.8), 200 + 50 * math.sin(-0.8)), 1),
              "gap: the quarter between the points is cut away")
        check(changed_near(empty, gap, *view.at(300, 200)), "gap: the rest of the circle stays")

        # Every command of the set starts and ends with Escape at its first question.
        names = ["line", "arrowline", "linefile", "arc3p", "circle3p", "corner", "chamfer", "round", "extend",
                 "split", "gap", "breakmark", "arc2circ", "unbind"]
        for name in names:
            command(name)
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
    drafting()
    return e2e.report("all drafting checks passed")


if __name__ == "__main__":
    sys.exit(main())
