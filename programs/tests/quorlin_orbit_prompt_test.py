#!/usr/bin/env python3
"""The prompt of the dynamic 3D rotation in quorlin.exe, typed by a user:
"view3d", then "orbit" typed on the command line.  The prompt area shows
the rotation's two lines (how to turn and end it; F4 and F1) each on a line
of its own, and nothing on its third line; after Esc the command prompt is
back.  Screenshots are kept.

    quorlin_orbit_prompt_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def text_lines(img, run):
    """The lines of text in the prompt area, as (top row, bottom row, width
    of the ink): runs of rows holding pixels darker than the area's own
    colour, from its left part (the status panel beside it left out)."""
    w, h, x, y = run.geometry
    x0, x1 = x + 10, x + w * 3 // 5
    # The area's colour: the commonest one but black below the drawing area;
    # the area holds the rows of that colour there.
    rows = [r for r in range(y + h - 150, min(y + h, img.h))]
    seen = [img.px(x + w // 3, r) for r in rows]
    bg = max((c for c in set(seen) if sum(c) > 0), key=seen.count)
    inside = [r for r, c in zip(rows, seen) if c == bg]
    lines, top = [], None
    cols = set()
    for row in range(inside[0], inside[-1] + 1):
        inked = {c for c in range(x0, x1) if img.px(c, row) != bg and sum(img.px(c, row)) < 200}
        if inked and top is None:
            top, cols = row, set()
        if inked:
            cols |= inked
        elif top is not None:
            lines.append((top, row - 1, max(cols) - min(cols)))
            top = None
    if top is not None:
        lines.append((top, inside[-1], max(cols) - min(cols)))
    # The input cursor is a short mark, not a line of text.
    return [line for line in lines if line[2] > 40]


def orbit():
    with e2e.running("orbit_prompt") as run:
        if not run:
            return
        e2e.command("view3d", wait=1.5)
        e2e.park_pointer()
        e2e.command("orbit", wait=1.0)
        shot = e2e.Shot(os.path.join(WORK, "orbit_prompt.png"))
        lines = text_lines(shot, run)
        check(len(lines) == 2, "orbit: its prompt takes two lines of text: %r" % (lines,))
        if len(lines) == 2:
            step = lines[1][0] - lines[0][0]
            check(step > 8, "orbit: the second line lies below the first: %r" % (lines,))
        e2e.keys("Escape")
        time.sleep(0.8)
        e2e.park_pointer()
        after = e2e.Shot(os.path.join(WORK, "orbit_prompt_after.png"))
        check(len(text_lines(after, run)) >= 1, "orbit: after Esc the prompt area shows the command prompt")
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(orbit, "the rotation's prompt shows its two lines one below the other"))
