#!/usr/bin/env python3
"""The drag hold of quorlin.exe's "move", dragged with the mouse as a user
drags.  Besides the first line (100, 100)-(320, 100), which gives the view,
a line from (150, 150) to (250, 150) is moved and a line from (50, 200) up
to P = (50, 260) gives a point to snap to.  "move" replaces, takes the
moved line by a click and its left end as the base by a click on the end's
snap label; then the button goes down 6 pixels right of P, so that the
target snaps to P, and the pointer is dragged on along P's row:

- with the button down the preview's left end is at P, not at the pointer;
- dragged on to 13 pixels right of P (7 from where the button went down,
  within twice the pick aperture of 4 pixels, where no snap label is found
  any more) the preview stays at P exactly;
- dragged on to 30 pixels right of P the hold has ended: the preview is
  30 pixels right of where it was held;
- the button let go and Enter place the line there, and the line moved
  away leaves its old place.

The preview is found on P's row as the span of pixels that differ from the
drawing before "move".  Screenshots are kept.

    quorlin_drag_hold_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name, park=True):
    return e2e.named_shot("drag_hold", name, park)


def span(before, after, y, x0, x1):
    """(first, last) x of the pixels of row y that differ, or None."""
    xs = [x for x in range(x0, x1) if before.px(x, y) != after.px(x, y)]
    return (xs[0], xs[-1]) if xs else None


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("drag_hold") as run:
        if not run:
            return e2e.report("")
        _, view = e2e.first_line_view("drag_hold")
        e2e.typed_line([(150, 150), (250, 150)])
        e2e.typed_line([(50, 200), (50, 260)])
        base = shot("base")
        px, py = view.at(50, 260)
        row = lambda s: span(base, s, py, px - 20, px + 340)  # noqa: E731

        e2e.command("move")
        e2e.keys("Return")                  # replace the entities
        time.sleep(0.5)
        e2e.click(view, 200, 150)
        e2e.keys("Return")
        time.sleep(0.5)
        bx, by = view.at(150, 150)
        e2e.xdotool("mousemove", str(bx + 2), str(by))
        time.sleep(0.6)
        e2e.xdotool("click", "1")           # on the left end's snap label
        time.sleep(0.6)

        e2e.xdotool("mousemove", str(px + 6), str(py))
        time.sleep(0.6)
        e2e.xdotool("mousedown", "1")
        time.sleep(0.6)
        pressed = row(shot("pressed", park=False))
        for dx in (9, 13):
            e2e.xdotool("mousemove", str(px + dx), str(py))
            time.sleep(0.4)
        time.sleep(0.4)
        held = row(shot("held", park=False))
        for dx in (20, 30):
            e2e.xdotool("mousemove", str(px + dx), str(py))
            time.sleep(0.4)
        time.sleep(0.4)
        left = row(shot("left", park=False))
        e2e.xdotool("mouseup", "1")
        time.sleep(0.6)
        e2e.keys("Return")                  # places the set at the preview
        time.sleep(0.8)
        check(pressed and held and left, "move: the preview is drawn on P's row: %r %r %r" % (pressed, held, left))
        if pressed and held and left:
            # The preview is drawn at the target the same way every time:
            # only its offset counts.  Snapped, it starts 6 pixels left of
            # the pointer's place when the button went down.
            check(left[0] - pressed[0] == 30, "the button down snaps the target to P (%d, %d)" % (pressed[0], left[0]))
            check(held == pressed, "dragged 7 pixels on, the preview stays at P: %r, %r" % (pressed, held))
            check(left[0] - held[0] == 30, "dragged beyond twice the aperture, the preview follows: %r" % (left,))
        e2e.keys("Escape", "Escape", "Escape")
        time.sleep(0.6)
        placed = shot("placed")
        line = span(base, placed, py, px - 20, px + 340)
        length = view.at(250, 150)[0] - view.at(150, 150)[0]
        check(line is not None and abs(line[0] - (px + 30)) <= 1 and abs(line[1] - (px + 30 + length)) <= 2,
              "the line is placed from 30 pixels right of P: %r, P at %d, %d long" % (line, px, length))
        check(e2e.changed_count(base, placed, view, 150, 160, 240) > 0.9 * 80 * view.s,
              "the moved line leaves its old place")
        e2e.ran_cleanly(run)
    return e2e.report("the drag holds a snapped target within twice the aperture")


if __name__ == "__main__":
    sys.exit(main())
