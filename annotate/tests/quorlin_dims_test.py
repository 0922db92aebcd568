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
        self.path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-window", "root", self.path], env=e2e.x_env(), timeout=60)
        raw = subprocess.run(["convert", self.path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                             timeout=60).stdout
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


def changed_near(a, b, x, y, r=2):
    return any(0 <= x + dx < a.w and 0 <= y + dy < a.h and a.px(x + dx, y + dy) != b.px(x + dx, y + dy)
               for dx in range(-r, r + 1) for dy in range(-r, r + 1))


def longest_run(a, b):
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
    """World to screen from the pixels of the first line, (100, 100) to (320, 100)."""

    def __init__(self, hrun):
        row, x0, x1 = hrun
        self.s = (x1 - x0) / 220.0
        self.x0, self.y0 = x0, row

    def at(self, x, y):
        return (round(self.x0 + (x - 100) * self.s), round(self.y0 - (y - 100) * self.s))


def point(x, y):
    e2e.type_text("k")
    time.sleep(0.2)
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")
    time.sleep(0.4)


def park_pointer():
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(0.5)


def command(name):
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(0.5)


def dimensions():
    d = e2e.fresh(WORK, "dims")
    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window up: %r" % e2e.error_log(d))
            return
        for _ in range(6):
            e2e.keys("Escape")
            time.sleep(0.3)
        park_pointer()
        empty = Shot("dims_empty")
        command("line")
        point(100, 100)
        point(320, 100)
        e2e.keys("Return", "Escape")
        park_pointer()
        first = Shot("dims_first_line")
        hrun = longest_run(empty, first)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
        view = View(hrun)
        command("line")
        for x, y in ((320, 100), (320, 200), (100, 200), (100, 100)):
            point(x, y)
        e2e.keys("Return", "Escape")
        command("line")
        point(200, 100)
        point(200, 200)
        e2e.keys("Return", "Escape")
        park_pointer()
        drawn = Shot("dims_rectangle")

        # The chain: a first preview too high, taken back with the step-back
        # key (the second point is asked again), then placed and accepted.
        command("dimhorch")
        point(100, 200)
        point(200, 200)
        point(150, 260)
        park_pointer()
        high = Shot("dims_preview")
        check(changed_near(drawn, high, *view.at(180, 259)), "dimhorch: the preview is shown")
        e2e.keys("F12")
        time.sleep(0.4)
        point(200, 200)
        point(150, 230)
        e2e.keys("Return")
        time.sleep(0.4)
        point(320, 200)
        point(260, 240)
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        park_pointer()
        chain = Shot("dims_chain")
        check(not changed_near(drawn, chain, *view.at(180, 259), 1), "dimhorch: the step back erased the preview")
        for x in (120, 180, 220, 300):
            check(changed_near(drawn, chain, *view.at(x, 229)), "dimhorch: the dimension line at x %d" % x)
        for x in (100, 200, 320):
            check(changed_near(drawn, chain, *view.at(x, 215)), "dimhorch: an extension line at x %d" % x)
        check(not changed_near(drawn, chain, *view.at(260, 239), 1), "dimhorch: the second one on the first one's line")
        shutil.copy(chain.path, os.path.join(WORK, "dims_chain_kept.png"))

        # The settings dialog and every linear command, left with Escape.
        command("dimset")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.5)
        for name in ("dimhor", "dimver", "dimhorbase", "dimhorch", "dimhorrun", "dimverbase", "dimverch",
                     "dimverrun", "dimhordia", "dimverdia", "dimhorthr", "dimverthr"):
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
    dimensions()
    return e2e.report("all dimension checks passed")


if __name__ == "__main__":
    sys.exit(main())
