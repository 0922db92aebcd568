#!/usr/bin/env python3
"""Selection by colour, entity type, level and line type in quorlin.exe,
typed as a user does.  A drawing is opened at the start: five lines in
colours 1 to 5 (bottom to top), two arcs in colour 6 beside them, and above
them a line in colour 8 on level "one", lines in colours 9 and 10 on level
"two", and lines in colours 11 (line type 2) and 12 (line type 3).  Each
step is "delete", the selection key and its choice, Enter for "all of the
drawing" and Enter to end the selection; exactly the colours of the chosen
entities leave the screen, the others stay as they were:

- B, the third button of the colour choice: the colour-3 line;
- T, "3" (arcs) in the type menu: the arcs;
- V, "two" clicked in the level list: the lines of colours 9 and 10;
- Y, the second button of the line-type choice: the colour-11 line.

In a second run a rectangle is bound into a parameter group with a width
and a height dimension, apart from a line of its own; "delete" and Q with the pointer on
the rectangle's top takes the whole group: its four sides and the dimension
go, the line apart stays.  Screenshots are kept.

    quorlin_select_by_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

PICTURE = """picture sel 40 20
pen 1 1
line 0 0 100 0
pen 2 1
line 0 10 100 10
pen 3 1
line 0 20 100 20
pen 4 1
line 0 30 100 30
pen 5 1
line 0 40 100 40
pen 6 1
arc 130 20 15 0 180
arc 130 20 10 180 360
level one
pen 8 1
line 0 60 100 60
level two
pen 9 1
line 0 70 100 70
pen 10 1
line 0 80 100 80
level 0
pen 11 2
line 0 90 100 90
pen 12 3
line 0 100 100 100
"""

LINES = 10    # the lines bottom to top: colours 1 to 5, 8 to 12


def colour_button(n):
    """The n-th button of a colour or line-type choice."""
    e2e.keys(*(["Tab"] * (n - 1) + ["Return"]))


def level_two():
    """"two", the third row of the level list, clicked (twice, when one
    click only marks it)."""
    box = e2e.smallest_window("Levels")
    check(box is not None, "the level list opens")
    if not box:
        return
    x, y = box[2] + LEVEL_ROW[0], box[3] + LEVEL_ROW[1] + 2 * LEVEL_ROW[2]
    e2e.click_at(x, y, wait=0.8)
    if e2e.smallest_window("Levels"):
        e2e.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.8)
    check(e2e.smallest_window("Levels") is None, "a click on \"two\" chooses it")


# The first row of the level list in its dialog (x, y) and the row height.
LEVEL_ROW = (40, 65, 24)

# Key, how its choice is made, the lines (by index bottom to top) and
# whether the arcs the step takes away.
STEPS = [
    ("b", lambda: colour_button(3), [2], False, "colour 3"),
    ("t", lambda: e2e.type_text("3"), [], True, "type arc"),
    ("v", level_two, [6, 7], False, "level two"),
    ("y", lambda: colour_button(2), [8], False, "line type 2"),
]


def colours(img, box):
    """Pixel count, mean row and mean column of every colour in the box but
    the background (its first pixel), for colours of more than 40 pixels."""
    x0, y0, x1, y1 = box
    bg = img.px(x0, y0)
    seen = {}
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = bytes(img.px(x, y))
            if p != bg:
                n, rows, cols = seen.get(p, (0, 0, 0))
                seen[p] = (n + 1, rows + y, cols + x)
    return {p: (n, rows / n, cols / n) for p, (n, rows, cols) in seen.items() if n > 40}


shot = e2e.shots("select_by")


def by_group():
    with e2e.running("select_by_group") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("select_by_group")      # the line apart, at y 100
        e2e.typed_line([(150, 200), (250, 200), (250, 250), (150, 250), (150, 200)])
        e2e.bind_rectangle(view, (200, 200), (150, 200), (250, 250), 170, 280)
        bound = shot("group_bound")
        # The four sides and the two dimension lines.
        group = [(200, 250), (250, 225), (150, 225), (200, 200), (200, 170), (280, 225)]
        check(all(e2e.changed_near(empty, bound, *view.at(x, y)) for x, y in group), "the group is drawn")

        e2e.command("delete", wait=0.8)
        x, y = view.at(200, 250)
        e2e.xdotool("mousemove", str(x), str(y))
        time.sleep(0.5)
        e2e.type_text("q")
        time.sleep(1.0)
        e2e.keys("Return")                   # the selection ends
        time.sleep(1.2)
        e2e.keys("Escape")
        after = shot("group_deleted")
        left = [(x, y) for x, y in group if e2e.changed_near(empty, after, *view.at(x, y), 1)]
        check(not left, "Q: the whole group is gone; left at %r" % left)
        check(all(e2e.changed_near(empty, after, *view.at(x, 100)) for x in (120, 200, 300)),
              "Q: the line apart stays")
        e2e.ran_cleanly(run)


def main():
    e2e.register_install(e2e.IMAGE)
    by_group()
    d = e2e.fresh(WORK, "select_by")
    src = os.path.join(d, "pictures.txt")
    with open(src, "w") as f:
        f.write(PICTURE)
    subprocess.run([sys.executable, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools", "gen_pictures.py"),
                    src, d], check=True, timeout=60)
    with e2e.running("select_by", "Quorlin 6.2-0.3 sel", args=(e2e.win_path(d, "sel.dwb"),), escape=False,
                     prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.opened_at_start(os.path.join(WORK, "select_by_start.png"))
        ww, wh, wx, wy = run.geometry
        box = (wx + 10, wy + 80, wx + ww * 4 // 5, wy + wh - 80)
        before = colours(shot("0_opened"), box)
        check(len(before) == LINES + 1, "eleven colours drawn: %r" % sorted(before.values()))
        if len(before) != LINES + 1:
            return e2e.report("")
        # The arcs stand right of the lines; the lines bottom (colour 1) first.
        arcs = max(before, key=lambda p: before[p][2])
        lines = sorted((p for p in before if p != arcs), key=lambda p: -before[p][1])
        for k, (key, choose, taken, with_arcs, what) in enumerate(STEPS, 1):
            e2e.command("delete", wait=0.8)
            e2e.type_text(key)
            time.sleep(1.2)
            if key == "v":
                shot("%d_level_list" % k)
            choose()
            time.sleep(1.0)
            e2e.keys("Return")                   # yes: all of the drawing
            time.sleep(1.0)
            e2e.keys("Return")                   # the selection ends
            time.sleep(1.2)
            e2e.keys("Escape")
            after = colours(shot("%d_%s" % (k, what.replace(" ", "_"))), box)
            want = [lines[i] for i in taken] + ([arcs] if with_arcs else [])
            gone = [p for p in before if p not in after]
            check(sorted(gone) == sorted(want), "%s: exactly its entities are gone: gone %r, meant %r"
                  % (what, gone, want))
            kept = [p for p in before if p not in want]
            check(all(p in after and abs(after[p][0] - before[p][0]) <= 4 for p in kept),
                  "%s: the other colours stay as they were" % what)
            before = after
        e2e.keys("Escape", "Escape")
        e2e.command("quit", wait=0.8)
        e2e.keys("Tab", "Return")
        try:
            rc = run.prog.wait(timeout=30)
        except subprocess.TimeoutExpired:
            rc = None
        check(rc == 0, "exit code %r after quit" % rc)
    return e2e.report("all select-by checks passed")


if __name__ == "__main__":
    sys.exit(main())
