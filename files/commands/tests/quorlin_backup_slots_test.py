#!/usr/bin/env python3
"""Crash recovery of two open drawings in quorlin.exe end to end, with
backups every 2 edit steps: the program opens A.dwb (5 lines) from its
command line and a played macro inserts B.dwb (2 lines) three times; C.dwb
(3 lines) is opened beside it (command 217) and gets the same insertions.
"backup.con" lists both drawings, each with the flag that its copy holds
changes its file lacks: opening the second drawing does not count as
saving the first.  The process is killed and started again: the recovery
question answered yes brings both back from their copies, marked modified,
and each saved (command 328) decodes to its own lines and the inserted
ones.  The files are read back by the independent decoder of the drawing
files.

    quorlin_backup_slots_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing, line_entities  # noqa: E402

WORK, IMAGE, EXE = e2e.WORK, e2e.IMAGE, e2e.program()
check = e2e.check

LINES = {
    "a": [(0, 10 * i, 100, 10 * i) for i in range(5)],
    "c": [(0, 10 * i, 50, 10 * i) for i in range(3)],
}
B_LINES = [(0, 0, 10, 10), (10, 0, 0, 10)]


def as_floats(lines):
    return [tuple(float(v) for v in line) for line in lines]


def copies_of_b(lines, own):
    """How many whole copies of B lie beside the drawing's own lines; -1
    when the lines are not its own plus copies of B."""
    rest = list(lines)
    for line in as_floats(own):
        if line not in rest:
            return -1
        rest.remove(line)
    k = len(rest) // len(B_LINES)
    return k if sorted(rest) == sorted(as_floats(B_LINES) * k) else -1


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "backup_slots")
    os.makedirs(os.path.join(d, "backup"))
    e2e.backups_every(d, 2)
    for name, lines in LINES.items():
        drawing(os.path.join(d, name.upper() + ".dwb"), lines)
    drawing(os.path.join(d, "B.dwb"), B_LINES)
    index = os.path.join(d, "backup", "backup.con")
    inserts = []
    for _ in range(3):
        inserts += ["CmdN;+;121", "File;+;" + e2e.win_path(d, "B.dwb"), "CoordR;+;0;0", "Panel;+;0;1;1;;"]

    prog = e2e.start(EXE, d, "A.dwb")
    try:
        check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts: %s" % e2e.error_log(d))
        e2e.escape_notices()
        check(e2e.wait_for(lambda: e2e.title_has('0.3 a"'), 30), "A.dwb is opened: %r" % e2e.titles())
        e2e.play(d, "insert_a.mcr", inserts)
        copy_a = os.path.join(d, "backup", "1.dwb")
        check(e2e.wait_for(lambda: os.path.exists(copy_a), 60), "A's backup copy is written: %s" % e2e.error_log(d))
        time.sleep(3.0)
        e2e.play(d, "open_c.mcr", ["CmdN;+;217", "File;+;" + e2e.win_path(d, "C.dwb")])
        check(e2e.wait_for(lambda: e2e.title_has('0.3 c"'), 30), "C.dwb is opened beside it: %r" % e2e.titles())
        e2e.play(d, "insert_c.mcr", inserts)
        copy_c = os.path.join(d, "backup", "2.dwb")
        check(e2e.wait_for(lambda: os.path.exists(copy_c), 60), "C's backup copy is written: %s" % e2e.error_log(d))
        time.sleep(3.0)
        records = e2e.backup_records(index) if os.path.exists(index) else []
        flags = {r[0].replace("\\", "/").split("/")[-1].lower(): r[2] for r in records}
        check(flags == {"a.dwb": "1", "c.dwb": "1"},
              "backup.con lists both drawings, each copy newer than its file: %r" % records)
    finally:
        e2e.stop(prog)   # the crash: killed, nothing ends normally

    prog = e2e.start(EXE, d)
    try:
        check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts again")
        # Enter closes each start-up notice and takes the recovery
        # question's default, yes, until C, current at the crash, shows
        # again: the recovery opens A first, then C beside it.
        # Enter goes only to a box that is shown, so that none is left over
        # for the command line.
        recovered = False
        deadline = time.time() + 90
        while time.time() < deadline:
            boxes = [t for t in e2e.window_titles() if t and not t.startswith("Quorlin 6.2") and t != "Default IME"]
            if boxes:
                e2e.keys("Return")
                time.sleep(1.0)
            elif e2e.title_has(" c*"):
                recovered = True
                break
            else:
                time.sleep(0.3)
        check(recovered, "C comes back from its copy, marked modified: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.0)
        for turn, name in enumerate("ca"):
            check(e2e.wait_for(lambda: e2e.title_has(" %s*" % name), 10),
                  "%s comes back from its copy, marked modified: %r" % (name.upper(), e2e.titles()))
            if not e2e.title_has(" %s*" % name):
                break
            path = os.path.join(d, name.upper() + ".dwb")
            before = os.path.getmtime(path)
            saved = False
            for _ in range(3):
                e2e.play(d, "save_%s.mcr" % name, ["CmdN;+;328"])
                # The drawing switched to is asked about as another file
                # (the name last opened is the other drawing's), No the
                # default of a file the save would replace: Yes.
                if e2e.wait_shown("Question", 3):
                    e2e.keys("shift+Tab", "Return")
                if e2e.wait_for(lambda: os.path.getmtime(path) != before, 20):
                    saved = True
                    break
                e2e.keys("Escape")
            check(saved, "command 328 saves %s.dwb" % name.upper())
            time.sleep(1.0)
            got = line_entities(path)
            check(copies_of_b(got, LINES[name]) >= 1,
                  "%s.dwb holds its own lines and the inserted ones: %r" % (name.upper(), got))
            if turn == 0:
                e2e.command("drawings", wait=2.0)
        e2e.quit_by_typing(prog)
    finally:
        e2e.stop(prog)
    return e2e.report("backup: two open drawings recovered from their copies after a kill")


if __name__ == "__main__":
    sys.exit(main())
