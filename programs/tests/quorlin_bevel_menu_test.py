#!/usr/bin/env python3
"""The bevel gear pair from the menus, in quorlin.exe on the test's own
display: the Tools menu of the 2D view clicked open, its eighth row (after
"Gear pair...") clicked: the dialog of the straight bevel gear pair opens,
and Esc closes it.  Screenshots are kept.

    quorlin_bevel_menu_test.py
"""
import collections
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
SOURCE = os.environ["QUORLIN_SOURCE_DIR"]


shot = e2e.shots("bevel_menu")


def menu_titles():
    """The titles of the 2D menu bar, in order, from the menu source."""
    lines = [l.strip() for l in open(os.path.join(SOURCE, "data", "lang", "menu.en"), encoding="latin-1")
             if l.strip() and not l.startswith("#")]
    count = int(lines[0].split(";")[1])
    return [l.split(";")[0] for l in lines[1:1 + count]]


def text_rows(s, box):
    """The bands of rows of a menu shot that hold text (at least 5 rows of
    ink in the menu's most common colour's box), top down, as (top, bottom)."""
    x0, y0, x1, y1 = box
    bg = collections.Counter(s.px(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 3)).most_common(1)[0][0]
    ink = [sum(1 for x in range(x0 + 6, x1 - 6) if s.px(x, y) != bg) > 2 for y in range(y0, y1)]
    bands, start = [], None
    for i, on in enumerate(ink + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            if i - start >= 5:
                bands.append((y0 + start, y0 + i - 1))
            start = None
    return bands


def bevel_menu():
    with e2e.running("bevel_menu") as run:
        if not run:
            return
        prog = run.prog
        w, h, x, y = run.geometry
        titles = menu_titles()
        check("Tools" in titles, "the menu bar has Tools: %r" % titles)
        # The bar's titles stand two cells apart in its font of fixed pitch.
        cells = sum(len(t) + 2 for t in titles[:titles.index("Tools")])
        before = shot("before")
        e2e.click_at(x + 16 + 9 * cells + 15, y + 40, wait=1.0)
        opened = shot("tools_menu")
        box = e2e.changed_box(before, opened, (x, y + 50, x + w, y + h - 100))
        check(box is not None, "the Tools menu opens")
        if not box:
            return
        rows = text_rows(opened, box)
        check(len(rows) >= 8, "the Tools menu's rows: %r" % rows)
        if len(rows) < 8:
            return
        top, bottom = rows[7]
        e2e.click_at((box[0] + box[2]) // 2, (top + bottom) // 2, wait=1.0)
        shown = e2e.wait_shown("Straight bevel gear pair", 30)
        shot("bevel")
        check(shown, "Tools > the eighth row: the bevel gear pair's dialog opens: %r" % e2e.titles())
        e2e.keys("Escape")
        check(e2e.gone("Straight bevel gear pair", 20), "Esc closes the dialog")
        log = e2e.error_log(run.dir)
        check("not built yet" not in log, "the command ran: %r" % log)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(bevel_menu, "the bevel gear pair has its menu item"))
