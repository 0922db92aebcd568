#!/usr/bin/env python3
"""The transform commands of quorlin.exe end to end, played from macro files
as a user's session would be: a first macro draws the source lines, then one
macro a command runs copy (54), copyrot (56), copyscale (58), array (64),
mirror (61), move (55), rotate (57), scale (59) and moverot (60) on its own
part of the drawing.  After each command the drawing area must have
changed; "undo" must bring back exactly the area before it (one undo step)
and "redo" the area after it.  A second run draws the lines the commands are
expected to have made with the line command alone, and its drawing area
must equal the first run's.  Screenshots are kept in the test directory.

    transform_e2e_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin 6.2-0.3 NONAME"
check = e2e.check


def pt(x, y):
    return "CoordR;+;%g;%g" % (x, y)


def pick(x, y):
    return "SegR;+;_;%g;%g" % (x, y)


def lines(*segs):
    """The line command for each segment: two points, Enter stores it."""
    m = []
    for x0, y0, x1, y1 in segs:
        m += ["CmdN;+;0", pt(x0, y0), pt(x1, y1), "RET;CoordP", "ESC;CoordP"]
    return m


def select(x, y):
    return [pick(x, y), "RET;SegR"]


# Each case: name, source lines, the command's records, the lines it must
# leave (source lines it replaces are listed in "gone").  No two lines touch:
# an undo takes the removed lines' pixels off the screen without drawing
# what they covered again.
CASES = [
    ("copy", [(10, 10, 10, 30)],
     ["CmdN;+;54", pt(50, 50), pt(60, 50), "Int;+;1;3"] + select(10, 20) + ["ESC;SegR"],
     [(20, 10, 20, 30), (30, 10, 30, 30), (40, 10, 40, 30)], []),
    ("copyrot", [(85, 20, 95, 20)],
     ["CmdN;+;56", pt(80, 20), "Double;+;1;90", "Int;+;1;3"] + select(90, 20) + ["ESC;SegR"],
     [(80, 25, 80, 35), (75, 20, 65, 20), (80, 15, 80, 5)], []),
    ("copyscale", [(113, 10, 115, 10)],
     ["CmdN;+;58", pt(110, 10), "Double;+;1;2", "Int;+;1;2"] + select(114, 10) + ["ESC;SegR"],
     [(116, 10, 120, 10), (122, 10, 130, 10)], []),
    ("array", [(150, 10, 155, 10)],
     ["CmdN;+;64", pt(150, 30), pt(160, 30), pt(150, 45), "Int;+;2;2;1"] + select(152, 10) + ["ESC;SegR"],
     [(160, 10, 165, 10), (170, 10, 175, 10), (150, 25, 155, 25), (160, 25, 165, 25), (170, 25, 175, 25)], []),
    ("mirror", [(20, 60, 20, 90), (25, 70, 35, 80)],
     ["CmdN;+;61", "Seg1R;+;_;20;85", "Int;+;1;1", "Double;+;1;-1"] + select(30, 75) + ["ESC;SegR"],
     [(15, 70, 5, 80)], []),
    ("move", [(60, 70, 70, 70)],
     ["CmdN;+;55", "Y-N;+;1"] + select(65, 70) + [pt(60, 60), pt(60, 80), "RET;CoordP", "ESC;CoordP"],
     [(60, 90, 70, 90)], [(60, 70, 70, 70)]),
    ("rotate", [(110, 70, 120, 70)],
     ["CmdN;+;57", "Y-N;+;1"] + select(115, 70) + [pt(100, 70), pt(110, 70), pt(100, 80), "RET;CoordP",
                                                    "ESC;CoordP"],
     [(100, 80, 100, 90)], [(110, 70, 120, 70)]),
    ("scale", [(140, 72, 145, 72)],
     ["CmdN;+;59", "Y-N;+;0"] + select(142, 72) + [pt(135, 70), pt(140, 70), pt(145, 70), "RET;CoordP",
                                                    "ESC;CoordP"],
     [(145, 74, 155, 74)], []),
    ("moverot", [(20, 110, 30, 110)],
     ["CmdN;+;60", "Y-N;+;1"] + select(25, 110) + [pt(20, 110), pt(30, 110), pt(40, 120), pt(40, 130),
                                                    "RET;CoordP", "ESC;CoordP"],
     [(40, 120, 40, 130)], [(20, 110, 30, 110)]),
]


def write_macro(d, name, records):
    with open(os.path.join(d, name + ".mcr"), "wb") as f:
        f.write(("\r\n".join(records) + "\r\n\r\n\r\n").encode("ascii"))
    return "Z:" + os.path.join(d, name).replace("/", "\\")


def area(geometry):
    w, h, x, y = geometry
    return (int(w * 0.80), int(h * 0.75), x + int(w * 0.03), y + int(h * 0.09))


def shot(geometry, name):
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(0.6)
    path = os.path.join(WORK, name + ".png")
    w, h, x, y = area(geometry)
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                   env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def settled(geometry, name, until=lambda path: True, seconds=40):
    """A shot of the drawing area once it stands still and until holds for
    it (the macro or command has finished drawing); the last one when the
    time runs out."""
    deadline = time.time() + seconds
    path = shot(geometry, name)
    while time.time() < deadline:
        now = shot(geometry, name + "_next")
        if e2e.pixels_differing(path, now) == 0 and until(now):
            os.remove(now)
            return path
        os.replace(now, path)
    return path


def typed(text, wait=1.0):
    e2e.type_text(text)
    e2e.keys("Return")
    time.sleep(wait)


def at_command_line(d):
    # The empty start-up drawing comes from the default drawing: a sheet of
    # 450 x 300, so that every line of the cases lies inside the compared
    # part of the drawing area.
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(IMAGE, "lib", "cfg", "defdr.con"), "rb") as f:
        defaults = f.read().replace(b"430 307", b"450 300")
    with open(os.path.join(d, "cfg", "defdr.con"), "wb") as f:
        f.write(defaults)
    prog = e2e.start(EXE, d)
    geometry = e2e.wait_window(prog, TITLE)
    if not geometry:
        check(False, "main window up: %s%s" % (e2e.error_log(d), e2e.ended(prog)))
        e2e.stop(prog)
        return None, None
    # The start-up notices (a fresh start may ask for the directories first).
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    e2e.keys("BackSpace")
    time.sleep(0.3)
    return prog, geometry


def play(path, wait=3.0):
    typed("!" + path, wait)


def commands_run(d):
    prog, g = at_command_line(d)
    if not prog:
        return None, None
    try:
        src = []
        for case in CASES:
            src += lines(*case[1])
        play(write_macro(d, "src", src), 6)
        before = settled(g, "t_source")
        for name, _, records, _, _ in CASES:
            play(write_macro(d, "c_" + name, records))
            after = settled(g, "t_" + name, lambda p: e2e.pixels_differing(before, p) > 0)
            check(e2e.pixels_differing(before, after) > 0, "%s changed the drawing" % name)
            typed("undo")
            undone = settled(g, "t_%s_undone" % name, lambda p: e2e.pixels_differing(before, p) == 0)
            n = e2e.pixels_differing(before, undone)
            check(n == 0, "%s: one undo brings back the drawing before it (%d pixels differ)" % (name, n))
            typed("redo")
            redone = settled(g, "t_%s_redone" % name, lambda p: e2e.pixels_differing(after, p) == 0)
            n = e2e.pixels_differing(after, redone)
            check(n == 0, "%s: redo brings back its result (%d pixels differ)" % (name, n))
            before = redone
        check("not built" not in e2e.error_log(d), "no command said it is not built: %s" % e2e.error_log(d))
        check(prog.poll() is None, "the program runs on")
        return g, before
    finally:
        e2e.stop(prog)


def expected_run(d, geometry):
    prog, g = at_command_line(d)
    if not prog:
        return None
    try:
        check(g[:2] == geometry[:2], "the same window size in both runs: %s %s" % (g, geometry))
        want = []
        for _, source, _, made, gone in CASES:
            want += lines(*[s for s in source if s not in gone])
            want += lines(*made)
        play(write_macro(d, "want", want), 8)
        return settled(g, "t_expected")
    finally:
        e2e.stop(prog)


def main():
    if not os.path.exists(EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(IMAGE)
    geometry, result = commands_run(e2e.fresh(WORK, "commands"))
    if not geometry:
        return e2e.report("")
    wanted = expected_run(e2e.fresh(WORK, "expected"), geometry)
    if wanted:
        n = e2e.pixels_differing(result, wanted)
        check(n == 0, "the commands drew what the line command draws for their expected lines: %d pixels differ" % n)
    return e2e.report("the transform commands played from macros made the expected drawing, one undo step each")


if __name__ == "__main__":
    sys.exit(main())
