#!/usr/bin/env python3
"""The README's run command end to end: `sh tools/run.sh` with this tree's
build, from a working directory and a Wine environment it has never used
(as after a clean clone): the installation it lays out and registers starts
on the test's display with the directory check of a first start in front
of the main window (screenshot kept); Enter makes the backup directory it
asks for, and the main window is alone; quit by typing, the script ends
with the program's exit code 0 and the program wrote no error log.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
BUILD = os.environ["QUORLIN_BINARY_DIR"]
check = e2e.check


def main():
    # What the script makes on its first use: its working directory and its
    # Wine environment.
    for sub in ("work", "run-wine"):
        shutil.rmtree(os.path.join(BUILD, sub), ignore_errors=True)
    env = dict(os.environ, QUORLIN_BUILD_DIR=BUILD, DISPLAY=e2e.display())
    env.pop("QUORLIN_KEEP_WINE", None)
    out_path = os.path.join(e2e.WORK, "run_script.log")
    with open(out_path, "wb") as out:
        prog = subprocess.Popen(["sh", os.path.join(SOURCE, "tools", "run.sh")], env=env, stdout=out,
                                stderr=subprocess.STDOUT, start_new_session=True)
        try:
            up = e2e.wait_window(prog, "Quorlin", 240)
            check(up is not None, "run.sh: the main window comes up")
            if up:
                asked = e2e.wait_shown(e2e.message(2885), 30)
                time.sleep(1)
                e2e.park_pointer()
                e2e.Shot(os.path.join(e2e.WORK, "run_script_first_start.png"))
                check(asked, "run.sh: the first start's directory check is shown: %r" % e2e.window_titles())
                check(e2e.directory_check_answered(5), "run.sh: Enter answers the directory check")
                time.sleep(2)
                n = e2e.windows_titled("Quorlin")
                check(n == 1, "run.sh: %d windows open after the check, the main window alone wanted" % n)
                # Its Wine environment leaves the window to a window manager
                # (the display has none): the keyboard goes to it by a click
                # on the prompt area.
                w, h, x, y = up
                e2e.click_at(x + w // 3, y + h - 30, wait=0.5)
                rc = e2e.quit_by_typing(prog, 120)
                check(rc == 0, "run.sh: exit code %r after quit" % rc)
        finally:
            e2e.stop(prog)
    log = e2e.error_log(os.path.join(BUILD, "work"))
    check(not log, "run.sh: the program's error log %r" % log)
    check(os.path.isdir(os.path.join(BUILD, "work", "backup")), "run.sh: the backup directory made on the answer")
    return e2e.report("the run command starts the program, whose first start asks for its directories")


if __name__ == "__main__":
    sys.exit(main())
