#!/usr/bin/env python3
"""A macro played step by step ("!$name") that opens a drawing waits for a
key when the drawing is read: the save as that follows comes only after
Enter.  Played as a user plays it on quorlin.exe; the saved file read back
by the independent decoder.

    quorlin_macro_step_open_test.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
DECODER = os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests", "dwg_decode.py")


def saved_as(d, name):
    """The drawing shown saved as d/name by a macro played at once."""
    path = os.path.join(d, name)
    e2e.play(d, "save_%s.mcr" % name[0], ["CmdN;+;118", "File;+;" + e2e.win_path(d, name)])
    check(e2e.wait_for(lambda: os.path.exists(path), 30), "%s is saved: %s" % (name, e2e.error_log(d)))
    e2e.written(path)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("macro_step_open") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        e2e.typed_line([(100, 100), (300, 100)])
        saved_as(d, "a.dwb")
        saved_as(d, "c.dwb")
        check(e2e.wait_for(lambda: e2e.current_drawing("c"), 10), "c is shown: %r" % e2e.titles())

        step = os.path.join(d, "step.mcr")
        e2e.write_crlf(step, ["CmdN;+;119", "File;+;" + e2e.win_path(d, "a.dwb"),
                              "CmdN;+;118", "File;+;" + e2e.win_path(d, "b.dwb"), "", ""])
        e2e.type_text("!$" + e2e.typed_path(step))
        e2e.keys("Return")
        b = os.path.join(d, "b.dwb")
        # The pause comes at the end of the read, before the open names the
        # drawing: nothing follows until a key.
        check(not e2e.wait_for(lambda: os.path.exists(b) or e2e.current_drawing("b"), 4),
              "after the read the macro waits for a key: %r" % e2e.titles())
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(b), 30), "Enter goes on: b.dwb is saved: %s" % e2e.error_log(d))
        check(e2e.wait_for(lambda: e2e.current_drawing("b"), 10), "b is shown: %r" % e2e.titles())
        e2e.written(b)
        decoded = subprocess.run([sys.executable, DECODER, b], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, timeout=60)
        lines = [l for l in decoded.stdout.splitlines() if l.startswith("entity 2 ")]
        check(decoded.returncode == 0 and len(lines) == 1, "b.dwb holds the line: %s" % decoded.stdout[-400:])
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    return e2e.report("a macro played step by step waits after it opened a drawing")


if __name__ == "__main__":
    sys.exit(main())
