#!/usr/bin/env python3
"""What a command has picked in quorlin.exe stays marked while the command
still needs it, as a user sees it: "offset" marks its source while it asks
for the side, "dimrad" and "dimdia" the circle while the text is placed,
"dimang" the first line while it asks for the second and both while the
text is placed, and "round" both sides once the second is picked.  A
picked entity is marked in the highlight colour, a picked edge, boundary
or side ("trim", "extend", "round") in the colour of temporary drawing,
not in a mixture of the two with the entity's own colour.  Read from screenshots of the drawing area, which
are kept.

    quorlin_marks_while_needed_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
CIRCLE, RADIUS = (60, 200), 20
RECT = (150, 180, 250, 240)
BOTTOM, TOP, LEFT, RIGHT = (200, 180), (200, 240), (150, 210), (250, 210)
# The default colours of the highlight and of temporary drawing, as the
# screen shows them (the colour table holds 0..63 a component).
HIGHLIGHT = bytes((255, 0, 255))
TEMPORARY = bytes((200, 120, 120))


def escape(times=3):
    for _ in range(times):
        e2e.keys("Escape")
        time.sleep(0.4)


def along(p):
    """Two points of a rectangle side or of the line, off the picked middle."""
    if p[0] in (RECT[0], RECT[2]):
        return [(p[0], p[1] + 15), (p[0], p[1] - 15)]
    return [(p[0] - 30, p[1]), (p[0] + 30, p[1])]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("needed") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("needed")

        def drawn(shot, p):
            return e2e.colours_near(shot, *view.at(*p)) - e2e.colours_near(empty, *view.at(*p))

        plain = drawn(e2e.Shot(os.path.join(e2e.WORK, "needed_first_line.png")), (200, 100))
        check(plain, "the first line is drawn")

        def marked(shot, points, colour, what):
            for p in points:
                got = drawn(shot, p)
                check(got == {colour}, "%s: at %r marked in %r: %r" % (what, p, colour, got))

        e2e.command("circle")
        e2e.typed_point(*CIRCLE, wait=0.4)
        e2e.type_text(str(RADIUS))
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        e2e.command("rect")
        e2e.typed_point(RECT[0], RECT[1], wait=0.4)
        e2e.typed_point(RECT[2], RECT[3], wait=0.4)
        escape(2)

        # offset: the line picked, the side not yet given.
        e2e.command("offset", wait=1.0)
        for _ in range(3):   # copies, distance, OK
            e2e.keys("Return")
            time.sleep(0.3)
        time.sleep(0.5)
        e2e.click(view, 200, 100, wait=0.6)
        marked(e2e.named_shot("needed", "offset_side"), along((200, 100)), HIGHLIGHT,
               "offset asking for the side")
        escape()

        # dimrad, dimdia: the circle picked, the text not yet placed.
        circle_points = [(CIRCLE[0], CIRCLE[1] + RADIUS), (CIRCLE[0] - RADIUS, CIRCLE[1]),
                         (CIRCLE[0], CIRCLE[1] - RADIUS)]
        for name in ("dimrad", "dimdia"):
            e2e.command(name, wait=1.0)
            e2e.click(view, CIRCLE[0] + RADIUS, CIRCLE[1], wait=0.8)
            marked(e2e.named_shot("needed", name + "_placing"), circle_points, HIGHLIGHT,
                   name + " placing its text")
            escape()

        # dimang: the first line alone, then both.
        e2e.command("dimang", wait=1.0)
        e2e.click(view, *BOTTOM, wait=0.8)
        shot = e2e.named_shot("needed", "dimang_second")
        marked(shot, along(BOTTOM), HIGHLIGHT, "dimang asking for the second line")
        check(drawn(shot, (200, 100)) == plain,
              "dimang: the line not picked keeps its own colour: %r" % drawn(shot, (200, 100)))
        e2e.click(view, *LEFT, wait=0.8)
        marked(e2e.named_shot("needed", "dimang_placing"), along(BOTTOM) + along(LEFT), HIGHLIGHT,
               "dimang placing its text")
        escape()

        # round: both sides stay marked at the second pick.
        e2e.command("round", wait=1.0)
        e2e.click(view, *BOTTOM, wait=0.8)
        marked(e2e.named_shot("needed", "round_first"), along(BOTTOM), TEMPORARY,
               "round asking for the second side")
        e2e.click(view, *LEFT, wait=0.8)
        marked(e2e.named_shot("needed", "round_second"), along(BOTTOM) + along(LEFT), TEMPORARY,
               "round asking for the radius")
        escape()

        for name, side in (("trim", TOP), ("extend", RIGHT)):
            e2e.command(name, wait=1.0)
            e2e.click(view, *side, wait=0.6)
            marked(e2e.named_shot("needed", name + "_edge"), along(side), TEMPORARY, name + " edge")
            escape()

        e2e.ran_cleanly(run)
    return e2e.report("picks stay marked while their command needs them")


if __name__ == "__main__":
    sys.exit(main())
