#!/usr/bin/env python3
"""Separator lines and entry fields of dialogs, in quorlin.exe on the test's
own display: the entity information of a line ("list", its point list in a
column of its own), the shaft outline's settings ("shaft") and the gear pair
("gear", two columns) are opened and kept as screenshots.  Along every
separator line the rows just above and below it are the dialog's face
colour, so that no line runs through a text, a list or a button; the
entry boxes of the shaft outline and of the gear pair (with buttons between
them) start at one x.

    quorlin_dialog_lines_test.py
"""
import collections
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
TITLE_BAR = 24   # the dialog's caption above its face


def dialog_shot(name, title, count=0):
    """The dialog titled so that opened (over the main window when the
    count of the main window's title is given), as a shot and its face's
    box (x0, y0, x1, y1); (None, None) when none opened."""
    if not e2e.wait_for(lambda: e2e.windows_titled(title) > count, 20):
        return None, None
    time.sleep(1.0)
    g = e2e.smallest_window(title)
    shot = e2e.named_shot("dlglines", name)
    return shot, (max(g[2], 0), max(g[3], 0) + TITLE_BAR, min(g[2] + g[0], shot.w), min(g[3] + g[1], shot.h))


def separators(shot, box):
    """The face colour and the separator lines of the dialog: runs of one
    colour from the face's left edge, at least 40 pixels long, over a run of
    another colour on the next row, as (y, x0, x1, dark colour)."""
    x0, y0, x1, y1 = box
    face = collections.Counter(shot.px(x, y) for y in range(y0, y1, 3) for x in range(x0, x1, 3)).most_common(1)[0][0]
    lines = []
    for y in range(y0, y1 - 3):
        for start in range(x0, x0 + 4):
            dark = shot.px(start, y)
            if dark == face or shot.px(start, y + 1) in (face, dark):
                continue
            end = start
            while end + 1 < x1 and shot.px(end + 1, y) == dark and shot.px(end + 1, y + 1) == shot.px(start, y + 1):
                end += 1
            if end - start >= 40:
                lines.append((y, start, end, dark))
                break
    return face, lines


def crossed(shot, box, face, lines):
    """The separator lines that run through something: their neighbouring
    rows are not all the face colour, or the line goes on beyond an item
    drawn over it."""
    def goes_on(y, b, dark):
        below = shot.px(b, y + 1)
        return sum(1 for x in range(b + 1, box[2]) if shot.px(x, y) == dark and shot.px(x, y + 1) == below) > 20
    return [(y, a, b) for y, a, b, dark in lines
            if goes_on(y, b, dark)
            or any(shot.px(x, y - 1) != face or shot.px(x, y + 2) != face for x in range(a + 3, b - 2))]


def entry_boxes(shot, box, face, light):
    """The entry boxes and buttons of the dialog as (x, y, width): a run of
    the light bevel colour at least 60 pixels long under a face-coloured
    row, going down its left side at least 18 pixels."""
    x0, y0, x1, y1 = box
    found = []
    for y in range(y0 + 1, y1 - 18):
        x = x0 + 1
        while x < x1:
            if shot.px(x, y) != light or shot.px(x - 1, y) == light or shot.px(x, y - 1) != face:
                x += 1
                continue
            end = x
            while end + 1 < x1 and shot.px(end + 1, y) == light:
                end += 1
            down = y
            while down + 1 < y1 and shot.px(x, down + 1) == light:
                down += 1
            if end - x >= 60 and down - y >= 18:
                found.append((x, y, end - x + 1))
            x = end + 1
    return found


def opened(name, title, count, open_it):
    """The dialog opened by open_it, checked and closed by Esc."""
    open_it()
    shot, box = dialog_shot(name, title, count)
    check(shot is not None, "%s: its dialog opens" % name)
    result = None
    if shot is not None:
        face, lines = separators(shot, box)
        check(lines, "%s: the dialog has separator lines" % name)
        bad = crossed(shot, box, face, lines)
        check(not bad, "%s: no separator line runs through an item: %r (of %r)" % (name, bad, lines))
        result = shot, box, face, lines
    for _ in range(3):
        e2e.keys("Escape")
        time.sleep(0.5)
    check(e2e.wait_for(lambda: e2e.windows_titled(title) == count, 20), "%s: Esc closes it" % name)
    return result


def run_test():
    with e2e.running("dlglines") as run:
        if not run:
            return
        prog = run.prog
        _, view = e2e.first_line_view("dlglines")
        count = e2e.windows_titled("Quorlin")

        def pick_line():
            e2e.command("list", wait=0.8)
            e2e.click(view, 200, 100, wait=0.8)

        opened("list", "Quorlin", count, pick_line)
        shaft = opened("shaft", "Quorlin", count, lambda: e2e.command("shaft", wait=0.8))
        if shaft:
            shot, box, face, lines = shaft
            fields = entry_boxes(shot, box, face, lines[0][3])
            check(len(fields) == 2 and fields[0][0] == fields[1][0],
                  "shaft: the fillet's and the chamfer's boxes start at one x: %r" % fields)
        gear = opened("gear", "Spur and helical gear pair", 0, lambda: e2e.command("gear", wait=0.8))
        if gear:
            # The entry boxes are as wide as each other, the buttons between
            # them are not; the focused one's frame hides its bevel.
            shot, box, face, lines = gear
            boxes = entry_boxes(shot, box, face, lines[0][3])
            width = collections.Counter(w for _, _, w in boxes).most_common(1)[0][0] if boxes else 0
            fields = [b for b in boxes if b[2] == width]
            check(len(fields) >= 7 and len({x for x, _, _ in fields}) == 1,
                  "gear: the entry boxes start at one x: %r" % fields)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    run_test()
    return e2e.report("all dialog line checks passed")


if __name__ == "__main__":
    sys.exit(main())
