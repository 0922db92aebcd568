#!/usr/bin/env python3
"""The colour settings of quorlin.exe used with the mouse, as a user does:

- "colours": pen 1's red slider dragged to its left end and OK: the lines
  drawn in pen 1 show the new colour and "rgb.con" holds it on pen 1's line;
- the dialog's "Store palette" keeps the colours under a typed name; after
  default colours, "palette" applies the stored palette again;
- each of these commits is followed by another dialog of the same run
  (levels, colours, the question of "open"), and the program runs on;
- the next start draws in the colours rgb.con holds.

    quorlin_colours_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name):
    return e2e.Shot(os.path.join(WORK, "colours_%s.png" % name))


def count_colour(shot, colour, box):
    """Pixels of every second row and column of the box (x0, y0, x1, y1)
    that have the colour: "white" or "cyan" (red below 64, green and blue
    above 240)."""
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1, 2):
            r, g, b = shot.px(x, y)
            if g > 240 and b > 240 and (r > 240 if colour == WHITE else r < 64):
                n += 1
    return n


WHITE, CYAN = "white", "cyan"


def dialog_origin(title):
    g = e2e.smallest_window(title)
    return (g[2], g[3]) if g else None


def drag_red_to_zero(o):
    """Pen 1 is chosen when the dialog opens: its red slider dragged from 63
    to the left end of its track."""
    e2e.xdotool("mousemove", str(o[0] + 211), str(o[1] + 422))
    time.sleep(0.3)
    e2e.xdotool("mousedown", "1")
    for x in (170, 120, 80, 50, 46):
        e2e.xdotool("mousemove", str(o[0] + x), str(o[1] + 422))
        time.sleep(0.2)
    e2e.xdotool("mouseup", "1")
    time.sleep(0.8)


def settled(name):
    """A screenshot once the screen rebuilt for new colours has settled."""
    time.sleep(1.5)
    e2e.park_pointer()
    return shot(name)


def open_colours():
    e2e.command("colours", wait=0.3)
    opened = e2e.wait_windows("Colours", 1)
    check(opened, "colours: the dialog opens")
    time.sleep(1)
    return dialog_origin("Colours") if opened else None


def opens_and_closes(run, name, title, why):
    """The command typed opens its dialog (one window more whose title
    begins with the text), Esc closes it and the program runs on."""
    before = e2e.windows_titled(title)
    e2e.command(name, wait=0.3)
    check(e2e.wait_windows(title, before + 1, 20), "%s: %s opens its dialog: %r" % (why, name, e2e.titles()))
    time.sleep(0.5)
    shot(name)
    e2e.keys("Escape")
    check(e2e.wait_windows(title, before, 20), "%s: Esc closes the dialog of %s" % (why, name))
    check(run.prog.poll() is None, "%s: the program runs on after %s (exit code %r)" % (why, name, run.prog.poll()))


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "colours")
    cfg = os.path.join(d, "cfg")
    rgb = os.path.join(cfg, "rgb.con")
    # One run: each way of committing colours is followed by another dialog
    # of the same run.
    with e2e.running("colours", prepared=True) as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (10, 60, w * 4 // 5, h - 100)
        e2e.typed_line([(10, 10), (200, 10)])
        e2e.park_pointer()
        before = shot("line")
        check(count_colour(before, WHITE, area) > 50, "colours: the line is drawn in white")
        check(count_colour(before, CYAN, area) == 0, "colours: nothing cyan before")
        shipped = e2e.file_text(rgb)

        # Pen 1 changed in the dialog shows on the screen and in rgb.con.
        o = open_colours()
        if not o:
            return e2e.report("")
        shot("open")
        drag_red_to_zero(o)
        shot("dragged")
        e2e.click_at(o[0] + 293, o[1] + 602, wait=1)   # OK
        check(e2e.wait_windows("Colours", 0), "colours: OK closes the dialog")
        after = settled("committed")
        check(count_colour(after, CYAN, area) > 50, "colours: the line shows pen 1's new colour")
        check(count_colour(after, WHITE, area) == 0, "colours: no white line left")
        values = [l for l in e2e.file_text(rgb).split("\r\n") if l and not l.startswith("#")]
        pen1 = values[1].split(";") if len(values) == 38 else []
        check(len(pen1) == 3 and int(pen1[0]) < 16 and pen1[1:] == ["63", "63"],
              "colours: rgb.con holds pen 1 with little red: %r" % values[:3])
        cyan = e2e.file_text(rgb)
        opens_and_closes(run, "level", "Levels", "after OK in colours")

        # The colours stored as "cyan", then the default colours; the
        # dialog opened again after them.
        o = open_colours()
        if not o:
            return e2e.report("")
        e2e.click_at(o[0] + 78, o[1] + 602, wait=1)   # Store palette
        time.sleep(0.5)
        shot("store")
        e2e.type_text("cyan")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: "cyan" in e2e.file_text(os.path.join(cfg, "palette.con")), 10),
              "palette: palette.con holds the stored palette")
        e2e.click_at(o[0] + 390, o[1] + 602, wait=1)   # Default colours
        check(e2e.wait_windows("Colours", 0), "palette: default colours close the dialog")
        white = settled("default")
        check(count_colour(white, WHITE, area) > 50 and count_colour(white, CYAN, area) == 0,
              "palette: the line is white with the default colours")
        check(e2e.file_text(rgb) not in (cyan, ""), "palette: rgb.con holds the default colours")
        check(e2e.file_text(rgb) == shipped, "palette: the default colours are the shipped ones")
        opens_and_closes(run, "colours", "Colours", "after default colours")

        # "palette" applies the stored palette; a file dialog after it.
        e2e.command("palette", wait=0.3)
        check(e2e.wait_windows("Quorlin", 2), "palette: the choice of stored palettes opens")
        time.sleep(1)
        g = e2e.smallest_window("Quorlin")
        shot("choose")
        if not g:
            return e2e.report("")
        e2e.click_at(g[2] + 35, g[3] + 68, wait=1)   # the first stored palette
        check(e2e.wait_windows("Quorlin", 1), "palette: choosing one closes the list")
        applied = settled("applied")
        check(count_colour(applied, CYAN, area) > 50 and count_colour(applied, WHITE, area) == 0,
              "palette: the stored palette's pen 1 shows on the line")
        check(e2e.file_text(rgb) == cyan, "palette: rgb.con holds the stored palette again")
        # "open" first asks whether the changed drawing is saved.
        opens_and_closes(run, "open", "Question", "after palette")
        e2e.type_text("quit")
        e2e.keys("Return")
        time.sleep(1)

    # The next start reads the colours rgb.con holds.
    with e2e.running("colours", prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.typed_line([(10, 10), (200, 10)])
        e2e.park_pointer()
        check(count_colour(shot("cyan_again"), CYAN, area) > 50, "palette: the next start draws pen 1 in cyan")
    return e2e.report("colour settings shown, stored and applied")


if __name__ == "__main__":
    sys.exit(main())
