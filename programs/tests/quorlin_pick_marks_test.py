#!/usr/bin/env python3
"""What a command marks in quorlin.exe comes off again when it ends, as a
user sees it: after "offset", "dimrad", "dimdia" and "dimang" ended with Esc
the picked line, circle and rectangle are drawn in their own colour, also
after "redraw", and so is the copy that "insert" placed of a block.  While
"trim", "extend" and "round" wait for their next input, the picked side of
a rectangle is marked at once, all of it in one colour (the same in the
three commands), and the rest of the rectangle is not.  Read from
screenshots of the drawing area, which are kept.

    quorlin_pick_marks_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
CIRCLE, RADIUS = (60, 200), 20
RECT = (150, 180, 250, 240)
# Points on each side of the rectangle, away from its corners.
BOTTOM, TOP, LEFT, RIGHT = (200, 180), (200, 240), (150, 210), (250, 210)


def escape(times=3):
    for _ in range(times):
        e2e.keys("Escape")
        time.sleep(0.4)


def offset_line(view):
    e2e.command("offset", wait=1.0)
    for _ in range(3):   # copies, distance, OK
        e2e.keys("Return")
        time.sleep(0.3)
    time.sleep(0.5)
    e2e.click(view, 200, 100, wait=0.6)
    e2e.click(view, 200, 130, wait=0.6)


def dimension_circle(name):
    def run(view):
        e2e.command(name, wait=1.0)
        e2e.click(view, CIRCLE[0] + RADIUS, CIRCLE[1], wait=0.8)
    return run


def dimension_angle(view):
    e2e.command("dimang", wait=1.0)
    e2e.click(view, *BOTTOM, wait=0.8)
    e2e.click(view, *LEFT, wait=0.8)


def named_in_dialog(command, name):
    """The command started and the file name typed into its file dialog."""
    e2e.command(command, wait=1.0)
    check(e2e.wait_windows("Files", 1), "%s: the file dialog opens" % command)
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(1.0)


def insert_block(view):
    """The first line saved as a block with its base at its left end, and a
    copy inserted 60 below it.  The file goes to the blocks folder of the
    installation, which outlasts the run: it is removed before and after."""
    block = os.path.join(e2e.IMAGE, "lib", "blocks", "pickmarks.bkb")
    if os.path.exists(block):
        os.remove(block)
    named_in_dialog("saveblock", os.path.basename(block))
    e2e.typed_point(100, 100, wait=0.5)
    e2e.click(view, 200, 100, wait=0.5)
    e2e.keys("Return")
    check(e2e.wait_for(lambda: os.path.exists(block), 10), "saveblock wrote the block")
    time.sleep(0.5)
    named_in_dialog("insert", os.path.basename(block))
    e2e.typed_point(100, 40, wait=0.8)
    if os.path.exists(block):
        os.remove(block)


# Each case: what the command does before Esc, and points of what it picked
# or made that must then be in their own colour.
ENDED = [
    ("offset", offset_line, [(200, 100), (200, 105)]),
    ("dimrad", dimension_circle("dimrad"), [(CIRCLE[0] + RADIUS, CIRCLE[1]), (CIRCLE[0], CIRCLE[1] + RADIUS)]),
    ("dimdia", dimension_circle("dimdia"), [(CIRCLE[0] + RADIUS, CIRCLE[1]), (CIRCLE[0], CIRCLE[1] + RADIUS)]),
    ("dimang", dimension_angle, [BOTTOM, LEFT, TOP, RIGHT]),
    ("insert", insert_block, [(200, 40), (200, 100)]),
]

# Each case: the command and the side of the rectangle it is given first.
MARKED = [("trim", TOP), ("extend", RIGHT), ("round", BOTTOM)]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("marks") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("marks")
        first = e2e.Shot(os.path.join(e2e.WORK, "marks_first_line.png"))
        plain = e2e.colours_near(first, *view.at(200, 100)) - e2e.colours_near(empty, *view.at(200, 100))
        check(plain, "the first line is drawn")

        def own_colour(shot, points, what):
            for p in points:
                got = e2e.colours_near(shot, *view.at(*p)) - e2e.colours_near(empty, *view.at(*p))
                check(got == plain, "%s: at %r drawn in its own colour %r: %r" % (what, p, plain, got))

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

        for name, steps, points in ENDED:
            steps(view)
            escape()
            own_colour(e2e.named_shot("marks", name + "_ended"), points, name + " ended with Esc")

        marks = {}
        for name, side in MARKED:
            e2e.command(name, wait=1.0)
            e2e.click(view, *side, wait=0.2)
            e2e.park_pointer()
            shot = e2e.named_shot("marks", name + "_picked", park=False)
            # The side's pixels off the middle, the middle being where the
            # pointer was.
            along = [(side[0], side[1] + dy) if side[0] in (RECT[0], RECT[2]) else (side[0] + dx, side[1])
                     for dx, dy in ((-30, -15), (30, 15))]
            seen = set()
            for p in along:
                seen |= e2e.colours_near(shot, *view.at(*p)) - e2e.colours_near(empty, *view.at(*p))
            check(len(seen) == 1 and seen != plain,
                  "%s: the picked side is marked in one colour: %r" % (name, seen))
            marks[name] = seen
            others = [p for p in (BOTTOM, TOP, LEFT, RIGHT) if p != side]
            own_colour(shot, others, "%s: the sides not picked" % name)
            escape()
            own_colour(e2e.named_shot("marks", name + "_ended"), [side], name + " ended with Esc")
        check(len({frozenset(m) for m in marks.values()}) == 1,
              "the three commands mark a pick in the same colour: %r" % marks)

        e2e.command("redraw", wait=1.0)
        redrawn = e2e.named_shot("marks", "redrawn")
        for name, _, points in ENDED:
            own_colour(redrawn, points, name + ", after redraw")
        e2e.ran_cleanly(run)
    return e2e.report("what the commands mark comes off when they end")


if __name__ == "__main__":
    sys.exit(main())
