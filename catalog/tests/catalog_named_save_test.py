#!/usr/bin/env python3
"""A drawing named by its description is saved under that name, typed as a
user types it: a line drawn in the new drawing, "catinf" asks the drawing's
name ("shaft", typed), its template dialog is left with Esc, and "save"
then writes shaft.dwb beside it without a file dialog (only an unnamed
drawing is asked for a name).  The file is read back here: a drawing file
holding the line.

    catalog_named_save_test.py
"""
import os
import struct
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def dialogs():
    return sum(1 for t in e2e.window_titles() if t in ("Quorlin", "Question", "List", "Files"))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("named_save") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        e2e.typed_line(((10, 10), (60, 10)))
        base = dialogs()
        e2e.command("catinf")
        check(e2e.wait_for(lambda: dialogs() > base, 10), "catinf asks for the drawing's name")
        time.sleep(1.0)
        e2e.type_text("shaft")
        e2e.keys("Return")
        # The template's file dialog comes next: left with Esc.
        check(e2e.wait_for(lambda: dialogs() > base, 10), "catinf asks for the template")
        time.sleep(1.0)
        e2e.keys("Escape")
        check(e2e.wait_for(lambda: dialogs() == base, 10), "the template dialog closes with Esc")
        time.sleep(0.5)
        check(e2e.current_drawing("shaft"), "the title names the drawing shaft: %r" % e2e.titles())
        saved = os.path.join(d, "shaft.dwb")
        e2e.command("save")
        written = e2e.wait_for(lambda: os.path.exists(saved), 15)
        asked = dialogs() > base
        check(written and not asked, "save writes shaft.dwb without asking for a name (written %s, a dialog %s)"
              % (written, asked))
        if asked:
            e2e.keys("Escape")
        time.sleep(1.0)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    if os.path.exists(saved):
        with open(saved, "rb") as f:
            data = f.read()
        check(struct.unpack_from("<i", data, 0)[0] == 100146, "shaft.dwb is a drawing file")
        lines = [l for l in dwg_decode.decode(saved) if l.startswith("entity 2 ")]
        check(len(lines) == 1, "shaft.dwb holds the line: %r" % lines)
    return e2e.report("a drawing named by catinf is saved under its name without a question")


if __name__ == "__main__":
    sys.exit(main())
