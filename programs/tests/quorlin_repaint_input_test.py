#!/usr/bin/env python3
"""Repaints of the drawing area while an input of quorlin.exe waits: the
rubber band of "line" crosses a line of the drawing, and the part of the
area around the crossing is exposed (as when a window of another program is
taken away from over it).  When the pointer then moves on, the line of the
drawing is whole where the rubber band crossed it.

Then, while a macro is recorded, "line" chosen from the Draw menu with
the pointer resting on that line (the pick preview highlights it): Esc, the
second in a row, asks whether to end the recording, and the picture the
question saves of the area under it is taken without the highlight, which
is off the line while the question is open and after it.

Then "dynzoom": the centre is chosen with a press of the left button, and
the pointer goes down 120 pixels before the button comes up: the press
that answered the centre drags nothing, the view stays.  A drag begun after
the release zooms in.

Last, with the grid shown, "dynpan" drags the view 150 pixels to the right
(its pictures are drawn without the grid) and, while it follows the
pointer, part of the area is exposed: the pan paints its own picture again,
so no grid dots come back there.  Shots are kept as repaint_*.png.

    quorlin_repaint_input_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def row_gaps(shot, row, x0, x1, colour):
    """The columns of x0..x1 where the row has not the line's colour."""
    return [x for x in range(x0, x1) if shot.px(x, row) != colour]


def line_length(empty, shot):
    """The length in pixels of the longest horizontal run that differs from
    the empty drawing: the first line."""
    row, x0, x1 = e2e.longest_run(empty, shot)
    return x1 - x0 + 1


