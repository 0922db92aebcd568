#!/usr/bin/env python3
"""Backups and crash recovery in quorlin.exe end to end, with backups every
2 edit steps: the program opens A.dwb (5 lines) from its command line and a
played macro inserts B.dwb (2 lines) three times; the first backup copy
"1.dwb" appears in the backup directory and "backup.con" lists A.dwb with
the flag 1.  The process is killed, A.dwb replaced by a copy of B.dwb and
the program started again: the recovery question is answered yes, the
drawing comes back from its copy under the name A.dwb, marked modified, and
saved (command 328) it decodes to A's 5 lines and the 6 inserted ones.  A
normal quit then leaves no copy and no index.  The files are read back by
the independent decoder of the drawing files.

    quorlin_backup_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing, line_entities  # noqa: E402

WORK, IMAGE, EXE = e2e.WORK, e2e.IMAGE, e2e.program()

check = e2e.check


def inserted(lines, base):
    """The number of whole copies of B beside A's lines; -1 when they are not
    A plus copies of B."""
    rest = list(lines)
    for l in base:
        if l not in rest:
            return -1
        rest.remove(l)
    k = len(rest) // len(B_LINES)
    return k if sorted(rest) == sorted(B_LINES * k) else -1


A_LINES = [(0, 10 * i, 100, 10 * i) for i in range(5)]
B_LINES = [(0, 0, 10, 10), (10, 0, 0, 10)]
A = [tuple(float(v) for v in l) for l in A_LINES]
B_LINES = [tuple(float(v) for v in l) for l in B_LINES]

e2e.register_install(IMAGE)
d = e2e.fresh(WORK, "backup")
os.makedirs(os.path.join(d, "backup"))
e2e.backups_every(d, 2)
a, b = os.path.join(d, "A.dwb"), os.path.join(d, "B.dwb")
drawing(a, A_LINES)
drawing(b, B_LINES)
copy1 = os.path.join(d, "backup", "1.dwb")
index = os.path.join(d, "backup", "backup.con")

prog = e2e.start(EXE, d, "A.dwb")
try:
    check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts: %s" % e2e.error_log(d))
    e2e.escape_notices()
    check(e2e.wait_for(lambda: e2e.title_has('0.3 a"'), 30), "A.dwb is opened: %r" % e2e.titles())
    inserts = []
    for _ in range(3):
        inserts += ["CmdN;+;121", "File;+;" + e2e.win_path(d, "B.dwb"), "CoordR;+;0;0", "Panel;+;0;1;1;;"]
    e2e.play(d, "insert.mcr", inserts)
    check(e2e.wait_for(lambda: os.path.exists(copy1), 60), "the first backup copy 1.dwb is written: %s" % e2e.error_log(d))
    check(e2e.wait_for(lambda: os.path.exists(index), 10), "backup.con is written")
    if os.path.exists(index):
        records = e2e.backup_records(index)
        check(len(records) == 1 and records[0][0].lower().endswith("a.dwb") and records[0][1].endswith("1.dwb")
              and records[0][2:] == ["1", "1"], "backup.con lists A.dwb with its copy and flag 1: %r" % records)
    saved_copy = []
    if os.path.exists(copy1):
        # The copy was written on the first pass after more than 2 steps:
        # A and the insertions made up to then.
        time.sleep(1)
        saved_copy = line_entities(copy1)
        check(inserted(saved_copy, A) >= 1, "the copy holds A and insertions of B: %r" % saved_copy)
finally:
    e2e.stop(prog)   # the crash: killed, nothing ends normally

check(os.path.exists(copy1) and os.path.exists(index), "the copy and the index outlive the killed program")
shutil.copyfile(b, a)

prog = e2e.start(EXE, d)
try:
    check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts again")
    # The start-up notices wait for a key, then the recovery question
    # does: Enter closes each notice and takes the question's default, yes.
    # Enter is pressed until the recovered drawing's title shows.
    recovered = False
    for _ in range(30):
        if e2e.title_has(" a*"):
            recovered = True
            break
        e2e.keys("Return")
        e2e.wait_for(lambda: e2e.title_has(" a*"), 2)
    check(recovered, "the drawing comes back as A.dwb, marked modified: %r %s" % (e2e.titles(), e2e.error_log(d)))
    before = os.path.getmtime(a)
    check(e2e.saved_by_command(d, lambda: os.path.getmtime(a) != before), "command 328 saves A.dwb")
    time.sleep(1)
    got = line_entities(a)
    check(got == saved_copy and inserted(got, A) >= 1,
          "A.dwb holds A's 5 lines and the inserted ones of the copy: %r" % got)
    check(e2e.quit_by_typing(prog) is not None, "a normal quit ends the program")
    check(not os.path.exists(index), "no backup.con after a normal quit")
    check(not [n for n in os.listdir(os.path.join(d, "backup")) if n.endswith(".dwb")],
          "no backup copy after a normal quit: %r" % os.listdir(os.path.join(d, "backup")))
finally:
    e2e.stop(prog)
sys.exit(e2e.report("backup: copies written, recovered after a kill and removed by a normal quit"))
