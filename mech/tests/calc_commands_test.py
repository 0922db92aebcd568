#!/usr/bin/env python3
"""The calculation commands in quorlin.exe under Wine, typed on the command
line as a user types them: each opens its dialog (after the notice that an
inch drawing works in millimetres, while the drawing is one), the torsion
check computes from values typed into it, and Esc leaves every dialog with
the program waiting on its command line again; a picture of each dialog is
kept in the test's directory.  The results themselves are read back in the
dialog tests of mech_tests.

    calc_commands_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
MAIN_TITLE = "Quorlin 6.2-0.3 NONAME"
NOTICE_TITLE = "Quorlin"

# command name, dialog title
COMMANDS = [
    ("springten", "Helical spring: stresses"),
    ("springext", "Helical spring: lengths"),
    ("keyjoint", "Parallel key joint"),
    ("splinejnt", "Spline joint"),
    ("pinjoint", "Pin joint"),
    ("screwjoint", "Screw joint"),
    ("section", "Torsion of a cross-section"),
    ("bearing", "Bearing load rating"),
]

check = e2e.check


def main():
    e2e.register_install(IMAGE)
    with e2e.running("calc", MAIN_TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        for name, title in COMMANDS:
            e2e.type_text(name)
            e2e.keys("Return")
            shown = e2e.wait_shown(title, answer=NOTICE_TITLE)
            check(shown, "%s: its dialog \"%s\" is shown" % (name, title))
            if not shown:
                e2e.keys("Escape", "Escape")
                continue
            if name == "section":
                # M, W and the allowed stress, each confirmed with Enter, the
                # focus then on Calculate.
                for value in ("100", "1000", "100"):
                    e2e.type_text(value)
                    e2e.keys("Return")
                e2e.keys("Return")
                time.sleep(1)
                check(e2e.shown(title), "section: the dialog stays open with its results")
            time.sleep(0.5)
            e2e.root_shot(os.path.join(WORK, "calc_%s.png" % name))
            e2e.keys("Escape")
            check(e2e.gone(title), "%s: Esc closes the dialog" % name)
            check(prog.poll() is None, "%s: the program runs on" % name)
        text = e2e.error_log(d)
        for name, _ in COMMANDS:
            check("%s: not built yet" % name not in text, "%s runs its own function: %r" % (name, text))
        rc = e2e.quit_by_typing(prog)
        check(rc == 0, "exit code %r after quit" % rc)
    return e2e.report("all calculation command checks passed")


if __name__ == "__main__":
    sys.exit(main())
