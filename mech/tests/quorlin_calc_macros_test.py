#!/usr/bin/env python3
"""The calculations with results files in quorlin.exe under Wine, each run
from a played macro as a user's answers: the gear pair (command 362), the
bevel gear pair (363), the V-belt drive (373) with its type taken from the
type list, and the beam (316) with its sections, supports and loads entered
in their dialogs.  Every run saves its results file through the file
selection and the header dialog; the files and the exchange files
"gear1.tmp" and "gear2.tmp" are read back here and their values compared
with values worked out by hand.  Screenshots are kept of the gear pair's
listing and of the beam's scheme and bending-moment diagram (each macro
ends there, the test then leaves with Esc).

    quorlin_calc_macros_test.py
"""
import math
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
MAIN_TITLE = "Quorlin 6.2-0.3 NONAME"
check = e2e.check


def panel(number, value=0, text="", fields=()):
    """A dialog answer: the item of that active number fired with value and
    text, the fields' texts set first."""
    return ["Panel;+;%d;%d;%d;%s" % (len(fields), number, value, text)] + [">Text;%d;%s" % f for f in fields]


def header(d):
    """The header dialog's three texts and OK."""
    return panel(4, fields=[(1, "Test project"), (2, "Shaft " + d), (3, "QA")])


def save(d, name, button):
    return panel(button) + ["File;+;" + e2e.win_path(d, name)] + header(name)


# ------------------------------------------------------------ gear pair

# Active numbers of the gear pair dialog (fields, buttons and options in
# their order) and of the results list.
G_M, G_ALPHA, G_Z1, G_Z2, G_BETA = 1, 3, 4, 5, 8
G_CALC, G_SAVE, G_CANCEL = 12, 13, 15
LIST_BACK = 1


G_MODULES, G_RATIOS, G_SET_TABLE = 2, 7, 21


def gear_records(d, with_save):
    r = ["CmdN;+;362"] + panel(G_M, 0, "2") + panel(G_Z1, 0, "20") + panel(G_Z2, 0, "40") + panel(G_CALC)
    if with_save:
        r += panel(LIST_BACK) + save(d, "gear.txt", G_SAVE) + panel(G_CANCEL)
    return r


def gear_table_records(d):
    """The same pair out of the tables: the module from the module table,
    the pair z1 20 / z2 40 from the tooth pairs of ratio 2 in the ratio
    table (the input set of the ratio table first)."""
    return (["CmdN;+;362"] + panel(G_SET_TABLE, 1) + panel(G_MODULES) + panel(1, 0, "   2.000  -  series 1")
            + panel(G_RATIOS) + panel(1, 0, "    2.000  -  series 1") + panel(4, 0, "  z1 = 20    z2 =   40")
            + panel(G_CALC) + panel(LIST_BACK) + save(d, "gear_tables.txt", G_SAVE) + panel(G_CANCEL))


def bevel_records(d):
    # m, z1, z2, Calculate, Back in the list, Save, Cancel.
    return (["CmdN;+;363"] + panel(1, 0, "3") + panel(4, 0, "20") + panel(5, 0, "40") + panel(8) + panel(LIST_BACK)
            + save(d, "bevel.txt", 9) + panel(11))


# ------------------------------------------------------------ belt drive

B_DIAMETERS = 16
B_P, B_N1, B_N2, B_TYPE_LIST, B_D1, B_A, B_C2, B_CALC, B_SAVE, B_CANCEL = 1, 2, 3, 9, 10, 17, 18, 19, 20, 22


def belt_records(d):
    # n2 1500 first: refused with its notice (answered), then 725; the type
    # from the type list, d1 100 from the diameter list; a 400, c2 1.2.
    return (["CmdN;+;373"] + panel(B_P, 0, "5") + panel(B_N1, 0, "1450") + panel(B_N2, 0, "1500") + ["Wt;+"]
            + panel(B_N2, 0, "725") + panel(B_TYPE_LIST) + panel(1, 0, "   SPZ") + panel(B_DIAMETERS)
            + panel(1, 0, "  100.0")
            + panel(B_A, 0, "400") + panel(B_C2, 0, "1.2") + panel(B_CALC) + panel(LIST_BACK)
            + save(d, "belt.txt", B_SAVE) + panel(B_CANCEL))


# ------------------------------------------------------------ beam

M_DATA, M_SECTIONS, M_SUPPORTS, M_LOADS, M_CALC, M_SAVE, M_CANCEL, M_SCHEME, M_MOMENT = 1, 2, 3, 4, 5, 7, 9, 10, 18
L_ADD, L_BACK = 2, 6


