#!/usr/bin/env python3
"""The first drawing commands of quorlin.exe end to end, with real keys and
clicks on the test's own display as a user gives them: a text typed on the
prompt line and placed with Enter, a circle by its centre and a typed
radius, a regular polygon from its dialog and a centre, then the polygon
deleted by a pick and brought back by "undo".  The drawing area is compared
at a point of the polygon's bottom side after each step (drawn, gone, drawn
again), the text and the circle must stay as they were, the log must name
no command as not built, and the screenshot quorlin_draw.png is kept.

    quorlin_draw_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
TITLE = "Quorlin 6.2-0.3 NONAME"

check = e2e.check


def screen(name):
    """The root window, also kept as WORK/name.png."""
    return e2e.Shot(os.path.join(WORK, name + ".png"))


def pixel(shot, x, y):
    return tuple(shot.px(x, y))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("draw", TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        ww, wh, wx, wy = run.geometry
        text_at = (wx + int(ww * 0.35), wy + int(wh * 0.35))
        circle_at = (wx + int(ww * 0.45), wy + int(wh * 0.5))
        polygon_at = (wx + int(ww * 0.65), wy + int(wh * 0.45))

        # A text: one line, an empty line ends it, placed and stored by Enter.
        e2e.type_text("text")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.type_text("Quorlin draws")
        e2e.keys("Return", "Return")
        time.sleep(0.5)
        e2e.click_at(*text_at)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        # A circle by its centre and a typed radius.
        e2e.type_text("circle")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.click_at(*circle_at)
        e2e.type_text("30")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        # The polygon dialog taken as it stands (a hexagon): Enter presses
        # OK, its default; then the centre.
        e2e.type_text("polygon")
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.keys("Return")
        time.sleep(1)
        e2e.click_at(*polygon_at)
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(1)
        drawn = screen("quorlin_draw_polygon")
        # The bottom side of the hexagon: the first drawn pixel below its
        # centre.
        bg = pixel(drawn, polygon_at[0], polygon_at[1] - 3)
        side = None
        for y in range(polygon_at[1] + 4, min(drawn.h, polygon_at[1] + 300)):
            if pixel(drawn, polygon_at[0], y) != bg:
                side = (polygon_at[0], y)
                break
        check(side is not None, "the polygon is drawn below its centre")
        if side is None:
            return e2e.report("")
        # Delete: the polygon picked on its bottom side, Enter ends the
        # selection, Escape the command.
        e2e.type_text("delete")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.click_at(*side)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(1)
        gone = screen("quorlin_draw_deleted")
        check(pixel(gone, *side) == bg, "the polygon is gone after the delete: %r" % (pixel(gone, *side),))
        e2e.type_text("undo")
        e2e.keys("Return")
        time.sleep(1)
        back = screen("quorlin_draw")
        check(pixel(back, *side) == pixel(drawn, *side), "undo brings the polygon back: %r" % (pixel(back, *side),))
        # The text and the circle stayed through it all.
        changed = sum(1 for y in range(wy + int(wh * 0.1), wy + int(wh * 0.85), 3)
                      for x in range(wx + 10, wx + int(ww * 0.55), 3)
                      if pixel(back, x, y) != pixel(drawn, x, y))
        check(changed < 20, "the text and the circle are untouched: %d pixels changed" % changed)
        check(prog.poll() is None, "the program runs on after the commands")
        # Saving is not built yet, so quitting the modified drawing would
        # stop at its question: the run is ended by stopping it.
        text = e2e.error_log(d)
        check("not built yet" not in text, "no command was a stand-in: %r" % text)
    return e2e.report("all drawing checks passed")


if __name__ == "__main__":
    sys.exit(main())
