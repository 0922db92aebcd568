#!/usr/bin/env python3
"""The statistics of the 3D model in quorlin.exe say what they count, read
off the screen as a user reads them: a box and a shaft through it, united
by "union" (the shaft clicked, then the box); "statistics" shows in its
first group "Solids: 1", "Records: 2" and "Operands of combinations: 1":
the union made one solid of two records, one of them an operand.  A
screenshot of the dialog is kept in the test directory.

    quorlin_statistics_test.py
"""
import os
import sys
import time
from collections import Counter

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

FIRST_GROUP = ["Solids: 1", "Records: 2", "Operands of combinations: 1"]


shot = e2e.shots("statistics")


def groups(s, box):
    """The groups of rows of a dialog (w, h, x, y) between its separator
    lines, each as a Picture without the frame columns."""
    w, h, x0, y0 = box
    x0, x1 = x0 + 6, x0 + w - 6
    rows = [bytes(s.data[3 * (y * s.w + x0):3 * (y * s.w + x1)]) for y in range(y0, y0 + h)]
    bg = Counter(r[i:i + 3] for r in rows for i in range(0, len(r), 12)).most_common(1)[0][0]
    line = [len(set(r[i:i + 3] for i in range(0, len(r), 3))) == 1 and r[:3] != bg for r in rows]
    out, start = [], None
    for y, is_line in enumerate(line + [True]):
        if is_line:
            if start is not None and y - start > 4:
                # Picture rows are BGRX: the colour order does not matter to
                # the reading, which compares cells.  A margin of background
                # as wide again keeps a long line from filling half a row,
                # which the reading takes for the end of the text.
                pad = (bg + b"\0") * (x1 - x0)
                data = b"".join(b"".join(rows[k][i:i + 3] + b"\0" for i in range(0, len(rows[k]), 3)) + pad
                                for k in range(start, y))
                out.append(e2e.Picture(2 * (x1 - x0), y - start, data))
            start = None
        elif start is None:
            start = y
    return out


def statistics(run):
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    e2e.command("view3d", wait=1.5)
    empty = shot("empty")
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(["10", "60", "40"]), "box: its dialog takes the values")
    time.sleep(1.0)
    e2e.keys("Return")
    box = e2e.shot_until(os.path.join(WORK, "statistics_box.png"), lambda s: e2e.differs(empty, s, area) > 10)
    b = e2e.changed_box(empty, box, area, 2)
    e2e.command("shaftprim", wait=0.8)
    check(e2e.fill_dialog(["10", "100"]), "shaftprim: its dialog takes the values")
    time.sleep(1.0)
    e2e.keys("Return")
    both = e2e.shot_until(os.path.join(WORK, "statistics_both.png"), lambda s: e2e.differs(box, s, area) > 10)
    s = e2e.changed_box(box, both, area, 2)
    check(b is not None and s is not None, "the box and the shaft show")
    if not (b and s):
        return
    e2e.command("union", wait=0.8)
    e2e.click_at(s[2] - 10, (s[1] + s[3]) // 2 - 2, wait=1.0)
    e2e.click_at(b[0] + 10, b[1] + 10, wait=2.0)
    e2e.keys("Escape")
    time.sleep(0.8)
    e2e.command("statistics", wait=1.0)
    dialog = e2e.waited(lambda: e2e.window_box("Quorlin"))
    check(dialog is not None, "statistics: its dialog opens")
    if not dialog:
        return
    time.sleep(0.5)
    found = groups(shot("dialog"), dialog)
    check(any(e2e.text_lines_read(g, FIRST_GROUP) for g in found),
          "statistics: the dialog reads %r (%d groups of rows seen)" % (FIRST_GROUP, len(found)))
    e2e.keys("Return")


def main():
    return e2e.ran_test("statistics", statistics, "the statistics of a union name what they count")


if __name__ == "__main__":
    sys.exit(main())
