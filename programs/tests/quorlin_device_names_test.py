#!/usr/bin/env python3
"""Names of Windows devices given to quorlin.exe as file names, as a user
types them: they are refused with the file-name message and the program
goes on answering, where opening such a name as a file would wait for ever.

- "aux.dwb" named on the command line: the message of a refused name, and
  "quit" ends the run;
- "open" and "con" typed into the file dialog: refused, the file dialog
  comes back;
- "!nul" (a macro named like the null device) and "insert" of "prn"
  (a block): refused, and "quit" ends the run.

    quorlin_device_names_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
check = e2e.check


def answers(run, what):
    """The program is alive and takes a typed command: "quit" ends it."""
    check(run.prog.poll() is None, "%s: the program runs on" % what)
    rc = e2e.quit_by_typing(run.prog, seconds=40)
    check(rc == 0, "%s: quit ends the program (exit code %r)" % (what, rc))


def on_command_line():
    with e2e.running("device_argument", args=("aux.dwb",)) as run:
        if not run:
            return
        time.sleep(1.0)
        answers(run, "aux.dwb on the command line")


def refused_in_dialog(command, name):
    """command, then name typed into its file dialog; whatever it shows
    then is left with Esc."""
    e2e.command(command, wait=0.3)
    opened = e2e.wait_windows("Files", 1, seconds=5)
    if not opened:
        # A notice first (a missing block directory): OK.
        e2e.keys("Return")
        opened = e2e.wait_windows("Files", 1)
    check(opened, "%s: the file dialog opens" % command)
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(2.0)
    for _ in range(4):
        e2e.keys("Escape")
        time.sleep(0.4)
    check(e2e.wait_windows("Files", 0, seconds=10), "%s %s: the file dialog is gone" % (command, name))


def typed_names():
    with e2e.running("device_typed") as run:
        if not run:
            return
        refused_in_dialog("open", "con")
        refused_in_dialog("insert", "prn")
        e2e.command("!nul", wait=2.0)
        for _ in range(2):
            e2e.keys("Escape")
            time.sleep(0.4)
        answers(run, "con, prn and nul typed")


def main():
    e2e.register_install(IMAGE)
    only = os.environ.get("QUORLIN_DEVICE_ONLY")
    for part in (on_command_line, typed_names):
        if not only or only in part.__name__:
            part()
    return e2e.report("names of devices are refused as file names")


if __name__ == "__main__":
    sys.exit(main())
