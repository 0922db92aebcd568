#!/usr/bin/env python3
"""Two open drawings in quorlin.exe, typed by a user on the test's own
display: a millimetre drawing with a line 220 long, and a second drawing
opened beside it ("217") in inches.  The line is moved
("move", command 55) from the millimetre drawing into the inch drawing: the
base point typed, the drawing switch key (Shift+F9, given to "drawings" in
the user's function keys) pressed while the target is
read, the units notice answered and the target typed.  Both drawings are
exported as DXF and read back with ezdxf: the inch drawing holds the line
220/25.4 long at the target, the millimetre drawing keeps its own line, and
each carries its own text height (the inch drawing's 1/25.4 of the other's),
switched back and forth.  Screenshots kept.

    quorlin_slots_test.py
"""
import os
import sys
import time

import ezdxf

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
# The "Inches" choice and OK of the new drawing's dialog, from its corner.
INCHES, NEW_OK = (153, 99), (244, 565)
SWITCH = "shift+F9"


shot = e2e.shots("slots")


def exported(d, name):
    """The current drawing exported as name.dxf by a played macro: its lines
    (start and end points) and its text height, or (None, None)."""
    path = os.path.join(d, name + ".dxf")
    e2e.play(d, name + ".mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dxf")])
    if not e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60):
        check(False, "%s: the drawing is exported: %s" % (name, e2e.error_log(d)))
        return None, None
    time.sleep(1.5)
    doc = ezdxf.readfile(path)
    lines = [(tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]) for e in doc.modelspace().query("LINE")]
    return lines, doc.header.get("$TEXTSIZE")


def near(a, b, eps=1e-3):
    return all(abs(p - q) <= eps for p, q in zip(a, b))


current = e2e.current_drawing


def switch_key_file(d):
    """The user's function keys with Shift+F9 given to "drawings" (229, the
    drawing switch), as the key settings would write them."""
    e2e.user_function_key(d, "s9", "drawings")


def switched_to(name, seconds=30):
    """Shift+F9, the drawing switch: with two drawings open it takes the
    other."""
    e2e.keys(SWITCH)
    return e2e.wait_for(lambda: current(name), seconds)


def slots():
    switch_key_file(e2e.fresh(WORK, "slots"))
    with e2e.running("slots", prepared=True) as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        _, view = e2e.first_line_view("slots")
        # 217: a new drawing opened beside the first; its dialog of a new
        # drawing is given inches.
        def inches():
            g = e2e.smallest_window("Quorlin")
            if g:
                e2e.click_at(g[2] + INCHES[0], g[3] + INCHES[1], wait=0.4)
                shot("new_drawing")
                e2e.click_at(g[2] + NEW_OK[0], g[3] + NEW_OK[1], wait=0.4)
        e2e.second_drawing(d, "mm", "inch", inches)
        shot("inch")

        check(switched_to("mm"), "Shift+F9: back in the millimetre drawing: %r" % e2e.titles())
        time.sleep(1.0)
        shot("back")

        # 55: the line moved into the inch drawing.
        # Replace or copy: Return takes replace (across drawings it is a copy).
        e2e.command("move", wait=1.5)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.click(view, 200, 100, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(100, 100, wait=0.5)
        e2e.keys(SWITCH)
        check(e2e.wait_windows("Quorlin", 2), "move: Shift+F9 takes the inch drawing and the units notice shows")
        time.sleep(0.6)
        shot("notice")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "move: the notice is answered")
        check(e2e.wait_for(lambda: current("inch"), 30),
              "move: the inch drawing is current: %r" % e2e.titles())
        time.sleep(0.8)
        e2e.typed_point(200, 200, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.8)
        shot("moved")

        inch_lines, inch_text = exported(d, "target")
        check(inch_lines is not None and len(inch_lines) == 1, "the inch drawing holds one line: %r" % inch_lines)
        if inch_lines and len(inch_lines) == 1:
            a, b = sorted(inch_lines[0])
            check(near(a, (200, 200)) and near(b, (200 + 220 / 25.4, 200)),
                  "the moved line is 220/25.4 long at the target: %r" % (inch_lines[0],))

        check(switched_to("mm"), "Shift+F9: back in the millimetre drawing: %r" % e2e.titles())
        time.sleep(1.0)
        mm_lines, mm_text = exported(d, "source")
        check(mm_lines is not None and len(mm_lines) == 1, "the millimetre drawing keeps one line: %r" % mm_lines)
        if mm_lines and len(mm_lines) == 1:
            a, b = sorted(mm_lines[0])
            check(near(a, (100, 100)) and near(b, (320, 100)), "its line is where it was: %r" % (mm_lines[0],))

        # The export named the inch drawing after its file.
        check(switched_to("target"), "Shift+F9: the inch drawing again: %r" % e2e.titles())
        time.sleep(1.0)
        again_lines, again_text = exported(d, "target2")
        if mm_text is not None and inch_text is not None:
            check(mm_text > 0 and abs(inch_text - mm_text / 25.4) < 1e-3,
                  "the inch drawing's text height is the millimetre one's / 25.4: %r, %r" % (inch_text, mm_text))
            check(again_text is not None and abs(again_text - inch_text) < 1e-4,
                  "switched back, the inch drawing shows its own text height: %r" % again_text)
        check(again_lines is not None and len(again_lines) == 1, "the inch drawing still holds its line")

        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the drawing switches")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(slots, "all checks of the two open drawings passed"))
