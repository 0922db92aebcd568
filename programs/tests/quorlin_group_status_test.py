#!/usr/bin/env python3
"""The parameter dialog of "editgroup" in quorlin.exe stays on screen while
a dimension is picked for it, and its status line, read off the screen,
says what the pick is for.  A rectangle from (100, 100) to (300, 200) is
bound with its width below and its height to the right; "editgroup" fixes
the bottom's left end and opens the dialog, whose status line reads
"Choose a variable to give it a value".

- "Fixed dimension value": "Fixed value: pick a dimension" while the
  dimension is picked (the prompt asks for it).  The height picked, the
  step-back key in the value box picks again (the status line stays); the
  height picked again and 150 given: the status line is back.
- "Change formula": "Change formula: pick a dimension"; Escape at the pick
  brings the status line back.
- "Move a dimension": "Move a dimension: pick it and place it anew" while
  the dimension editor runs; Escape ends it and the status line is back.
- OK solves with the fixed value: the top is drawn at y 250.

Screenshots of the dialog are kept in the test directory.

    quorlin_group_status_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

CHOOSE = "Choose a variable to give it a value"
FIXED = "Fixed value: pick a dimension"
FORMULA = "Change formula: pick a dimension"
MOVE = "Move a dimension: pick it and place it anew"

# The buttons' centres from the dialog's left edge, on their row.
BUTTONS = {"fixed": 120, "formula": 291, "move": 511, "ok": 613}


shot = e2e.shots("group_status")


def status_line(s, box):
    """The status line of the parameter dialog (w, h, x, y) in a Shot, as a
    Picture with a margin of background round it: the band of rows with
    ink just above the separator line over the buttons (a band of at most
    two rows as wide as the dialog nearly)."""
    from collections import Counter
    w, h, x0, y0 = box
    x0, x1 = x0 + 6, x0 + w - 6
    rows = [bytes(s.data[3 * (y * s.w + x0):3 * (y * s.w + x1)]) for y in range(y0 + 20, y0 + h - 4)]
    bg = Counter(r[i:i + 3] for r in rows for i in range(0, len(r), 12)).most_common(1)[0][0]
    ink = [[r[i:i + 3] != bg for i in range(0, len(r), 3)] for r in rows]
    bands, start = [], None
    for y, row in enumerate(ink + [[]]):
        if any(row) and start is None:
            start = y
        elif not any(row) and start is not None:
            bands.append((start, y))
            start = None
    for k in range(1, len(bands)):
        b0, b1 = bands[k]
        across = sum(ink[b0])
        if b1 - b0 <= 2 and across > 0.9 * (x1 - x0):
            t0, t1 = bands[k - 1]
            pad = (bg + b"\0") * (x1 - x0)
            body = [b"".join(rows[y][i:i + 3] + b"\0" for i in range(0, len(rows[y]), 3)) for y in range(t0, t1)]
            data = pad * 3 + b"".join(body) + pad * 3
            return e2e.Picture(x1 - x0, t1 - t0 + 6, data)
    return None


def status_reads(name, box, text):
    """Whether the dialog's status line reads the text in a shot so named."""
    pic = status_line(shot(name), box)
    return pic is not None and e2e.text_lines_read(pic, [text])


def button(box, name):
    e2e.click_at(box[2] + BUTTONS[name], box[3] + 229, wait=0.8)


def session():
    with e2e.running("group_status") as run:
        if not run:
            return
        empty, _, view = e2e.bound_rectangle(shot, "group_status")
        d = e2e.edit_group(view, (200, 200), (110, 100))
        check(d is not None, "editgroup: the parameter dialog opens")
        if not d:
            return
        time.sleep(0.5)
        check(status_reads("dialog", d, CHOOSE), "the status line reads %r" % CHOOSE)

        button(d, "fixed")
        check(e2e.window_box("Quorlin") == d, "fixed value: the dialog stays on screen")
        check(status_reads("fixed", d, FIXED), "fixed value: the status line reads %r while the pick waits" % FIXED)
        check(e2e.prompt_reads(shot("fixed"), ["Pick the dimension to give a fixed value"]),
              "fixed value: the prompt asks for the dimension")
        e2e.click(view, 340, 130)
        check(e2e.wait_windows("Quorlin", 3), "fixed value: the value is asked")
        e2e.keys("F12")
        check(e2e.wait_windows("Quorlin", 2), "fixed value: the step back takes the value box away")
        time.sleep(0.5)
        check(status_reads("fixed_again", d, FIXED), "fixed value: the step back picks again, the status line stays")
        e2e.click(view, 340, 130)
        check(e2e.wait_windows("Quorlin", 3), "fixed value: the value is asked again")
        e2e.type_text("150")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2), "fixed value: the value box closes")
        time.sleep(0.5)
        check(status_reads("fixed_given", d, CHOOSE), "fixed value given: the status line reads %r again" % CHOOSE)

        button(d, "formula")
        check(status_reads("formula", d, FORMULA), "change formula: the status line reads %r" % FORMULA)
        e2e.keys("Escape")
        time.sleep(0.8)
        check(status_reads("formula_left", d, CHOOSE), "change formula left at the pick: the status line is back")

        button(d, "move")
        check(status_reads("move", d, MOVE), "move: the status line reads %r" % MOVE)
        e2e.keys("Escape")
        time.sleep(0.8)
        check(status_reads("move_left", d, CHOOSE), "move left: the status line is back")

        # OK solves with the fixed height.
        button(d, "ok")
        check(e2e.waited(lambda: e2e.window_box("Quorlin") is None, 10), "OK closes the dialog")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.8)
        solved = shot("solved")
        check(e2e.changed_near(empty, solved, *view.at(200, 250)), "OK: the top follows the fixed height to y 250")
        check(not e2e.changed_near(empty, solved, *view.at(200, 200), 1), "OK: no top is left at y 200")
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "the parameter dialog's status line says what a pick is for"))
