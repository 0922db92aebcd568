#!/usr/bin/env python3
"""A drawing file in no format of the program, opened on quorlin.exe while
the search path (WINEPATH) holds a program named like the old-format
converter that the installation lacks: the program is not started (it would
note its arguments in "cdr_args.txt" and rewrite the file as a drawing), the
file stays byte for byte as it was, and the open tells of a damaged file
in its box.

    quorlin_foreign_converter_test.py STAND_IN_CDR_EXE
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
STAND_IN = sys.argv[1]
check = e2e.check
BOX_TITLE = '"Quorlin":'
# What the stand-in turns into a drawing when it runs.
FOREIGN = b"OLD" + bytes(range(61))


def boxes():
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    return [line for line in out.splitlines() if BOX_TITLE in line and re.search(r"\d+x\d+", line)]


def content(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    stand_in_dir = os.path.dirname(os.path.abspath(STAND_IN))
    check(os.path.exists(STAND_IN), "the stand-in converter is built: %s" % STAND_IN)
    check(not os.path.exists(os.path.join(e2e.IMAGE, "bin", "cdr.exe")), "the installation has no converter")
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "foreign_converter")
    foreign = os.path.join(d, "foreign.dwb")
    with open(foreign, "wb") as f:
        f.write(FOREIGN)
    noted = [os.path.join(d, "cdr_args.txt"), os.path.join(stand_in_dir, "cdr_args.txt")]
    for path in noted:
        if os.path.exists(path):
            os.remove(path)
    os.environ["WINEPATH"] = "Z:" + stand_in_dir.replace("/", "\\")
    with e2e.running("foreign_converter", prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.play(d, "open_foreign.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "foreign.dwb")])
        told = e2e.wait_for(lambda: boxes(), 30)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "foreign_converter_box.png"))
        check(told, "the open tells of the file in a box: %r %s" % (e2e.titles(), e2e.error_log(d)))
        ran = [path for path in noted if os.path.exists(path)]
        check(not ran, "the program of that name on the search path is not started: %r" % ran)
        check(content(foreign) == FOREIGN, "the file stays as it was")
        for _ in range(3):
            e2e.keys("Escape")
            time.sleep(0.3)
        check(e2e.wait_for(lambda: not boxes(), 10), "the box is answered")
        check(not any("foreign" in t for t in e2e.titles()), "the file is not opened as a drawing: %r" % e2e.titles())
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    return e2e.report("a converter missing from the installation is not taken from the search path")


if __name__ == "__main__":
    sys.exit(main())
