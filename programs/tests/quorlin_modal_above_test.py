#!/usr/bin/env python3
"""A modal window of quorlin.exe stays above the windows it blocks, on a
display without a window manager as the tests run: in the display settings
("display") the precise circles are chosen and "Steps..." opens its small
dialog.  A click on the display dialog beside it leaves the steps dialog on
top (the window tree's stacking order and the screen's pixels at its
middle), and the keys still reach it: Esc closes it, and a second Esc the
display dialog.  A question opened from the file dialog ("saveas", the name
of a drawing that exists: "... Overwrite it?") opens above the program's
windows, the main window too, and takes the keys: Esc answers it.  So does
the question whether to save the changes that Open asks of a drawing with
a line drawn in it.  A click on the main window beside either question
leaves the question on top (the window tree's order and the screen's
pixels at its middle).  Screenshots are kept as
quorlin_modal_above_*.png.

    quorlin_modal_above_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def stacking():
    """The geometries (width, height, x, y) of the program's mapped windows,
    bottom first, as the X server stacks them."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    found = []
    for line in out.splitlines():
        m = re.search(r'"([^"]*)".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if m and m.group(1).startswith("Quorlin"):
            found.append(tuple(int(v) for v in m.groups()[1:]))
    return found[::-1]   # xwininfo lists the top-most first


def above(top, below):
    """Whether the window of geometry top is stacked above the one of below."""
    order = stacking()
    return top in order and below in order and order.index(top) > order.index(below)


def shows_on_top(shot, box, reference):
    """Whether the middle of box shows the same pixels as the reference shot
    there (the window of box drawn on top)."""
    w, h, x, y = box
    points = [(x + w * i // 8, y + h * j // 8) for i in range(2, 7) for j in range(2, 7)]
    return sum(shot.px(px, py) == reference.px(px, py) for px, py in points) >= len(points) * 3 // 4


def question_on_top(what):
    """The question comes above the program's windows, stays there after a
    click on the main window beside it, and Esc answers it."""
    question = e2e.message(3542)
    came = e2e.wait_shown(question, 20)
    check(came, "%s: a question comes: %r" % (what, e2e.window_titles()))
    time.sleep(0.5)
    name = what.replace(" ", "_")
    opened = e2e.named_shot("quorlin_modal_above", name)

    def on_top(when):
        # The window tree lists the top-most window first.
        order = [t for t in e2e.window_titles() if t == question or t == e2e.message(2842) or t.startswith("Quorlin")]
        check(came and order and order[0] == question, "%s: %s the question is above the program's windows: %r"
              % (what, when, order))

    on_top("opened,")
    box = e2e.window_box(question)
    if box:
        w, h, x, y = box
        e2e.click_at(x + w + 200, y + h + 300, wait=1.0)   # the drawing area, beside the question
        clicked = e2e.named_shot("quorlin_modal_above", name + "_clicked")
        on_top("after a click on the main window")
        check(shows_on_top(clicked, box, opened), "%s: the question is still seen on top" % what)
    e2e.keys("Escape")
    check(e2e.gone(question, 10), "%s: Esc reaches the question" % what)
    time.sleep(0.5)


def dialogs():
    """The steps dialog over the display dialog."""
    with e2e.running("modal_above", "NONAME") as run:
        if not run:
            return
        e2e.command("display", wait=1.0)
        check(e2e.wait_windows("Quorlin", 2), "display: the dialog opens")
        time.sleep(0.5)
        display = e2e.smallest_window("Quorlin")
        if display is None:
            check(False, "the display dialog is found")
            return
        dw, dh, dx, dy = display
        e2e.click_at(dx + 301, dy + 192, wait=0.8)   # precise: my own number of steps
        e2e.click_at(dx + 119, dy + 250, wait=1.0)   # Steps...
        check(e2e.wait_windows("Quorlin", 3), "Steps...: its dialog opens")
        time.sleep(0.5)
        steps = e2e.smallest_window("Quorlin")
        if steps is None or steps == display:
            check(False, "the steps dialog is found: %r" % (steps,))
            return
        e2e.park_pointer()
        opened = e2e.Shot(os.path.join(e2e.WORK, "quorlin_modal_above_opened.png"))
        check(above(steps, display), "the steps dialog opens above the display dialog: %r" % stacking())
        # A click on the display dialog, away from the steps dialog.
        sw, sh, sx, sy = steps
        spots = [(dx + 8, dy + dh - 8), (dx + dw - 8, dy + dh - 8), (dx + 8, dy + 30), (dx + dw - 8, dy + 30)]
        spot = next((p for p in spots if not (sx - 5 <= p[0] <= sx + sw + 5 and sy - 30 <= p[1] <= sy + sh + 5)),
                    spots[0])
        e2e.click_at(*spot, wait=1.0)
        e2e.park_pointer()
        clicked = e2e.Shot(os.path.join(e2e.WORK, "quorlin_modal_above_clicked.png"))
        check(above(steps, display), "after a click on the display dialog the steps dialog is above it: %r"
              % stacking())
        check(shows_on_top(clicked, steps, opened), "the steps dialog is still seen on top")
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 2), "Esc reaches the steps dialog and closes it")
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 1), "a second Esc closes the display dialog")


def questions():
    """The questions in a run of their own, whatever the dialogs left."""
    with e2e.running("modal_above_questions", "NONAME") as run:
        if not run:
            return
        # A question from the file dialog.
        e2e.write_crlf(os.path.join(run.dir, "there.dwb"), ["not read"])
        e2e.command("saveas", wait=1.0)
        files = e2e.message(2842)
        check(e2e.wait_shown(files, 20), "saveas: the file dialog opens: %r" % e2e.window_titles())
        time.sleep(0.5)
        e2e.type_text("there.dwb")
        e2e.keys("Return")
        question_on_top("overwrite")
        e2e.keys("Escape", "Escape")

        # The question whether to save the changes, asked by Open.
        e2e.typed_line([(100, 200), (300, 200)])
        e2e.command("open", wait=1.0)
        question_on_top("save the changes")
        e2e.keys("Escape", "Escape")


def main():
    e2e.register_install(e2e.IMAGE)
    dialogs()
    questions()
    return e2e.report("a modal window stays above the window it blocks")


if __name__ == "__main__":
    sys.exit(main())
