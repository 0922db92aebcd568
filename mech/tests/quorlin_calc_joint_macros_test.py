#!/usr/bin/env python3
"""The calculations without a results file in quorlin.exe under Wine, each
run from a played macro as a user's answers up to its results, with its
table choices made in its list dialogs: the key joint (command 301: a key
table, the key length, the standard length, the surface pressure), the pin
joint (307: a pin table, pressure and shear), the torsion check (309: the
section modulus of a circle from the shape dialog, the shear stress), the
screw joint (308: a thread from the metric table), the spline joint (305:
a size table, the length), the bearing load spectrum (311: two steps, the
equivalent load, the rating), both spring commands (299, 300: the result
lists) and the five developments (270-274: cut pipe, cut cone frustum,
branch on a pipe, branch on a cone, rectangle-to-circle transition),
whose station listings are read back.  Each macro ends on the
results: the program then waits in the dialog (no refusal box over it), a
picture of it is kept, and Esc leaves.  The values themselves are read
back from the same dialogs in the dialog tests of mech_tests.

    quorlin_calc_joint_macros_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
MAIN_TITLE = "Quorlin 6.2-0.3 NONAME"
BOX_TITLE = "Quorlin"
check = e2e.check


def panel(number, value=0, text="", fields=()):
    return ["Panel;+;%d;%d;%d;%s" % (len(fields), number, value, text)] + [">Text;%d;%s" % f for f in fields]


# name, records, the title the results stand in, picture
RUNS = [
    # Key joint: the first key table; T 100 N m, d 30, pa 100, one key; the
    # length for it (19.048), the next standard length (20), then L 40 and
    # the pressure 2 T / (d (h - t1) L n) = 47.62 MPa.
    ("keyjoint", ["CmdN;+;301"] + panel(1) + panel(1, 0) + panel(2, 0, "100") + panel(3, 0, "30")
     + panel(4, 0, "100") + panel(7, 0, "1") + panel(9) + panel(10) + panel(8, 0, "40") + panel(12),
     "Parallel key joint"),
    # Pin joint: the sixth pin table; F 1000, pa 20, ta 10, d 10, s 10:
    # p = F / (d s) = 10 MPa, tau = 2F / (pi d^2 / 2)... = 12.73 MPa.
    ("pinjoint", ["CmdN;+;307"] + panel(1) + panel(1, 5) + panel(2, 0, "1000") + panel(3, 0, "20")
     + panel(4, 0, "10") + panel(5, 0, "10") + panel(6, 0, "10") + panel(9), "Pin joint"),
    # Torsion: M 100 N m, the allowed stress 100; W of a circle d 20 from
    # the shape list, pi d^3 / 16 = 1570.796; tau = 63.66 MPa.
    ("section", ["CmdN;+;309"] + panel(1, 0, "100") + panel(4, 0, "100") + panel(3) + panel(1, 0)
     + panel(1, 0, "20") + panel(2) + panel(6), "Torsion of a cross-section"),
    # Screw joint: F 10000, sa 200, the thread M10 from the metric table:
    # d3 8.160, stress F / (pi d3^2 / 4) ... = 172.43 MPa.
    ("screwjoint", ["CmdN;+;308"] + panel(2, 0, "10000") + panel(3, 0, "200") + panel(6) + panel(1, 13)
     + panel(15), "Screw joint"),
    # Spline joint: the fourth table, T 200, pa 100, ta 40, d 32, D 38,
    # f 0.4, n 8; the length for pa (8.659), then the pressure 99.99 MPa.
    ("splinejnt", ["CmdN;+;305"] + panel(1) + panel(1, 3) + panel(2, 0, "200") + panel(3, 0, "100")
     + panel(4, 0, "40") + panel(5, 0, "32") + panel(6, 0, "38") + panel(7, 0, "0.4") + panel(8, 0, "8")
     + panel(13) + panel(11), "Spline joint"),
    # Bearing load spectrum: k1 1, k2 0, k3 1; two steps of 1000 and 2000 N
    # over 1e6 revolutions each; the equivalent load (1651 N over 2e6),
    # then the load rating.
    ("bearing", ["CmdN;+;311"] + panel(1, 0, "1") + panel(2, 0, "0") + panel(3, 0, "1")
     + panel(6, 0, "1000") + panel(7, 0, "0") + panel(8, 0, "1000000") + panel(10)
     + panel(6, 0, "2000") + panel(7, 0, "0") + panel(8, 0, "1000000") + panel(10) + panel(13) + panel(16),
     "Bearing load rating"),
    # The springs from their start values: Calculate, the result list.
    ("springten", ["CmdN;+;299"] + panel(14), "Helical spring: stresses"),
    ("springext", ["CmdN;+;300"] + panel(14), "Helical spring: lengths"),
]


# The developments: name, command, field values (the listing file last),
# the base point, position numbers, station lines listed and one of them
# (the same figures as the typed run of calc_develop_commands_test.py).
LISTING_HEADER = "pozice      x         y      pozice      x         y"
DEVELOPMENTS = [
    ("devrro", 273, ["45", "0", "0", "100", "200", "12", "rro.txt"], (20, 20), 26, 13,
     "   4       78.54     50.00     17       78.54    200.00"),
    ("devrkk", 270, ["0", "0", "0", "60", "50", "100", "12", "12", "rkk.txt"], (400, 20), 26, 13,
     "   1      115.47      0.00     14      173.21      0.00"),
    ("devrrr", 274, ["90", "60", "100", "12", "rrr.txt"], (20, 400), 25, 13,
     "   3       31.42      7.70     16       15.23     25.98"),
    ("devrkr", 271, ["60", "120", "30", "100", "40", "12", "rkr.txt"], (400, 400), 25, 13, None),
    ("devrrh", 272, ["100", "100", "50", "50", "100", "60", "8", "rrh.txt"], (800, 20), 9, 5, None),
]


def main():
    e2e.register_install(IMAGE)
    with e2e.running("cj", MAIN_TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        for name, records, title in RUNS:
            e2e.play(d, name + ".mcr", records)
            up = e2e.wait_for(lambda: e2e.shown(title), 30)
            check(up, "%s: its dialog \"%s\" is shown" % (name, title))
            time.sleep(2)
            check(not e2e.shown(BOX_TITLE), "%s: no refusal or failure box over the results" % name)
            e2e.park_pointer()
            e2e.root_shot(os.path.join(WORK, "calc_macro_%s.png" % name))
            for _ in range(4):
                if not e2e.shown(title):
                    break
                e2e.keys("Escape")
                time.sleep(0.8)
            check(not e2e.shown(title), "%s: Esc leaves" % name)
            check(prog.poll() is None, "%s: the program runs on" % name)
        # The developments: each dialog's fields and OK (the item after the
        # fields and the two choices of position numbers), the base point,
        # every position number kept where it is shown; the station listing
        # read back.  Cut pipe d 100, 12 stations: station 4 lies a quarter
        # of the circumference pi d along, 78.54; the cut at 45 degrees
        # through the middle of the pipe's 100 of height puts it at 50, its
        # partner 17 on the top edge at 200.
        for name, number, values, base, numbers, count, sample in DEVELOPMENTS:
            fields = [(k + 1, v) for k, v in enumerate(values)]
            e2e.play(d, name + ".mcr", ["CmdN;+;%d" % number] + panel(len(values) + 3, fields=fields)
                     + ["CoordR;+;%d;%d" % base] + ["RET"] * numbers)
            listing = os.path.join(d, values[-1])
            check(e2e.wait_for(lambda: os.path.exists(listing), 30), "%s: the station listing is written" % name)
            time.sleep(1)
            if os.path.exists(listing):
                with open(listing, "rb") as f:
                    lines = f.read().decode("ascii", "replace").split("\r\n")
                check(lines[0] == LISTING_HEADER and lines[-1] == "" and len(lines) == count + 2,
                      "%s: header and %d station lines: %r" % (name, count, lines[:3]))
                if sample:
                    check(sample in lines, "%s: listing line %r in %r" % (name, sample, lines[:6]))
            time.sleep(1)
            check(not e2e.shown(BOX_TITLE), "%s: no refusal or failure box" % name)
            e2e.park_pointer()
            e2e.root_shot(os.path.join(WORK, "calc_macro_%s.png" % name))
            e2e.keys("Escape")
            time.sleep(0.5)
            check(prog.poll() is None, "%s: the program runs on" % name)

        text = e2e.error_log(d)
        check("not built yet" not in text and "playback" not in text.lower(), "the log: %r" % text)
        # The development changed the drawing: the run is ended by the
        # harness rather than by quit and its question about saving.
    return e2e.report("all calculation macro checks passed")


if __name__ == "__main__":
    sys.exit(main())
