#!/usr/bin/env python3
"""A crafted backup index at the start of quorlin.exe: "backup.con" in the
backup directory names, as backup copies, a file of another folder by its
full name and one by a "..\\" path, and two files of the backup directory
that are no copies of the program ("1.keep", "2024.report.txt"); its one
real copy "3.dwb" belongs to a drawing named in the other folder
(victim.dwb).  Declining the recovery (Esc) deletes only the real copy and
the index.  Accepting it (Enter, after the index is written again) brings
the drawing back from its copy named in the working directory (the
drawing directory), so that saving it (command 328) writes victim.dwb
there; the other folder's victim.dwb, its files named as copies and the
backup directory's other files are untouched by the answer, the save and
the normal quit.  The drawings are read back by the independent decoder.

    quorlin_backup_index_test.py
"""
import hashlib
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

QUESTION = e2e.message(3542)
COPY_LINES = [(0, 0, 50, 0), (0, 0, 0, 50), (0, 50, 50, 50)]
VICTIM_LINES = [(0, 0, 10, 10)]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def listed(index):
    """The backup lines of the index (the program writes a new one for the
    drawing it starts with)."""
    if not os.path.exists(index):
        return []
    with open(index, "rb") as f:
        rows = [r for r in f.read().decode("latin-1").split("\r\n") if r.strip() and not r.startswith("#")]
    return [rows[i + 1] for i in range(0, len(rows) - 3, 4) if "NONAME" not in rows[i].upper()]


def question_answered(prog, d, key):
    """The recovery question comes and the key answers it."""
    came = e2e.wait_shown(QUESTION, 60)
    check(came, "the recovery question comes: %r %s" % (e2e.window_titles(), e2e.error_log(d)))
    if not came:
        return False
    time.sleep(0.5)
    e2e.keys(key)
    gone = e2e.gone(QUESTION, 20)
    check(gone, "%s answers the question" % key)
    return gone


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "backup_index")
    outside = e2e.fresh(WORK, "backup_index_outside")
    backup = os.path.join(d, "backup")
    os.makedirs(backup)
    e2e.backups_every(d, 2)
    victim = os.path.join(outside, "victim.dwb")
    drawing(victim, VICTIM_LINES)
    kept = {victim: None}
    for name in ("1.dwb", "2.dwb"):
        drawing(os.path.join(outside, name), VICTIM_LINES)
        kept[os.path.join(outside, name)] = None
    for name in ("1.keep", "2024.report.txt"):
        with open(os.path.join(backup, name), "wb") as f:
            f.write(b"the user's own file\r\n")
        kept[os.path.join(backup, name)] = None
    for path in kept:
        kept[path] = digest(path)
    copy = os.path.join(backup, "3.dwb")
    index = os.path.join(backup, "backup.con")

    def crafted():
        drawing(copy, COPY_LINES)
        e2e.write_crlf(index, [
            "# crafted", "",
            e2e.win_path(d, "a.dwb"), e2e.win_path(outside, "1.dwb"), "1", "0", "",
            e2e.win_path(d, "b.dwb"), "..\\backup_index_outside\\2.dwb", "1", "0", "",
            e2e.win_path(d, "c.dwb"), "backup\\1.keep", "1", "0", "",
            e2e.win_path(d, "e.dwb"), "backup\\2024.report.txt", "1", "0", "",
            e2e.win_path(outside, "victim.dwb"), "backup\\3.dwb", "1", "1", "",
        ])

    def untouched(when):
        for path, was in kept.items():
            check(os.path.exists(path) and digest(path) == was, "%s: %s is untouched" % (when, path))

    # Declined: only the program's own copy and the index go.
    crafted()
    prog = e2e.start(EXE, d)
    try:
        check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts: %s" % e2e.error_log(d))
        if question_answered(prog, d, "Escape"):
            check(e2e.wait_for(lambda: not os.path.exists(copy), 10), "declined: the copy 3.dwb is deleted")
            check(not listed(index), "declined: the crafted index is deleted: %r" % listed(index))
            untouched("declined")
        check(e2e.quit_by_typing(prog) is not None, "a normal quit ends the program")
    finally:
        e2e.stop(prog)
    untouched("declined and quit")
    log = e2e.error_log(d)
    for line in ("1.keep", "2024.report.txt", "2.dwb"):
        check(line in log, "the skipped index line %s is logged: %r" % (line, log))

    # Accepted: the drawing comes back from its copy, named in the drawing
    # directory.
    crafted()
    prog = e2e.start(EXE, d)
    try:
        check(e2e.wait_window(prog, "Quorlin") is not None, "the program starts again")
        if question_answered(prog, d, "Return"):
            check(e2e.wait_for(lambda: e2e.current_drawing("victim"), 30),
                  "the drawing comes back named victim: %r %s" % (e2e.titles(), e2e.error_log(d)))
            here = os.path.join(d, "victim.dwb")
            saved = e2e.saved_by_command(d, lambda: os.path.exists(here))
            check(saved, "command 328 saves the recovered drawing in the drawing directory")
            if saved:
                time.sleep(1)
                got = sorted(line_entities(here))
                check(got == sorted(tuple(float(v) for v in l) for l in COPY_LINES),
                      "the saved drawing holds the copy's lines: %r" % got)
            untouched("accepted and saved")
        check(e2e.quit_by_typing(prog) is not None, "a normal quit ends the program")
        check(not os.path.exists(index) and not os.path.exists(copy), "the quit removes the index and the copy")
    finally:
        e2e.stop(prog)
    untouched("accepted and quit")
    return e2e.report("a crafted backup index deletes and names only the program's own copies")


if __name__ == "__main__":
    sys.exit(main())