def beam_input(measured=False):
    """Beam data (length 1000, stress limit 200), a circle d 40 to 1000, a
    pin at 0 and a roller at 1000, a force of 1000 N at 500.  With measured,
    the length is measured in the drawing (Measure, two points 1000 apart)
    instead of typed."""
    r = ["CmdN;+;316"] + panel(M_DATA)
    if measured:
        r += panel(10) + ["CoordR;+;10;20", "CoordR;+;1010;20"] + panel(11, fields=[(4, "200")])
    else:
        r += panel(11, fields=[(1, "1000"), (4, "200")])
    r += panel(M_SECTIONS) + panel(L_ADD) + panel(12, fields=[(1, "40"), (4, "1000")]) + panel(L_BACK)
    r += panel(M_SUPPORTS) + panel(L_ADD) + panel(4, 1) + panel(7, fields=[(1, "0")])
    r += panel(L_ADD) + panel(7, fields=[(1, "1000")]) + panel(L_BACK)
    r += panel(M_LOADS) + panel(L_ADD) + panel(11, fields=[(1, "1000"), (2, "0"), (4, "500")]) + panel(L_BACK)
    return r


def shot(name):
    e2e.park_pointer()
    time.sleep(1.0)
    path = os.path.join(WORK, name)
    return e2e.root_shot(path)


