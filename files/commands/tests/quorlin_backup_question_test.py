#!/usr/bin/env python3
"""The recovery question of quorlin.exe is answered only by its own buttons
and keys: "backup.con" lists a.dwb (5 lines) with its newer copy "1.dwb"
(7 lines).  While the question is open, File > Save is clicked in the menu
bar: the question is shown again and the copy and the index stay.  Enter
then answers yes, and the drawing comes back from its copy, marked
modified; saved (command 328) it holds the copy's 7 lines, read back by the
independent decoder of the drawing files.

    quorlin_backup_question_test.py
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

QUESTION = e2e.message(3542)
A_LINES = [(0, 10 * i, 100, 10 * i) for i in range(5)]
COPY_LINES = A_LINES + [(0, 0, 10, 10), (10, 0, 0, 10)]


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "backup_question")
    backup = os.path.join(d, "backup")
    os.makedirs(backup)
    e2e.backups_every(d, 2)
    a = os.path.join(d, "a.dwb")
    drawing(a, A_LINES)
    copy = os.path.join(backup, "1.dwb")
    drawing(copy, COPY_LINES)
    index = os.path.join(backup, "backup.con")
    e2e.write_crlf(index, ["# index", "", e2e.win_path(d, "a.dwb"), "backup\\1.dwb", "1", "1", ""])

    prog = e2e.start(EXE, d)
    try:
        geometry = e2e.wait_window(prog, "Quorlin")
        check(geometry is not None, "the program starts: %s" % e2e.error_log(d))
        came = e2e.wait_shown(QUESTION, 60)
        check(came, "the recovery question comes: %r %s" % (e2e.window_titles(), e2e.error_log(d)))
        if geometry and came:
            time.sleep(0.5)
            _, _, x, y = geometry
            e2e.click_at(x + 30, y + 40, wait=0.8)             # File
            e2e.Shot(os.path.join(WORK, "backup_question_menu.png"))
            e2e.click_at(x + 40, y + 40 + 2 * 24, wait=1.0)    # Save
            e2e.Shot(os.path.join(WORK, "backup_question_after.png"))
            check(os.path.exists(copy) and os.path.exists(index),
                  "the menu choice deletes neither the copy nor the index")
            check(e2e.wait_shown(QUESTION, 10), "the question is shown again: %r" % e2e.window_titles())
            e2e.keys("Return")
            check(e2e.gone(QUESTION, 20), "Enter answers the question")
            check(e2e.wait_for(lambda: e2e.current_drawing("a"), 30) and any("a*" in t for t in e2e.titles()),
                  "the drawing comes back from its copy, marked modified: %r %s" % (e2e.titles(), e2e.error_log(d)))
            before = os.path.getmtime(a)
            saved = e2e.saved_by_command(d, lambda: os.path.getmtime(a) != before)
            check(saved, "command 328 saves a.dwb")
            if saved:
                time.sleep(1)
                got = sorted(line_entities(a))
                check(got == sorted(tuple(float(v) for v in l) for l in COPY_LINES),
                      "a.dwb holds the copy's 7 lines: %r" % got)
        check(e2e.quit_by_typing(prog) is not None, "a normal quit ends the program")
    finally:
        e2e.stop(prog)
    return e2e.report("a menu choice does not answer the recovery question")


if __name__ == "__main__":
    sys.exit(main())
