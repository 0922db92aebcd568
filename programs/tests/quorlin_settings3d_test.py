#!/usr/bin/env python3
"""The settings of the 3D view kept over a restart of quorlin.exe, on the
test's own display: in a fresh folder the rotation steps ("step3d") and
the axonometric angles ("axono") are typed into their dialogs, and the
dialogs of the tool offsets ("dlgoffset"), the move settings
("solmoveset"), the mesh precision ("precision"), OpenGL ("glset") and the
display ("disp3d") are answered by played macros (their boxes and choices
set, their fields typed); each dialog opened again shows the new values,
which the shipped ones do not; the program is quit and "system.con" read
back differs from the shipped one in the lines of these values alone; the
program started again in the same folder shows each dialog exactly as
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
# values typed into its fields.
TYPED = [
    ("step3d", 3, ["2.5", "7", "45"]),
    ("axono", 3, ["15", "-40", "5"]),
]

# Command, its number and the played answers of its dialog (items by their number among
# the answerable ones: "n=v" sets box or choice n to v, "OK n" presses OK,
# item n, with the fields "n:text" typed), and whether a message box follows.
PLAYED = [
    ("dlgoffset", 385, ["OK 4", "2:123", "3:-45"], False),
    ("solmoveset", 302, ["1=1", "2=0", "3=1", "OK 6", "4:77", "5:-33"], False),
    ("precision", 286, ["2=1", "3=0", "OK 9", "7:11", "8:22"], False),
    ("glset", 367, ["9=1", "OK 10"], True),
    ("disp3d", 317, ["3=1", "6=1", "8=1", "OK 9"], False),
]

# The value lines of "system.con" (comments and empty lines left out) that
# the settings above change, by their place, with what they hold after all
# of them; every other value line stays as shipped.
CHANGED_LINES = {
    13: "64;0;0.66;1;0",         # 64 segments, display mode 1
    15: "1;1",                   # edge kind 1, small arcs not refined
    16: "10;77;-33;1;0",         # move panel, offset A, shown, not dragged
    19: "1;0;0;0",               # colour by the root
    22: "0;1;0;1;1",             # no pixmap copy of the OpenGL view
    24: "1;123;-45;15;-40;5",    # tool windows beside, offset B, the angles
    25: "11;22",                 # offset C
    26: "1",                     # new solids placed like the last one moved
    30: "2.5;7;45",              # rotation steps
}

# Value lines the program sets from the screen it runs on: the aspect ratio.
MEASURED_LINES = {0}


def macro_records(answers):
    """The macro lines of a dialog's answers (see PLAYED)."""
    records, fields = [], []
    for a in answers:
        if a.startswith("OK "):
            records.append(None)
        elif "=" in a:
            n, v = a.split("=")
            records.append("Panel;+;0;%s;%s;" % (n, v))
        else:
            fields.append(">Text;%s;%s" % tuple(a.split(":", 1)))
    ok = next(a for a in answers if a.startswith("OK "))[3:]
    return [r if r else "Panel;+;%d;%s;1;" % (len(fields), ok) for r in records] + fields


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


def set_by_typing(d, cmd, tabs, values):
    e2e.command(cmd, wait=0.5)
    check(e2e.wait_windows("Quorlin", 2), "%s: its dialog opens" % cmd)
    time.sleep(0.8)
    check(typed_into(tabs, values), "%s: the dialog takes %s and closes" % (cmd, ", ".join(values)))


def set_by_macro(d, cmd, number, answers, message):
    """The command and its dialog's answers played; a message box that
    follows OK is closed by Enter."""
    e2e.play(d, cmd + ".mcr", ["CmdN;+;%d" % number] + macro_records(answers))
    if message:
        shown = e2e.wait_windows("Quorlin", 2)
        check(shown, "%s: a message follows OK" % cmd)
        time.sleep(0.5)
        e2e.keys("Return")
    check(e2e.wait_windows("Quorlin", 1), "%s: the played answers close the dialog: %r" % (cmd, e2e.titles()))


def first_run(d):
    shown = {}
    with e2e.running("settings3d") as run:
        if not run:
            return shown
        e2e.command("view3d", wait=1.5)
        ways = [(cmd, set_by_typing, (tabs, values)) for cmd, tabs, values in TYPED]
        ways += [(cmd, set_by_macro, (number, answers, message)) for cmd, number, answers, message in PLAYED]
        for cmd, way, args in ways:
            shipped, box = dialog_shot(cmd, "shipped")
            way(run.dir, cmd, *args)
            time.sleep(0.8)
            stored, box2 = dialog_shot(cmd, "stored")
            if shipped and stored and box == box2:
                check(e2e.differs(shipped, stored, box) > 10, "%s: the dialog shows the new values" % cmd)
            shown[cmd] = (stored, box2)
        check(run.prog.poll() is None, "the program runs on")
        check(e2e.quit_by_typing(run.prog) is not None, "quit ends the program")
    return shown


def value_lines(path):
    """The value lines of a ".con" file: no comments, no empty lines."""
    if not os.path.exists(path):
        return []
    lines = open(path, "rb").read().decode("latin-1").split("\r\n")
    return [line for line in lines if line and not line.startswith("#")]


def restart(shown):
    with e2e.running("settings3d", prepared=True) as run:
        if not run:
            return
        e2e.command("view3d", wait=1.5)
        for cmd in [t[0] for t in TYPED] + [p[0] for p in PLAYED]:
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
    lines = value_lines(os.path.join(d, "cfg", "system.con"))
    shipped = value_lines(os.path.join(e2e.IMAGE, "lib", "cfg", "system.con"))
    check(lines, "system.con is written in the folder's configuration")
    check(len(lines) == len(shipped), "system.con keeps the shipped lines: %d, %d" % (len(lines), len(shipped)))
    for i, (now, was) in enumerate(zip(lines, shipped)):
        if i in MEASURED_LINES:
            continue
        want = CHANGED_LINES.get(i, was)
        check(now == want, "system.con value line %d: %s (shipped %s, want %s)" % (i, now, was, want))
    restart(shown)
    return e2e.report("all 3D settings checks passed")


if __name__ == "__main__":
    sys.exit(main())
