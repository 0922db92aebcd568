#!/usr/bin/env python3
"""Files that are no drawing, opened on quorlin.exe as a user opens them:
a file of random bytes and an empty file, each chosen with Open (played
from a macro), are told as damaged files, in the same box as a drawing
file that is cut short after its header words (the box of "The file %s is
damaged", as wide as the names are long), and not as old drawings that
could not be converted.  Started with the random file on its command line,
the program tells it so; after OK and Esc in the Open dialog that follows it
goes on with the default drawing NONAME, as a start without a drawing does:
a line drawn, the command save asks for a name and saves there.  A drawing
cut in the middle of its entities (the first half of a saved drawing),
opened over the drawing part1 that is open and saved, asks first whether
to read the part before the damage in place of the drawing shown: Enter
(No, the default) keeps part1 shown, its lines as they were and not marked
changed.  Screenshots of the boxes are kept.

    quorlin_open_damaged_test.py
"""
import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "commands", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import drawing_files  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check
BOX_TITLE = '"Quorlin":'

# Names of one length, so that the boxes of one message are equally wide.
FILES = {
    "rnd1.dwb": bytes(random.Random(91).randrange(256) for _ in range(300)),
    "emp1.dwb": b"",
    "bad1.dwb": (100146).to_bytes(4, "little") + bytes(10),   # a drawing cut short in its header
}


def box_widths():
    """The widths of the message boxes on the screen."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    widths = []
    for line in out.splitlines():
        if BOX_TITLE in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                widths.append(int(m.group(1)))
    return widths


def opened(d, name):
    """Opens the file with Open; the width of the box that tells of it (None
    when no box came), the box and the Open dialog that follows answered
    with Esc."""
    e2e.play(d, "open_%s.mcr" % name[:4], ["CmdN;+;119", "File;+;" + e2e.win_path(d, name)])
    e2e.wait_for(lambda: box_widths(), 15)
    time.sleep(0.5)
    e2e.park_pointer()
    e2e.Shot(os.path.join(WORK, "damaged_%s.png" % name[:4]))
    widths = box_widths()
    for _ in range(3):
        e2e.keys("Escape")
        time.sleep(0.5)
    return widths[0] if widths else None


def started_with_damaged():
    d = os.path.join(WORK, "damaged")
    with e2e.running("damaged", args=(e2e.win_path(d, "rnd1.dwb"),), escape=False, prepared=True) as run:
        if not run:
            return
        check(e2e.wait_for(lambda: box_widths(), 15), "the start tells of the damaged file")
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "damaged_start_box.png"))
        e2e.keys("Return")                 # OK: the Open dialog follows
        time.sleep(1.5)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "damaged_start_open.png"))
        e2e.keys("Escape")
        time.sleep(1.5)
        e2e.escape_notices()
        check(e2e.wait_for(lambda: any('"Quorlin 6.2-0.3 NONAME"' in t for t in e2e.titles()), 10),
              "after Esc the start goes on with NONAME: %r" % e2e.titles())
        e2e.typed_line([(100, 100), (300, 100)])
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "damaged_start_drawn.png"))
        check(any('"Quorlin 6.2-0.3 NONAME*"' in t for t in e2e.titles()),
              "the line marks NONAME changed: %r" % e2e.titles())
        saved = os.path.join(d, "n.dwb")
        e2e.play(d, "save_n.mcr", ["CmdN;+;328", "File;+;" + e2e.win_path(d, "n.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(saved), 15),
              "save asks NONAME's name at once and saves n.dwb: %r" % e2e.titles())
        check(e2e.wait_for(lambda: any('"Quorlin 6.2-0.3 n"' in t for t in e2e.titles()), 10),
              "the title names n: %r" % e2e.titles())
        e2e.quit_by_typing(run.prog)


PART1_LINES = [(0.0, 0.0, 100.0, 0.0), (0.0, 0.0, 0.0, 50.0)]


def damaged_over_open():
    """part1.dwb open and saved; Open of half1.dwb, the first half of a
    drawing of six lines: the question, Enter (No) keeps part1."""
    d = e2e.fresh(WORK, "damaged_over")
    drawing_files.drawing(os.path.join(d, "part1.dwb"), PART1_LINES)
    whole = os.path.join(d, "whole.dwb")
    drawing_files.drawing(whole, [(float(i), 10.0, float(i), 20.0) for i in range(6)])
    with open(whole, "rb") as f:
        data = f.read()
    entity = 18 + 4 + 32   # the head, the integers and the reals of a line
    with open(os.path.join(d, "half1.dwb"), "wb") as f:
        f.write(data[:len(data) - 18 - 3 * entity - entity // 2])
    os.remove(whole)
    with e2e.running("damaged_over", prepared=True) as run:
        if not run:
            return
        e2e.play(d, "open_part1.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "part1.dwb")])
        check(e2e.wait_for(lambda: e2e.current_drawing("part1"), 30), "part1 opens: %r" % e2e.titles())
        time.sleep(1.0)
        e2e.open_drawing("half1.dwb")
        question = e2e.message(3542)
        asked = e2e.wait_shown(question, 20)
        check(asked, "the damaged drawing asks before it replaces part1: %r" % e2e.window_titles())
        time.sleep(0.5)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "damaged_over_question.png"))
        e2e.keys("Return")
        check(e2e.gone(question), "Enter answers the question")
        if e2e.wait_shown("Files", 10):   # the Open dialog offered again
            e2e.keys("Escape")
            check(e2e.gone("Files"), "Esc leaves the Open dialog")
        time.sleep(1.0)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "damaged_over_kept.png"))
        check(any(re.search(r'"Quorlin [^"]*\bpart1(\.dwb)?"', t) for t in e2e.titles()),
              "No keeps part1 shown, not marked changed: %r" % e2e.titles())
        kept = os.path.join(d, "kept.dwb")
        e2e.play(d, "save_kept.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "kept.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(kept), 30), "kept.dwb is saved: %s" % e2e.error_log(d))
        e2e.written(kept, 5)
        if os.path.exists(kept):
            got = sorted(drawing_files.line_entities(kept))
            check(got == sorted(PART1_LINES), "the drawing holds part1's lines only: %r" % got)
        e2e.quit_by_typing(run.prog)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("damaged") as run:
        if not run:
            return e2e.report("")
        for name, data in FILES.items():
            with open(os.path.join(run.dir, name), "wb") as f:
                f.write(data)
        width = {name: opened(run.dir, name) for name in FILES}
        check(width["bad1.dwb"] is not None, "the drawing cut short is told: %r" % width)
        for name in ("rnd1.dwb", "emp1.dwb"):
            check(width[name] == width["bad1.dwb"],
                  "%s is told as a damaged file, in a box as wide as that of bad1.dwb: %r" % (name, width))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    started_with_damaged()
    damaged_over_open()
    return e2e.report("random and empty files are told as damaged files; a start with one goes on with NONAME")


if __name__ == "__main__":
    sys.exit(main())
