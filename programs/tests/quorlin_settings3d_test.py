#!/usr/bin/env python3
"""The settings of the 3D view kept over a restart of quorlin.exe, on the
test's own display: in a fresh folder the rotation steps ("step3d") and
the axonometric angles ("axono") are typed into their dialogs and
confirmed; each dialog opened again shows the new values, which the
shipped ones do not; the program is quit and "system.con" read back holds the values in its lines;
the program started again in the same folder shows each dialog exactly as
before the restart.  Screenshots kept.

    quorlin_settings3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# Command, the Tabs from OK (the dialog's focus) to its first field, the
# values typed into its fields, the value line of "system.con" that keeps
# them (written after the last of them).
SETTINGS = [
    ("step3d", 3, ["2.5", "7", "45"], "2.5;7;45"),
    ("axono", 3, ["15", "-40", "5"], "1;200;-80;15;-40;5"),
]


def typed_into(tabs, values):
    """The fields of the open dialog filled: Tab to the first, each value
    typed over the old one, Enter passes to the next field, after the last
    Tab passes to OK and Enter presses it.  Whether the dialog closed."""
    e2e.keys(*["Tab"] * tabs)
    time.sleep(0.3)
    for i, v in enumerate(values):
        e2e.keys("End", *["BackSpace"] * 10)
        e2e.type_text(v)
        e2e.keys("Return" if i + 1 < len(values) else "Tab")
        time.sleep(0.3)
    e2e.keys("Return")
    return e2e.wait_windows("Quorlin", 1)


def dialog_shot(cmd, stage):
    """The command's dialog opened, shot and left with Esc: the shot and
    the dialog's box (x0, y0, x1, y1), or (None, None)."""
    e2e.command(cmd, wait=0.5)
    if not e2e.wait_windows("Quorlin", 2):
        check(False, "%s: its dialog opens (%s)" % (cmd, stage))
        return None, None
    time.sleep(0.8)
    w, h, x, y = e2e.smallest_window("Quorlin")
    e2e.park_pointer()
    s = e2e.Shot(os.path.join(WORK, "settings3d_%s_%s.png" % (cmd, stage)))
    e2e.keys("Escape")
    check(e2e.wait_windows("Quorlin", 1), "%s: Esc closes its dialog (%s)" % (cmd, stage))
    time.sleep(0.5)
    return s, (x, y, x + w, y + h)


def first_run(d):
    shown = {}
    with e2e.running("settings3d") as run:
        if not run:
            return shown
        e2e.command("view3d", wait=1.5)
        for cmd, tabs, values, _ in SETTINGS:
            shipped, box = dialog_shot(cmd, "shipped")
            e2e.command(cmd, wait=0.5)
            check(e2e.wait_windows("Quorlin", 2), "%s: its dialog opens" % cmd)
            time.sleep(0.8)
            check(typed_into(tabs, values), "%s: the dialog takes %s and closes" % (cmd, ", ".join(values)))
            time.sleep(0.8)
            stored, box2 = dialog_shot(cmd, "stored")
            if shipped and stored and box == box2:
                check(e2e.differs(shipped, stored, box) > 10, "%s: the dialog shows the new values" % cmd)
            shown[cmd] = (stored, box2)
        check(run.prog.poll() is None, "the program runs on")
        check(e2e.quit_by_typing(run.prog) is not None, "quit ends the program")
    return shown


def system_lines(d):
    path = os.path.join(d, "cfg", "system.con")
    if not os.path.exists(path):
        return []
    return open(path, "rb").read().decode("latin-1").split("\r\n")


def restart(shown):
    with e2e.running("settings3d", prepared=True) as run:
        if not run:
            return
        e2e.command("view3d", wait=1.5)
        for cmd, _, _, _ in SETTINGS:
            again, box = dialog_shot(cmd, "restarted")
            stored, box0 = shown.get(cmd, (None, None))
            if again and stored:
                check(box == box0, "%s: the dialog opens where it did: %r %r" % (cmd, box, box0))
                if box == box0:
                    n = e2e.differs(stored, again, box)
                    check(n == 0, "%s: after the restart the dialog shows the stored values (%d pixels differ)" % (cmd, n))
        check(run.prog.poll() is None, "the program runs on after the restart")
        e2e.quit_by_typing(run.prog)


def main():
    e2e.register_install(e2e.IMAGE)
    d = os.path.join(WORK, "settings3d")
    shown = first_run(d)
    lines = system_lines(d)
    check(lines, "system.con is written in the folder's configuration")
    for cmd, _, _, line in SETTINGS:
        if line:
            check(line in lines, "%s: system.con holds the line %s" % (cmd, line))
    restart(shown)
    return e2e.report("all 3D settings checks passed")


if __name__ == "__main__":
    sys.exit(main())