def colour_points(path, colour):
    """The (x, y) pixels of a screen picture that have exactly that colour."""
    out = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=60).stdout
    parts = out.split(b"\n", 3)
    if len(parts) < 4 or parts[0] != b"P6":
        return []
    w, h = map(int, parts[1].split())
    data = parts[3]
    want = bytes(colour)
    return [(i // 3 % w, i // 3 // w) for i in range(0, min(len(data), 3 * w * h), 3) if data[i:i + 3] == want]


# The beam canvas' colours on the screen: the band and the axis line
# (drawing colour 7), point forces (2), supports (3) and diagrams (4).
BAND, FORCE, SUPPORT, DIAGRAM = (255, 255, 0), (255, 0, 0), (0, 255, 0), (0, 255, 255)


def check_scheme(path):
    """A simply supported beam with a force in the middle: a band, the force
    standing on the band's middle, a support symbol under each end."""
    band = colour_points(path, BAND)
    force = colour_points(path, FORCE)
    support = colour_points(path, SUPPORT)
    if not (band and force and support):
        return check(False, "beam scheme: band, force and supports drawn (%d, %d, %d pixels)"
                     % (len(band), len(force), len(support)))
    x0, x1 = min(x for x, _ in band), max(x for x, _ in band)
    top = min(y for _, y in band)
    middle = (x0 + x1) / 2.0
    fx = [x for x, _ in force]
    check(x1 - x0 > 300, "beam scheme: the band spans the canvas (%d to %d)" % (x0, x1))
    check(abs(sum(fx) / len(fx) - middle) <= 3 and max(y for _, y in force) <= top + 2
          and min(y for _, y in force) < top - 40,
          "beam scheme: the force stands on the middle of the band")
    left = [p for p in support if p[0] < middle]
    right = [p for p in support if p[0] > middle]
    check(left and right and abs(sum(x for x, _ in left) / len(left) - x0) <= 3
          and abs(sum(x for x, _ in right) / len(right) - x1) <= 3
          and min(y for _, y in support) >= top,
          "beam scheme: a support under each end of the band")


def check_moment(path):
    """The bending moment of a force in the middle of a simply supported
    beam: a triangle over the beam, highest in the middle, half as high at a
    quarter of the span, nothing at the supports."""
    area = colour_points(path, DIAGRAM)
    axis = colour_points(path, BAND)
    if not (area and axis):
        return check(False, "beam moment: diagram and axis drawn (%d, %d pixels)" % (len(area), len(axis)))
    x0, x1 = min(x for x, _ in axis), max(x for x, _ in axis)
    base = max(y for _, y in axis)
    height = {}
    for x, y in area:
        height[x] = max(height.get(x, 0), base - y)

    def near(x):
        return max(height.get(int(x) + k, 0) for k in range(-3, 4))

    peak = near((x0 + x1) / 2)
    quarter = [near(x0 + (x1 - x0) * f) for f in (0.25, 0.75)]
    ends = [near(x0 + 4), near(x1 - 4)]
    check(peak > 100 and all(abs(q - peak / 2) <= 0.08 * peak for q in quarter)
          and all(e < 0.1 * peak for e in ends),
          "beam moment: a triangle highest in the middle (peak %d, quarters %s, ends %s)" % (peak, quarter, ends))


def wait_file(path, seconds=30):
    return e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, seconds)


def read(path):
    with open(path, encoding="ascii", errors="replace") as f:
        return f.read()


def value_after(text, label):
    """The numbers on the line that starts with label (after leading blanks)."""
    for line in text.splitlines():
        if line.strip().startswith(label.strip()):
            return [float(v) for v in re.findall(r"-?\d+\.\d+|-?\d+", line[len(line) - len(line.lstrip()) + len(label.strip()):])]
    return None


def close(values, wanted, tol):
    return values is not None and len(values) >= len(wanted) and all(abs(v - w) <= tol for v, w in zip(values, wanted))


def leave_dialogs(title, question=False):
    """Esc until the dialog is gone; with question, the question on leaving
    (the beam's) answered yes with Enter.  (An Enter on the command line
    would repeat the last command.)"""
    for _ in range(6):
        if e2e.gone(title, 2):
            return True
        e2e.keys("Escape")
        time.sleep(0.8)
        if question and not e2e.gone(title, 1):
            e2e.keys("Return")
            time.sleep(0.8)
    return e2e.gone(title, 5)


def main():
    e2e.register_install(IMAGE)
    with e2e.running("calc_macros", MAIN_TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog

        # Gear pair m 2, z1 20, z2 40: the listing kept as a picture.
        e2e.play(d, "gear_list.mcr", gear_records(d, False))
        shown = e2e.wait_shown("Gear pair results", 30)
        check(shown, "gear pair: the results list is shown")
        if shown:
            shot("calc_gear_pair_listing.png")
        check(leave_dialogs("Spur and helical gear pair"), "gear pair: Esc leaves the dialogs")
        g1 = os.path.join(d, "gear1.tmp")
        check(wait_file(g1), "gear1.tmp written after the calculation")
        if os.path.exists(g1):
            t = read(g1)
            for label, want in (("#Centre distance a (mm)", "60.000"), ("#Pitch diameter d1 (mm)", "40.000"),
                                ("#Pitch diameter d2 (mm)", "80.000"), ("#Gear ratio i", "2.000")):
                check(label + "\n" + want + "\n" in t, "gear1.tmp: %s %s" % (label, want))

        # The same, saved; a = m (z1 + z2) / 2 = 60, d = m z = 40 and 80,
        # ratio 2, da = d + 2m = 44 and 84.
        e2e.play(d, "gear_save.mcr", gear_records(d, True))
        f = os.path.join(d, "gear.txt")
        check(wait_file(f), "gear pair: results file written")
        if os.path.exists(f):
            t = read(f)
            check("Spur and helical gear pair" in t and "Shaft gear.txt" in t, "gear pair file: heading and header")
            check(close(value_after(t, "Centre distance a (mm) ......."), [60], 1e-3), "gear pair file: a 60")
            check(close(value_after(t, "Pitch diameter d (mm) ........"), [40, 80], 1e-3), "gear pair file: d 40, 80")
            check(close(value_after(t, "Gear ratio i ................."), [2], 1e-3), "gear pair file: ratio 2")
            check(close(value_after(t, "Tip diameter da (mm) ........."), [44, 84], 1e-3), "gear pair file: da 44, 84")
        check(e2e.gone("Spur and helical gear pair", 20), "gear pair: the dialog closed by the macro")
        e2e.play(d, "gear_tables.mcr", gear_table_records(d))
        f = os.path.join(d, "gear_tables.txt")
        check(wait_file(f), "gear pair from the tables: results file written")
        if os.path.exists(f):
            t = read(f)
            check(close(value_after(t, "Module m (mm) ................"), [2], 1e-9), "gear tables: m 2")
            check(close(value_after(t, "Number of teeth z ............"), [20, 40], 1e-9), "gear tables: z 20, 40")
            check(close(value_after(t, "Centre distance a (mm) ......."), [60], 1e-3), "gear tables: a 60")
        check(e2e.gone("Spur and helical gear pair", 20), "gear pair from the tables: the dialog closed by the macro")

        # Bevel m 3, z1 20, z2 40: delta1 = atan(20/40) = 26.565, re = d1 /
        # (2 sin delta1) = 60 / 0.8944 / 2 = 67.082, da1 = 60 + 2 x 3 cos delta1
        # = 65.367, b = re / 3 = 22.361.
        e2e.play(d, "bevel.mcr", bevel_records(d))
        f = os.path.join(d, "bevel.txt")
        check(wait_file(f), "bevel pair: results file written")
        delta1 = math.degrees(math.atan2(20, 40))
        re_ = 60 / (2 * math.sin(math.radians(delta1)))
        if os.path.exists(f):
            t = read(f)
            check(close(value_after(t, "Pitch cone angle delta (deg) ."), [delta1, 90 - delta1], 1e-3),
                  "bevel file: cone angles %.3f" % delta1)
            check(close(value_after(t, "Cone distance re (mm) ........"), [re_], 1e-3), "bevel file: re %.3f" % re_)
            check(close(value_after(t, "Tip diameter da (mm) ........."), [60 + 6 * math.cos(math.radians(delta1))],
                        1e-3), "bevel file: da1")
            check(close(value_after(t, "Face width b (mm) ............"), [re_ / 3], 1e-3), "bevel file: b")
        g2 = os.path.join(d, "gear2.tmp")
        check(os.path.exists(g2) and "#Cone distance re (mm)\n67.082\n" in read(g2), "gear2.tmp: re 67.082")

        # V-belt SPZ, d1 100, d2 200, a 400: L = 2a + pi (d1 + d2) / 2 +
        # (d2 - d1)^2 / 4a = 1277.49; the ISO 4184 length nearest to it 1250.
        e2e.play(d, "belt.mcr", belt_records(d))
        f = os.path.join(d, "belt.txt")
        check(wait_file(f), "belt drive: results file written")
        L = 2 * 400 + math.pi * 300 / 2 + 100 ** 2 / 1600.0
        series = [630, 710, 800, 900, 1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240, 2500, 2800, 3150, 3550]
        nearest = min(series, key=lambda s: abs(s - L))
        if os.path.exists(f):
            t = read(f)
            check(close(value_after(t, "Datum length Ld (mm) ..."), [nearest], 1e-6),
                  "belt file: datum length %g nearest to %.2f" % (nearest, L))
            check(close(value_after(t, "Diameters d1, d2 (mm) .."), [100, 200], 1e-6), "belt file: d1 100, d2 200")
            check(close(value_after(t, "Belt speed v (m/s) ....."), [math.pi * 100 * 1450 / 60000], 1e-3),
                  "belt file: v")
            check(close(value_after(t, "Torques T1, T2 (N m) ..."), [5 * 30000 / (math.pi * 1450),
                                                                  5 * 30000 / (math.pi * 725)], 1e-3),
                  "belt file: torques")
            check(" SPZ" in t, "belt file: type SPZ")
        check(e2e.gone("V-belt drive", 20), "belt drive: the dialog closed by the macro")

        # Beam: the scheme, then the bending-moment diagram, as pictures.
        e2e.play(d, "beam_scheme.mcr", beam_input() + panel(M_SCHEME, 1))
        shown = e2e.wait_shown("Beam calculation", 30)
        check(shown, "beam: the dialog is shown")
        time.sleep(2)
        check_scheme(shot("calc_beam_scheme.png"))
        check(leave_dialogs("Beam calculation", True), "beam: Esc leaves the dialog")
        e2e.play(d, "beam_moment.mcr", beam_input() + panel(M_CALC) + panel(M_MOMENT, 1))
        check(e2e.wait_shown("Beam calculation", 30), "beam: the dialog is shown again")
        time.sleep(4)
        check_moment(shot("calc_beam_moment.png"))
        check(leave_dialogs("Beam calculation", True), "beam: Esc leaves the dialog after the diagram")
        # Saved, the length measured in the drawing: P L^3 / 48 E I at the
        # middle, reactions P / 2, M = P L / 4.
        e2e.play(d, "beam_save.mcr", beam_input(measured=True) + panel(M_CALC) + save(d, "beam.txt", M_SAVE) + panel(M_CANCEL)
                 + ["Y-N;+;1"])
        f = os.path.join(d, "beam.txt")
        check(wait_file(f), "beam: results file written")
        ei = 210000 * math.pi * 40 ** 4 / 64
        w = 1000 * 1000 ** 3 / (48 * ei)
        if os.path.exists(f):
            t = read(f)
            check(close(value_after(t, "Length (mm)             :"), [1000], 1e-9),
                  "beam file: the length measured in the drawing, 1000")
            rows = [[float(v) for v in line.split()] for line in t.splitlines()
                    if re.match(r"^\s+-?\d+\.\d+(\s+-?\d+\.\d+)+\s*$", line)]
            mid = [r for r in rows if r and abs(r[0] - 500) < 1e-9]
            check(any(any(abs(abs(v) - w) < 1e-3 for v in r[1:]) for r in mid),
                  "beam file: deflection %.4f at the middle (%r)" % (w, mid[:3]))
            check(any(any(abs(abs(v) - 250) < 1e-3 for v in r[1:]) for r in mid), "beam file: moment 250 N m")
            ends = [r for r in rows if r and (r[0] == 0 or abs(r[0] - 1000) < 1e-9)]
            check(any(any(abs(abs(v) - 500) < 1e-3 for v in r[1:]) for r in ends), "beam file: reactions 500 N")
        check(e2e.gone("Beam calculation", 20), "beam: the dialog closed by the macro")

        text = e2e.error_log(d)
        check("not built yet" not in text, "no stand-in ran: %r" % text)
        check(prog.poll() is None, "the program runs on")
        rc = e2e.quit_by_typing(prog)
        check(rc == 0, "exit code %r after quit" % rc)
    return e2e.report("all calculation macro checks passed")


if __name__ == "__main__":
    sys.exit(main())
