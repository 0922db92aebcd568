#!/usr/bin/env python3
"""The development commands in quorlin.exe under Wine, typed as a user types
them: each command's dialog filled field by field (Enter moves on, Enter on
OK accepts), the base point clicked, every position number kept where it is
first shown (Enter), and then the pattern is on the screen and the station
listing in the program's directory.  A picture of each filled dialog and of
the patterns is kept in the test's directory; the stations and listings
themselves are compared in mech_tests.

    calc_develop_commands_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import calc_commands_test as calc  # noqa: E402

check = e2e.check

HEADER = "pozice      x         y      pozice      x         y"

# command, dialog title, field values (the listing file last), where the
# base point is clicked (fractions of the main window), position numbers,
# the listing's lines after the header, one line of it.
PIECES = [
    ("devrro", "Development: cut pipe", ["45", "0", "0", "100", "200", "12", "rro.txt"],
     (0.15, 0.85), 26, 13, "   4       78.54     50.00     17       78.54    200.00"),
    ("devrkk", "Development: cut cone frustum",
     ["0", "0", "0", "60", "50", "100", "12", "12", "rkk.txt"], (0.60, 0.80), 26, 13,
     "   1      115.47      0.00     14      173.21      0.00"),
    ("devrrr", "Development: branch on a pipe", ["90", "60", "100", "12", "rrr.txt"], (0.20, 0.30), 25, 13,
     "   3       31.42      7.70     16       15.23     25.98"),
    ("devrkr", "Development: branch on a cone", ["60", "120", "30", "100", "40", "12", "rkr.txt"],
     (0.55, 0.35), 25, 13, None),
    ("devrrh", "Rectangle-to-circle transition",
     ["100", "100", "50", "50", "100", "60", "8", "rrh.txt"], (0.75, 0.75), 9, 5, None),
]


def listing(d, name, seconds=10):
    """The listing's lines once the file is there (CR LF line ends)."""
    path = os.path.join(d, name)
    deadline = time.time() + seconds
    while time.time() < deadline and not os.path.exists(path):
        time.sleep(0.3)
    time.sleep(0.5)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    return data


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("develop", calc.MAIN_TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        e2e.park_pointer()
        before = e2e.Shot(os.path.join(e2e.WORK, "develop_empty.png"))
        for name, title, values, base, numbers, lines, sample in PIECES:
            e2e.command(name)
            shown = e2e.wait_shown(title, answer=calc.NOTICE_TITLE)
            check(shown, "%s: its dialog \"%s\" is shown" % (name, title))
            if not shown:
                e2e.keys("Escape", "Escape")
                continue
            for value in values:
                e2e.type_text(value)
                e2e.keys("Return")
                time.sleep(0.3)
            e2e.Shot(os.path.join(e2e.WORK, "develop_%s_dialog.png" % name))
            # The focus is on OK after the file name.
            e2e.keys("Return")
            check(e2e.gone(title), "%s: OK closes the dialog" % name)
            time.sleep(0.5)
            w, h, x, y = run.geometry
            e2e.click_at(x + int(w * base[0]), y + int(h * base[1]), wait=0.5)
            data = listing(d, values[-1])
            check(data is not None, "%s: the listing %s is written" % (name, values[-1]))
            if data is not None:
                text = data.decode("latin-1").split("\r\n")
                check(text[0] == HEADER and text[-1] == "" and len(text) == lines + 2,
                      "%s: header and %d station lines: %r" % (name, lines, text[:3]))
                if sample:
                    check(sample in text, "%s: the line %r is listed" % (name, sample))
            # Every number kept where it is first shown.
            for _ in range(numbers):
                e2e.keys("Return")
                time.sleep(0.15)
            time.sleep(1.0)
            e2e.keys("F5")
            time.sleep(1.5)
            e2e.park_pointer()
            after = e2e.Shot(os.path.join(e2e.WORK, "develop_%s.png" % name))
            hrun = e2e.longest_run(before, after)
            check(hrun[2] - hrun[1] > 20, "%s: the pattern is drawn (a run of %d changed pixels)"
                  % (name, hrun[2] - hrun[1] + 1))
            before = after
            check(prog.poll() is None, "%s: the program runs on" % name)
        text = e2e.error_log(d)
        check("not built yet" not in text, "every development runs its own function: %r" % text)
        e2e.quit_by_typing(prog, seconds=10)
    return e2e.report("all development command checks passed")


if __name__ == "__main__":
    sys.exit(main())
