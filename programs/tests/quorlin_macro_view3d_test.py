#!/usr/bin/env python3
"""A macro being recorded in quorlin.exe meets the 3D view, on the test's
own display: "macro" starts a recording, a line is drawn, then "view3d" is
typed: the notice that macros are recorded in the 2D view only opens, Enter
closes it, the 3D view comes and the recording has ended: the macro file is
closed with the line in it and ends at the 3D view; a second Esc asks no
question about ending a recording.  Screenshots kept.

    quorlin_macro_view3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("macro_view3d")


def macro_view3d():
    with e2e.running("macro_view3d") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        path = os.path.join(d, "rec.mcr")
        e2e.command("macro")
        e2e.type_text(e2e.typed_path(os.path.join(d, "rec.mcr")))
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("space")   # the notice that the recording runs
        time.sleep(0.5)
        e2e.command("line")
        e2e.typed_point(100, 100)
        e2e.typed_point(200, 150)
        e2e.keys("Return", "Escape")
        time.sleep(0.5)
        e2e.command("view3d", wait=1.0)
        check(e2e.wait_windows("Quorlin", 2), "view3d while recording: a notice opens")
        time.sleep(0.5)
        shot("notice")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "Enter closes the notice")
        time.sleep(1.5)
        shot("3d")
        check(e2e.wait_for(lambda: os.path.exists(path), 10), "the macro file is written")
        text = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else ""
        check("CmdN;+;" in text, "the recording holds the line command: %r" % text[-200:])
        last = [line for line in text.split("\r\n") if line][-1] if text.strip() else ""
        check(last.startswith("CmdN;+;260"),
              "the recording ends at the 3D view: %r" % last)
        check(text.endswith("\r\n\r\n\r\n"), "the recording has ended: the file is closed: %r" % text[-20:])
        e2e.keys("Escape")
        time.sleep(0.8)
        check(e2e.windows_titled("Quorlin") == 1, "Esc asks nothing about a recording")
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(macro_view3d, "all macro and 3D view checks passed"))