def drag_down(x, y, distance=120):
    """The left button pressed at (x, y), the pointer moved down by the
    distance in steps, the button released."""
    e2e.xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    e2e.xdotool("mousedown", "1")
    time.sleep(0.5)
    for step in range(1, 13):
        e2e.xdotool("mousemove", str(x), str(y + step * distance // 12))
        time.sleep(0.05)
    time.sleep(0.3)
    e2e.xdotool("mouseup", "1")
    time.sleep(0.8)


def zoom_centre_press(empty, view):
    """dynzoom with its centre answered by a press that goes on as a drag."""
    e2e.command("dynzoom", wait=0.8)
    centre = view.at(210, 100)
    drag_down(*centre)
    e2e.park_pointer()
    held = e2e.Shot(os.path.join(e2e.WORK, "repaint_zoom_held.png"))
    # A batched redraw leaves out the line's end pixel; a zoom would change
    # the length by far more.
    check(abs(line_length(empty, held) - view_length(view)) <= 1,
          "the press that answered the centre zooms nothing: the line is %d pixels, was %d"
          % (line_length(empty, held), view_length(view)))
    drag_down(*centre)
    e2e.park_pointer()
    zoomed = e2e.Shot(os.path.join(e2e.WORK, "repaint_zoom_dragged.png"))
    check(line_length(empty, zoomed) > view_length(view) + 20,
          "a drag after the release zooms in: the line is %d pixels, was %d"
          % (line_length(empty, zoomed), view_length(view)))
    e2e.keys("Return")
    time.sleep(0.5)


def view_length(view):
    return round(220 * view.s) + 1


def pan_exposed():
    """dynpan exposed while it follows the pointer."""
    with e2e.running("repaint_pan", "NONAME", grid=True) as run:
        if not run:
            return
        ww, wh, wx, wy = run.geometry
        x, y = wx + ww // 3, wy + wh // 2
        box = (x - 150, y - 100, x + 150, y + 100)
        shown = e2e.Shot(os.path.join(e2e.WORK, "repaint_grid.png"))
        bg = e2e.background_near(shown, x, y, r=6)
        dots = sum(1 for yy in range(box[1], box[3]) for xx in range(box[0], box[2]) if shown.px(xx, yy) != bg)
        check(dots > 20, "the grid is shown: %d dots" % dots)
        e2e.command("dynpan", wait=0.8)
        e2e.xdotool("mousemove", str(x - 150), str(y))
        time.sleep(0.3)
        e2e.xdotool("mousedown", "1")
        for step in range(1, 11):
            e2e.xdotool("mousemove", str(x - 150 + 15 * step), str(y))
            time.sleep(0.08)
        e2e.xdotool("mouseup", "1")
        time.sleep(0.8)
        panned = e2e.Shot(os.path.join(e2e.WORK, "repaint_panned.png"))
        left = sum(1 for yy in range(box[1], box[3]) for xx in range(box[0], box[2]) if panned.px(xx, yy) != bg)
        e2e.expose(box[0], box[1], box[2] - box[0], box[3] - box[1])
        time.sleep(1.0)
        exposed = e2e.Shot(os.path.join(e2e.WORK, "repaint_pan_exposed.png"))
        back = sum(1 for yy in range(box[1], box[3]) for xx in range(box[0], box[2]) if exposed.px(xx, yy) != bg)
        check(back <= left, "the pan paints its picture again where it was exposed: %d dots, %d before the expose"
              % (back, left))
        e2e.keys("Return")
        time.sleep(0.5)


def highlighted(shot, view, colour, x0, x1):
    """The columns of the first line's row from drawing x0 to x1 that are
    not in the line's own colour, nor the background's."""
    row = view.y0
    bg = e2e.background_near(shot, view.at(x0, 130)[0], view.at(x0, 130)[1])
    return [x for x in range(view.at(x0, 100)[0], view.at(x1, 100)[0])
            if shot.px(x, row) not in (colour, bg)]


def marks_under_question(run, view, colour):
    """While a macro is recorded, "line" is chosen from the Draw menu and
    the pointer rests on the first line: the pick preview highlights it.
    Esc then makes the second Esc in a row, and the question whether to end
    the recording opens over the drawing area: the picture it saves takes
    the highlight off, so the line shows in its own colour while the
    question is open and after it."""
    e2e.command("macro", wait=0.8)
    e2e.type_text(e2e.typed_path(os.path.join(run.dir, "marks.mcr")))
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("space")            # the notice that the recording runs
    time.sleep(0.5)
    w, h, x, y = run.geometry
    e2e.click_at(x + 141, y + 40, wait=0.8)   # Draw
    e2e.click_at(x + 160, y + 72, wait=0.8)   # Line
    e2e.pointer_to(view, 300, 100)
    lit = e2e.Shot(os.path.join(e2e.WORK, "repaint_marks_lit.png"))
    check(len(highlighted(lit, view, colour, 110, 200)) > 20,
          "the pick preview highlights the line under the pointer: %d columns"
          % len(highlighted(lit, view, colour, 110, 200)))
    e2e.keys("Escape")
    asked = e2e.wait_shown(e2e.message(3542), 10)
    time.sleep(0.8)
    question = e2e.Shot(os.path.join(e2e.WORK, "repaint_marks_question.png"))
    check(asked, "the second Esc asks whether to end the recording: %r" % e2e.window_titles())
    left = highlighted(question, view, colour, 110, 200)
    check(not left, "the question's saved picture takes the highlight off: columns %r lit" % left[:10])
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.park_pointer()
    after = e2e.Shot(os.path.join(e2e.WORK, "repaint_marks_after.png"))
    left = highlighted(after, view, colour, 110, 300)
    check(not left, "the line is in its own colour after the question: columns %r lit" % left[:10])


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("repaint_input", "NONAME") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("repaint")
        first = e2e.Shot(os.path.join(e2e.WORK, "repaint_line.png"))
        row = view.y0
        colour = first.px(*view.at(210, 100))
        x0, x1 = view.at(140, 100)[0], view.at(180, 100)[0]
        check(not row_gaps(first, row, x0, x1, colour), "the first line is whole")
        # The rubber band from (160, 20) to the pointer above (160, 180)
        # crosses the line at (160, 100).
        e2e.command("line")
        e2e.typed_point(160, 20, wait=0.4)
        e2e.pointer_to(view, 160, 180)
        e2e.Shot(os.path.join(e2e.WORK, "repaint_rubber.png"))
        (ex0, ey0), (ex1, ey1) = view.at(150, 110), view.at(170, 90)
        e2e.expose(ex0, ey0, ex1 - ex0, ey1 - ey0)
        time.sleep(0.8)
        e2e.Shot(os.path.join(e2e.WORK, "repaint_exposed.png"))
        # The rubber band follows the pointer away from the crossing.
        e2e.pointer_to(view, 300, 180)
        after = e2e.Shot(os.path.join(e2e.WORK, "repaint_moved.png"))
        gaps = row_gaps(after, row, x0, x1, colour)
        check(not gaps, "the line is whole where the rubber band crossed it before the repaint: "
                        "columns %r of %d..%d differ" % (gaps, x0, x1))
        e2e.keys("Escape", "Escape")
        time.sleep(0.5)
        marks_under_question(run, view, colour)
        zoom_centre_press(empty, view)
    pan_exposed()
    return e2e.report("the rubber band comes off and goes back around a repaint; "
                      "a press that answered a point drags nothing")


if __name__ == "__main__":
    sys.exit(main())
