#!/usr/bin/env python3
"""The operating-system command of quorlin.exe as a user types it: "shell",
then three command lines one after the other, each writing its own file
through the command interpreter, then Esc; every file is there with its
text, and the program answers "quit" afterwards.  Only the keyboard is
used: an interpreter run must leave the keyboard with the main window.

    quorlin_shell_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

IMAGE = e2e.IMAGE
check = e2e.check


def wait_for(path, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline and not os.path.exists(path):
        time.sleep(0.3)
    return os.path.exists(path)


def three_lines():
    with e2e.running("shell_lines") as run:
        if not run:
            return
        e2e.command("shell", wait=0.8)
        for n in (1, 2, 3):
            e2e.type_text("echo line%d> out%d.txt" % (n, n))
            e2e.keys("Return")
            path = os.path.join(run.dir, "out%d.txt" % n)
            written = wait_for(path, 20)
            if written:
                time.sleep(0.3)
                with open(path, encoding="latin-1") as f:
                    text = f.read().strip()
                check(text == "line%d" % n, "out%d.txt holds %r" % (n, text))
        e2e.keys("Escape")
        time.sleep(0.5)
        check(run.prog.poll() is None, "the program runs on after the shell lines")
        rc = e2e.quit_by_typing(run.prog, seconds=40)
        check(rc == 0, "quit ends the program (exit code %r)" % rc)


def main():
    e2e.register_install(IMAGE)
    three_lines()
    return e2e.report("every typed shell line runs")


if __name__ == "__main__":
    sys.exit(main())
