#!/usr/bin/env python3
"""Selection by colour and by entity type in quorlin.exe, typed as a user
does.  A drawing of five lines in colours 1 to 5 (bottom to top) and two
arcs in colour 6 is opened at the start.  "delete", B, the third button of
the colour choice, Enter for "all of the drawing" and Enter to end the
selection: of the six colours on the screen exactly the middle line's
(colour 3) is gone.  "delete", T, "3" (arcs) in the type menu, Enter and
Enter: the arcs' colour is gone, the four lines left stay.  Screenshots are
kept.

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
"""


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


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "select_by_%s.png" % name))


def main():
    e2e.register_install(e2e.IMAGE)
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
        check(len(before) == 6, "six colours drawn: %r" % sorted(before.values()))
        arcs, lines = None, []
        if len(before) == 6:
            # The arcs stand right of the lines; the lines bottom (colour 1) first.
            arcs = max(before, key=lambda p: before[p][2])
            lines = sorted((p for p in before if p != arcs), key=lambda p: -before[p][1])
        e2e.command("delete", wait=0.8)
        e2e.type_text("b")
        time.sleep(1.2)
        e2e.keys("Tab", "Tab", "Return")     # the button "3."
        time.sleep(1.0)
        e2e.keys("Return")                   # yes: all of the drawing
        time.sleep(1.0)
        e2e.keys("Return")                   # the selection ends
        time.sleep(1.2)
        e2e.keys("Escape")
        after = colours(shot("1_colour3_deleted"), box)
        if arcs is not None:
            gone = [p for p in before if p not in after]
            check(gone == [lines[2]], "only the colour-3 line is gone: gone %r of %r" % (gone, lines))
            kept = [p for p in before if p != lines[2]]
            check(all(p in after and abs(after[p][0] - before[p][0]) <= 4 for p in kept),
                  "the other colours stay as they were")
        e2e.command("delete", wait=0.8)
        e2e.type_text("t")
        time.sleep(1.2)
        e2e.type_text("3")                   # arcs
        time.sleep(1.0)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Return")
        time.sleep(1.2)
        e2e.keys("Escape")
        last = colours(shot("2_arcs_deleted"), box)
        if arcs is not None:
            check(arcs not in last, "type arc: the arcs are gone")
            check(all(p in last for p in lines if p != lines[2]), "type arc: the four lines stay")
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
