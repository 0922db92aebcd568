#!/usr/bin/env python3
"""Saving the current drawing as a user does it on quorlin.exe: the drawing
is named once (Save as, played from a macro) and then, after each new line
typed, saved again under its name by Ctrl+S, by File > Save clicked in the
menu bar and by the command "save" typed.  Each time the file is rewritten
with one line more (read back by the independent decoder of the drawing
files), no question or file dialog comes, and nothing asks for another
name.  Screenshots are kept.

    quorlin_save_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check


def lines_in(path):
    """How many lines the drawing file holds; None when it does not read."""
    try:
        return sum(1 for line in dwg_decode.decode(path) if line.startswith("entity 2 "))
    except Exception as err:  # noqa: BLE001
        print("%s: %s" % (path, err))
        return None


def file_save(run):
    """File > Save with the pointer: the menu bar's first title, then the
    menu's second item."""
    w, h, x, y = run.geometry
    e2e.click_at(x + 30, y + 40, wait=0.8)
    e2e.Shot(os.path.join(WORK, "save_file_menu.png"))
    e2e.click_at(x + 40, y + 40 + 2 * 24, wait=0.5)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("save") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        path = os.path.join(d, "s.dwb")
        e2e.play(d, "name.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "s.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(path), 20), "Save as names the drawing s.dwb")
        ways = [("ctrl+s", lambda: e2e.keys("ctrl+s")),
                ("File > Save", lambda: file_save(run)),
                ("the command save", lambda: e2e.command("save"))]
        for n, (what, save) in enumerate(ways, 1):
            before = os.stat(path).st_mtime_ns if os.path.exists(path) else 0
            e2e.typed_line([(100, 100 + 20 * n), (300, 100 + 20 * n)])
            time.sleep(1.1)                      # a rewrite shows in the file's time
            save()
            saved = e2e.wait_for(lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before, 10)
            e2e.park_pointer()
            e2e.Shot(os.path.join(WORK, "save_%d.png" % n))
            check(saved, "%s rewrites s.dwb" % what)
            got = lines_in(path) if saved else None
            check(got == n, "%s: s.dwb holds %d line(s): %r" % (what, n, got))
            check(any('"Quorlin 6.2-0.3 s"' in t for t in e2e.titles()),
                  "%s: the title names s, without the changed mark: %r" % (what, e2e.titles()))
            # Nothing waits for an answer: Enter at the command line shows
            # the prompt again, an Esc would be left for a box.
            e2e.keys("Escape")
            time.sleep(0.3)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    return e2e.report("Ctrl+S, File > Save and save each saved the drawing under its name")


if __name__ == "__main__":
    sys.exit(main())
