#!/usr/bin/env python3
"""The DXF and IGES readers dxfin and igesin end to end.  A drawing of lines, a polyline, an arc,
a circle, a point and a text on two levels, opened in quorlin.exe and saved
by it as DXF and as IGES, converted back by the installed dxfin.exe and
igesin.exe: the drawing files they write hold the same entities (read back by the independent decoder of the
drawing files), within the precision of the DXF numbers.  Small DXF files of
other writers' habits (units, bulges, a scaled and arrayed block, BYBLOCK,
formatted MTEXT, a kind with no form) come out as the cases say, and files
that are no DXF (cut, random) leave no output and a reason in "err".  In
quorlin.exe, File > Open of the DXF shows the drawing under its name, and
Open of a cut DXF tells that no drawing came and leaves the drawing shown;
Insert of a DXF file places it as a block; Open of the IGES file shows that
drawing.

    dxfin_test.py
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402
import drawing_files  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
DXFIN = os.path.join(e2e.IMAGE, "bin", "dxfin.exe")
IGESIN = os.path.join(e2e.IMAGE, "bin", "igesin.exe")
check = e2e.check


chunk = drawing_files.entity_chunk


# (type, colour, line type, level, ints, text, reals, packing)
ENTITIES = [
    (2, 1, 1, 0, [2, 0], b"", [0, 0, 40.25, 12.5], "d"),
    (2, 3, 4, 1, [4, 2], b"", [10, 10, 30, 10, 30, 25.75, 10, 25.75], "d"),
    (3, 2, 1, 0, [], b"", [50, 40, 7.5, 30, 120], "d"),
    (3, 5, 4, 1, [], b"", [80, 20, 4, 0, 360], "d"),
    (1, 7, 1, 0, [], b"", [7, 8], "f"),
    (7, 6, 1, 1, [3, 1, 6, 1, -1], b"Plate\0", [20, 30, 3.5, 30, 0, 1, 1.5, 20, 30], "f"),
    # The signs of angles and diameters (degree 248, diameter 237) in the
    # simplex font: both formats give them back as the signs.
    (7, 1, 1, 0, [3, 1, 8, 2, -1], b"120\xf830'\0", [60, 70, 2.5, 0, 0, 1, 1.5, 60, 70], "f"),
    (7, 1, 1, 0, [3, 1, 5, 2, -1], b"\xed 60\0", [60, 80, 2.5, 0, 0, 1, 1.5, 60, 80], "f"),
]
BLOCK_FONT = 1   # of the shipped font list: its small letters are drawn as capitals


def source_drawing(path):
    """The shipped default drawing's settings, the levels "0" and "PARTS"
    (pen 3, dashed) and the entities above."""
    drawing_files.drawing(path, [])
    with open(path, "rb") as f:
        empty = f.read()
    header = list(struct.unpack_from("<35h", empty, 4))
    levels = header[3]
    view = empty[214 + 26 * levels:214 + 26 * levels + 304]
    header[3] = 2
    out = empty[:4] + struct.pack("<35h", *header) + empty[74:214]
    for name, colour, lt, number in (("0", 1, 1, 0), ("PARTS", 3, 4, 1)):
        out += name.encode().ljust(20, b"\0") + struct.pack("<3h", colour, lt, number)
    out += view
    for e in ENTITIES:
        out += chunk(*e)
    out += struct.pack("<9h", 0, 0, 0, 0, 0, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(out)


def entities(path):
    """(type, colour, line type, level name, ints, text, reals) of a drawing file."""
    levels, out = {}, []
    for line in dwg_decode.decode(path):
        if line.startswith("level "):
            w = line.split()
            levels[int(w[-1])] = w[1]
        elif line.startswith("entity "):
            head, ints, text, reals = (p.strip() for p in line.split("|")[:4])
            t, colour, lt, level, _flags = (int(v) for v in head.split()[1:])
            out.append((t, colour, lt, levels.get(level, "?%d" % level), [int(v) for v in ints.split()],
                        bytes.fromhex(text) if text != "-" else b"", [float(v) for v in reals.split()]))
    return out


def close(a, b, tol=1e-4):
    return len(a) == len(b) and all(abs(x - y) <= tol * max(1, abs(x)) for x, y in zip(a, b))


def dxfin(d, *args, program=DXFIN):
    """The converter run in d; its exit code and its "err" file ("" when none)."""
    err = os.path.join(d, "err")
    r = subprocess.run([e2e.WINE_ENV, "exec", e2e.WINE_DIR, program] + list(args), cwd=d, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    text = open(err, encoding="latin-1").read() if os.path.exists(err) else ""
    return r.returncode, text


def same_entity(want, got):
    """The entity read back is the one written, field by field."""
    t, colour, lt, level, ints, text, reals = want
    if got[:4] != (t, colour, lt, level):
        return False
    if t == 7:   # place, height, angle, slant, width and the text itself
        return got[5] == text and close([got[6][k] for k in (2, 3, 4, 5, 7, 8)], [reals[k] for k in (2, 3, 4, 5, 7, 8)])
    return got[4] == ints and close(got[6], reals)


def round_trip():
    with e2e.running("export") as run:
        if not run:
            return
        d = run.dir
        source_drawing(os.path.join(d, "src.dwb"))
        e2e.play(d, "export.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "src.dwb"),
                                   "CmdN;+;118", "File;+;" + e2e.win_path(d, "out.dxf"),
                                   "CmdN;+;118", "File;+;" + e2e.win_path(d, "out.igs")])
        dxf = os.path.join(d, "out.dxf")
        igs = os.path.join(d, "out.igs")
        check(e2e.wait_for(lambda: os.path.exists(dxf) and os.path.exists(igs), 30),
              "the program saved out.dxf and out.igs: %s" % e2e.error_log(d))
        time.sleep(1.5)
        e2e.quit_by_typing(run.prog)
    if not os.path.exists(dxf):
        return
    shutil.copy(dxf, os.path.join(WORK, "out.dxf"))
    rc, err = dxfin(d, "-s", "out")
    check(rc == 0 and err == "", "dxfin reads the export cleanly: %d %r" % (rc, err))
    got = entities(os.path.join(d, "out.dwb")) if os.path.exists(os.path.join(d, "out.dwb")) else []
    # A text of the block font goes out in the capitals it is drawn in.
    want = [(t, c, lt, ("0", "PARTS")[lev], ints, text.upper() if t == 7 and ints[3] == BLOCK_FONT else text, reals)
            for t, c, lt, lev, ints, text, reals, _ in ENTITIES]
    check(len(got) == len(want), "as many entities come back as were exported: %d of %d" % (len(got), len(want)))
    for w in want:
        check(any(same_entity(w, g) for g in got), "entity %r comes back: %r" % (w, got))
    header = [line for line in dwg_decode.decode(os.path.join(d, "out.dwb")) if line.startswith("header ")]
    check(header and header[0].split()[5] == "1", "the drawing is in millimetres: %r" % header)
    if not os.path.exists(igs):
        return
    shutil.copy(igs, os.path.join(WORK, "out.igs"))
    # IGES keeps level numbers, not names, and the export writes a polyline
    # as its segments.
    checker = os.path.join(os.environ["QUORLIN_BINARY_DIR"], "tools", "iges_check")
    if os.path.exists(checker):
        # OpenCASCADE's reader finds the signs in their Latin-1 codes.
        out = subprocess.run([checker, igs], stdout=subprocess.PIPE, text=True, timeout=60).stdout
        notes = [bytes.fromhex(line.split()[1]) for line in out.splitlines() if line.startswith("note ")]
        for sign, text in ((b"\xb0", b"120\xb030'"), (b"\xd8", b"\xd8 60")):
            check(text in notes, "OCCT reads the note %r with its sign %r: %r" % (text, sign, notes))
    rc, err = dxfin(d, "-o", "outi.dwb", "out.igs", program=IGESIN)
    check(rc == 0 and err == "", "igesin reads the export cleanly: %d %r" % (rc, err))
    got = entities(os.path.join(d, "outi.dwb")) if os.path.exists(os.path.join(d, "outi.dwb")) else []
    want = []
    for t, c, lt, lev, ints, text, reals, _ in ENTITIES:
        if t == 2 and ints[0] > 2:
            for k in range(ints[0] - 1):
                want.append((2, c, lt, str(lev), [2, 0], b"", reals[2 * k:2 * k + 4]))
        else:
            want.append((t, c, lt, str(lev), ints, text, reals))
    check(len(got) == len(want), "as many IGES entities come back as were exported: %d of %d" % (len(got), len(want)))
    for w in want:
        check(any(same_entity(w, g) for g in got), "IGES entity %r comes back: %r" % (w, got))


def dxf(pairs):
    """A DXF file of (code, value) pairs."""
    return "".join("%d\r\n%s\r\n" % (c, v) for c, v in pairs).encode("latin-1")


def section(name, *items):
    return [(0, "SECTION"), (2, name)] + [p for item in items for p in item] + [(0, "ENDSEC")]


def doc(header=(), layers=(), blocks=(), ents=()):
    head = [p for name, value in header for p in ((9, name), (70, value))]
    tables = [(0, "TABLE"), (2, "LAYER")] + [p for l in layers for p in [(0, "LAYER")] + l] + [(0, "ENDTAB")]
    return dxf(section("HEADER", head) + section("TABLES", tables) + section("BLOCKS", *blocks)
               + section("ENTITIES", *ents) + [(0, "EOF")])


def line_ents(segments):
    """The LINE entities on layer 0 of the segments (x0, y0, x1, y1), for doc."""
    return [[(0, "LINE"), (8, "0"), (10, x0), (20, y0), (11, x1), (21, y1)] for x0, y0, x1, y1 in segments]


MEMBER = 0x4800   # the type bits of a block's members
LINE = [(0, "LINE"), (8, "0"), (10, 1), (20, 2), (11, 3), (21, 4)]
BLOCK = [(0, "BLOCK"), (2, "PIN"), (10, 1), (20, 0), (0, "CIRCLE"), (8, "0"), (62, 0), (10, 2), (20, 0), (40, 0.5),
         (0, "LINE"), (8, "OWN"), (10, 1), (20, 0), (11, 3), (21, 0), (0, "ENDBLK")]

# name, file, options, (unit flag, [(type, colour, level, ints, text, reals), ...]), a test of
# those entities, or None for no drawing; what err holds
CASES = [
    ("no units: millimetres", doc(ents=[LINE]), [], (1, [(2, 1, "0", [2, 0], b"", [1, 2, 3, 4])]), ""),
    ("inches by $INSUNITS", doc(header=[("$INSUNITS", 1)], ents=[LINE]), [], (0, [(2, 1, "0", [2, 0], b"", [1, 2, 3, 4])]), ""),
    ("imperial by $MEASUREMENT", doc(header=[("$MEASUREMENT", 0)], ents=[LINE]), [], (0, [(2, 1, "0", [2, 0], b"", [1, 2, 3, 4])]), ""),
    ("metres into millimetres", doc(header=[("$INSUNITS", 6)], ents=[LINE]), [], (1, [(2, 1, "0", [2, 0], b"", [1000, 2000, 3000, 4000])]), ""),
    ("-im: inches into millimetres", doc(ents=[LINE]), ["-im"], (1, [(2, 1, "0", [2, 0], b"", [25.4, 50.8, 76.2, 101.6])]), ""),
    ("-mi: millimetres into inches", doc(header=[("$INSUNITS", 4)], ents=[LINE]), ["-mi"], (0, [(2, 1, "0", [2, 0], b"", [1 / 25.4, 2 / 25.4, 3 / 25.4, 4 / 25.4])]), ""),
    ("layer colour and line type, true colour, -ncol",
     doc(layers=[[(2, "WALLS"), (62, 1), (6, "DASHED")]],
         ents=[[(0, "LINE"), (8, "WALLS"), (10, 0), (20, 0), (11, 1), (21, 0)],
               [(0, "POINT"), (8, "WALLS"), (420, 0x0000F0), (10, 5), (20, 6)]]), [],
     (1, [(2, 2, "WALLS", [2, 0], b"", [0, 0, 1, 0]), (1, 4, "WALLS", [], b"", [5, 6])]), ""),
    ("lwpolyline with a bulge, closed",
     doc(ents=[[(0, "LWPOLYLINE"), (8, "0"), (90, 3), (70, 1), (10, 0), (20, 0), (42, 1), (10, 10), (20, 0),
                (10, 10), (20, 10)]]), [],
     (1, [(3, 1, "0", [], b"", [5, 0, 5, 180, 360]), (2, 1, "0", [3, 2], b"", [10, 0, 10, 10, 0, 0])]), ""),
    ("block scaled, turned, arrayed; BYBLOCK takes the insert's pen",
     doc(blocks=[BLOCK], ents=[[(0, "INSERT"), (8, "0"), (62, 3), (2, "PIN"), (10, 100), (20, 0), (41, 2), (42, 2),
                                (50, 90), (70, 2), (44, 10)]]), [],
     (1, [(3 | MEMBER, 3, "0", [], b"", [100, 2, 1, 0, 360]), (2 | MEMBER, 1, "OWN", [2, 0], b"", [100, 0, 100, 4]),
          (11, 3, "0", [1, 2, 0, 0, 0, 0, 0, 0], b"PIN\0", [100, 0, 0, 1]),
          (3 | MEMBER, 3, "0", [], b"", [100, 12, 1, 0, 360]), (2 | MEMBER, 1, "OWN", [2, 0], b"", [100, 10, 100, 14]),
          (11, 3, "0", [1, 2, 0, 0, 0, 0, 0, 0], b"PIN\0", [100, 10, 0, 1])]), ""),
    ("mirrored block: the arc runs the other way",
     doc(blocks=[[(0, "BLOCK"), (2, "M"), (10, 0), (20, 0), (0, "ARC"), (8, "0"), (10, 0), (20, 0), (40, 1), (50, 0),
                  (51, 90), (0, "ENDBLK")]],
         ents=[[(0, "INSERT"), (8, "0"), (2, "M"), (10, 0), (20, 0), (41, -1)]]), [],
     (1, [(3 | MEMBER, 1, "0", [], b"", [0, 0, 1, 90, 180]), (11, 1, "0", [1, 1, 0, 0, 0, 0, 0, 0], b"M\0", [0, 0, 0, 1])]),
     ""),
    ("text codes and MTEXT formatting",
     doc(ents=[[(0, "TEXT"), (8, "0"), (10, 1), (20, 2), (40, 2.5), (1, "45%%d %%%")],
               [(0, "MTEXT"), (8, "0"), (10, 0), (20, 10), (40, 2), (71, 1), (1, "{\\fArial|b1;Top}\\PSecond")]]), [],
     (1, [(7, 1, "0", [3, 1, 6, 1, -1], b"45\xf8 %\0", [1, 2, 2.5, 0, 0, 1, 5 / 3, 1, 2]),
          (7, 1, "0", [3, 2, 11, 1, -1], b"Top\0Second\0", [0, 8 - 10 / 3, 2, 0, 0, 1, 5 / 3, 0, 8, 0, 8 - 10 / 3])]), ""),
    ("what has no form is counted", doc(ents=[LINE, [(0, "3DSOLID"), (8, "0")], [(0, "3DSOLID"), (8, "0")],
                                               [(0, "IMAGE"), (8, "0")]]), [],
     (1, [(2, 1, "0", [2, 0], b"", [1, 2, 3, 4])]), "2 3DSOLID not converted\n1 IMAGE not converted\n"),
    ("ellipse, spline and the outline of a solid",
     doc(ents=[[(0, "ELLIPSE"), (8, "0"), (10, 10), (20, 0), (11, 4), (21, 0), (40, 0.5), (41, 0), (42, math.pi)],
               [(0, "SPLINE"), (8, "0"), (71, 1), (72, 5), (73, 3), (40, 0), (40, 0), (40, 1), (40, 2), (40, 2),
                (10, 0), (20, 0), (10, 1), (20, 1), (10, 2), (20, 0)],
               [(0, "SOLID"), (8, "0"), (10, 0), (20, 0), (11, 1), (21, 0), (12, 0), (22, 1), (13, 1), (23, 1)]]), [],
     lambda got: (len(got) == 3 and got[0][3] == [33, 2] and close(got[0][5][:2], [14, 0])
                  and close(got[0][5][32:34], [10, 2]) and close(got[0][5][-2:], [6, 0])
                  and got[1][3] == [129, 2] and close(got[1][5][128:130], [1, 1]) and close(got[1][5][-2:], [2, 0])
                  and close(got[2][5], [0, 0, 1, 0, 1, 1, 0, 1, 0, 0])), ""),
    ("cut inside the entities", doc(ents=[LINE])[:-40], [], None, "ends"),
    ("random bytes", bytes(random.Random(115).randrange(256) for _ in range(2000)), [], None, "not"),
    ("empty", b"", [], None, "no DXF"),
    ("no SECTION at the start", dxf([(0, "LINE"), (8, "0")]), [], None, "no DXF"),
]


def small_files():
    d = e2e.fresh(WORK, "cases")
    for k, (name, data, options, want, err_part) in enumerate(CASES):
        base = "c%d" % k
        with open(os.path.join(d, base + ".dxf"), "wb") as f:
            f.write(data)
        rc, err = dxfin(d, *(options + ["-s", base]))
        out = os.path.join(d, base + ".dwb")
        if want is None:
            check(rc != 0 and not os.path.exists(out) and err_part in err,
                  "%s: no drawing, the reason in err: %d %r" % (name, rc, err))
            continue
        if not os.path.exists(out):
            check(False, "%s: written: %d %r" % (name, rc, err))
            continue
        unit = [line for line in dwg_decode.decode(out) if line.startswith("header ")][0].split()[5]
        got = [(t, c, lev, ints, text, reals) for t, c, _lt, lev, ints, text, reals in entities(out)]
        if callable(want):
            check(want(got), "%s: entities %r" % (name, got))
            check(err == err_part, "%s: err %r" % (name, err))
            continue
        expect_unit, expect = want
        ok = int(unit) == expect_unit and len(got) == len(expect) and all(
            g[:5] == w[:5] and close(g[5], w[5]) for g, w in zip(got, expect))
        check(ok, "%s: unit %s, entities %r" % (name, unit, got))
        check(err == err_part, "%s: err %r" % (name, err))
    # -e names the report: a file "err" of the folder stays as it is.
    with open(os.path.join(d, "err"), "wb") as f:
        f.write(b"mine")
    counted = [k for k, case in enumerate(CASES) if case[0] == "what has no form is counted"][0]
    rc, err = dxfin(d, "-e", "rep.txt", "-s", "c%d" % counted)
    rep_path = os.path.join(d, "rep.txt")
    report = open(rep_path, encoding="latin-1").read() if os.path.exists(rep_path) else None
    check(rc == 0 and err == "mine" and report == CASES[counted][4],
          "-e: the report in rep.txt, err untouched: %d %r %r" % (rc, err, report))
    # The converter reads the installation's settings where they are and
    # writes nothing into the folder it runs in but its drawings and reports.
    ours = {"c%d%s" % (k, ext) for k in range(len(CASES)) for ext in (".dxf", ".dwb")} | {"err", "rep.txt"}
    left = sorted(set(os.listdir(d)) - ours)
    check(not left, "dxfin wrote nothing else into its folder: %r" % left)


def open_in_program():
    src = os.path.join(WORK, "out.dxf")
    if not os.path.exists(src):
        return
    with e2e.running("open") as run:
        if not run:
            return
        d = run.dir
        shutil.copy(src, os.path.join(d, "rt.dxf"))
        with open(src, "rb") as f:
            data = f.read()
        with open(os.path.join(d, "cut.dxf"), "wb") as f:
            f.write(data[:len(data) // 2])
        e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "rt.dxf")])
        check(e2e.wait_for(lambda: any('6.2-0.3 rt"' in t for t in e2e.titles()), 30),
              "Open of rt.dxf shows the drawing rt: %r %s" % (e2e.titles(), e2e.error_log(d)))
        check(not os.path.exists(os.path.join(d, "rt.dwb")), "nothing is written beside rt.dxf")
        time.sleep(1)
        e2e.park_pointer()
        shot = os.path.join(WORK, "opened_rt.png")
        e2e.Shot(shot)
        e2e.play(d, "cut.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "cut.dxf")])
        box = e2e.wait_for(lambda: any('"Quorlin":' in t for t in e2e.titles()), 20)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "cut_box.png"))
        check(box, "Open of cut.dxf shows a message box: %r" % e2e.titles())
        for _ in range(3):
            e2e.keys("Escape")
            time.sleep(0.5)
        check(not os.path.exists(os.path.join(d, "cut.dwb")), "no drawing is written for the cut file")
        check(e2e.wait_for(lambda: any('6.2-0.3 rt"' in t for t in e2e.titles()), 10),
              "the drawing rt stays shown, unchanged: %r" % e2e.titles())
        # Insert of a DXF file as a block (command 130): placed at (200, 100).
        with open(os.path.join(d, "pin.dxf"), "wb") as f:
            f.write(doc(ents=[LINE]))
        e2e.play(d, "insert.mcr", ["CmdN;+;130", "File;+;" + e2e.win_path(d, "pin.dxf"), "CoordR;+;200;100",
                                   "ESC;CoordP", "CmdN;+;118", "File;+;" + e2e.win_path(d, "ins.dwb")])
        ins = os.path.join(d, "ins.dwb")
        check(e2e.wait_for(lambda: os.path.exists(ins), 30), "the drawing with the DXF block is saved: %s" % e2e.error_log(d))
        check(not os.path.exists(os.path.join(d, "pin.bkb")), "no block file is written beside pin.dxf")
        if os.path.exists(ins):
            time.sleep(1)
            placed = entities(ins)
            check(any(t == 2 | MEMBER and close(reals, [201, 102, 203, 104]) for t, _c, _lt, _l, _i, _x, reals in placed)
                  and any(t == 11 and text == b"pin\0" for t, _c, _lt, _l, _i, text, _r in placed),
                  "the DXF line is placed at (200, 100), a member of the block pin: %r" % placed)
        igs = os.path.join(WORK, "out.igs")
        if os.path.exists(igs):
            shutil.copy(igs, os.path.join(d, "rti.igs"))
            e2e.play(d, "openi.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "rti.igs")])
            check(e2e.wait_for(lambda: any('6.2-0.3 rti"' in t for t in e2e.titles()), 30),
                  "Open of rti.igs shows the drawing rti: %r %s" % (e2e.titles(), e2e.error_log(d)))
            time.sleep(1)
            e2e.park_pointer()
            e2e.Shot(os.path.join(WORK, "opened_rti.png"))
        e2e.quit_by_typing(run.prog)


PIN_INSERT = [(0, "INSERT"), (8, "0"), (66, 1), (2, "PIN"), (10, 50), (20, 40),
              (0, "ATTRIB"), (8, "0"), (10, 50), (20, 45), (40, 2.5), (1, "P-7"), (2, "PART"), (70, 0),
              (0, "SEQEND"), (8, "0")]
DIM_BLOCK = [(0, "BLOCK"), (2, "*D0"), (70, 1), (10, 0), (20, 0), (0, "LINE"), (8, "0"), (10, 0), (20, 0), (11, 0),
             (21, 11), (0, "TEXT"), (8, "0"), (10, 18), (20, 11), (40, 2.5), (1, "40"), (0, "ENDBLK")]
DIMENSION = [(0, "DIMENSION"), (8, "0"), (2, "*D0"), (70, 32), (10, 40), (20, 10), (11, 20), (21, 12), (13, 0), (23, 0),
             (14, 40), (24, 0)]


def decoded(path):
    """(type, ints, text, reals) of each entity of a drawing file, by the independent decoder."""
    return [(t, ints, text, reals) for t, _c, _lt, _lev, ints, text, reals in entities(path)]


def blocks_in_program():
    """File > Open of a DXF whose INSERT carries an attribute gives a block
    of the drawing with that attribute, and its DIMENSION a dimension;
    Insert of such a file places that block; both saved and read back by the
    decoder."""
    with e2e.running("blocks") as run:
        if not run:
            return
        d = run.dir
        with open(os.path.join(d, "blk.dxf"), "wb") as f:
            f.write(doc(blocks=[BLOCK, DIM_BLOCK], ents=[PIN_INSERT, DIMENSION]))
        shutil.copy(os.path.join(d, "blk.dxf"), os.path.join(d, "part.dxf"))
        e2e.play(d, "blocks.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "blk.dxf"),
                                   "CmdN;+;118", "File;+;" + e2e.win_path(d, "opened.dwb"),
                                   "CmdN;+;130", "File;+;" + e2e.win_path(d, "part.dxf"), "CoordR;+;200;100",
                                   "ESC;CoordP", "CmdN;+;118", "File;+;" + e2e.win_path(d, "inserted.dwb")])
        opened, inserted = os.path.join(d, "opened.dwb"), os.path.join(d, "inserted.dwb")
        check(e2e.wait_for(lambda: os.path.exists(opened) and os.path.exists(inserted), 40),
              "the opened and the inserted drawing are saved: %s" % e2e.error_log(d))
        time.sleep(1)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "blocks.png"))
        e2e.quit_by_typing(run.prog)
    if not (os.path.exists(opened) and os.path.exists(inserted)):
        return
    got = decoded(opened)
    heads = [g for g in got if g[0] & 0x7F == 11]
    check(len(heads) == 1 and heads[0][0] == 11 and heads[0][2] == b"PIN\0" and heads[0][1][1:3] == [3, 1]
          and close(heads[0][3][:2], [50, 40]),
          "Open gives the block PIN at (50, 40) of three members, one an attribute: %r" % got)
    attrs = [g for g in got if g[0] & 0x7F == 13]
    check(len(attrs) == 1 and attrs[0][0] & MEMBER == MEMBER and attrs[0][2] == b"P-7\0PART\0"
          and attrs[0][1][4] == 1 and close(attrs[0][3][7:9], [50, 45]),
          "the attribute PART = P-7 is a shown member of the block at (50, 45): %r" % attrs)
    dims = [g for g in got if g[0] == 8]
    check(len(dims) == 1 and dims[0][1][-1] == -2 and dims[0][2] == b"40\0" and close(dims[0][3][9:13], [0, 0, 0, 11.5]),
          "the horizontal DIMENSION is a horizontal dimension of the drawing, from (0, 0): %r" % dims)
    got = decoded(inserted)
    # The file comes in as one block "part", the block PIN nested in it.
    outer = [g for g in got if g[0] == 11 and g[2] == b"part\0" and close(g[3][:2], [200, 100])]
    check(len(outer) == 1, "Insert places the file as one block part at (200, 100): %r" % got)
    placed = [g for g in got if g[0] == 11 | 0x80 | MEMBER and g[2] == b"PIN\0" and close(g[3][:2], [250, 140])]
    check(len(placed) == 1 and placed[0][1][1:3] == [3, 1], "the block PIN at (250, 140) is nested in it: %r" % got)
    check(any(g[0] & 0x7F == 13 and g[2] == b"P-7\0PART\0" and close(g[3][7:9], [250, 145]) for g in got),
          "the inserted block keeps its attribute, moved with it: %r" % got)


IGES_CASES = [
    ("random bytes", bytes(random.Random(7).randrange(256) for _ in range(2000))),
    ("no global section", b"x" * 72 + b"S      1\n"),
]


def iges_file(entities, units):
    """An IGES file of entities (type, params, form, directory fields), in
    the fixed columns: each entity's directory entry numbered 2k + 1."""
    def wrap(text, width):
        return [text[i:i + width] for i in range(0, len(text), width)] or [""]
    g = ",".join(["1H,", "1H;", "4HTEST", "5Hx.igs", "3Hsys", "3Hpre", "32", "38", "6", "308", "15", "4HTEST",
                  "1.0", str(units), "2HMM", "1", "1.0", "15H20260101.120000", "0.001", "1000.0", "1Ha", "1Hb",
                  "11", "0", "15H20260101.120000"]) + ";"
    out = ["written by the test".ljust(72) + "S%7d" % 1]
    out += [line.ljust(72) + "G%7d" % (k + 1) for k, line in enumerate(wrap(g, 72))]
    d, p = [], []
    for k, (etype, params, form, fields) in enumerate(entities):
        de = 2 * k + 1
        lines = wrap(",".join([str(etype)] + [str(v) for v in params]) + ";", 64)
        first = len(p) + 1
        p += [line.ljust(64) + " %7d" % de for line in lines]
        f = dict(font=1, level=0, matrix=0, status="00000000", colour=1)
        f.update(fields)
        d.append("%8d%8d%8d%8d%8d%8d%8d%8d%8s" % (etype, first, 0, f["font"], f["level"], 0, f["matrix"], 0,
                                                 f["status"]))
        d.append("%8d%8d%8d%8d%8d%8s%8s%8s%8d" % (etype, 0, f["colour"], len(lines), form, "", "", "", 0))
    out += [line + "D%7d" % (k + 1) for k, line in enumerate(d)]
    out += [line + "P%7d" % (k + 1) for k, line in enumerate(p)]
    out.append(("S%7dG%7dD%7dP%7d" % (1, len(out) - 1 - len(d) - len(p), len(d), len(p))).ljust(72) + "T%7d" % 1)
    return ("\r\n".join(out) + "\r\n").encode()


# Directory entries 1, 3, 5, ...: a matrix turning by 90 degrees about Z and
# moving by (10, 0); a line and an arc placed by it; a 2D path; a surface; a
# red dashed line on level 7; a subfigure of one line drawn only through its
# instance at (100, 0) scaled by 2.
OTHER_WRITER = [
    (124, [0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0], 0, {}),
    (110, [1, 0, 0, 2, 0, 0], 0, {"matrix": 1}),
    (100, [0, 0, 0, 1, 0, 0, 1], 0, {"matrix": 1}),
    (106, [1, 3, 0, 0, 0, 5, 0, 5, 5], 11, {}),
    (128, [1, 1, 1, 1, 0, 0, 1, 0, 0], 0, {}),
    (110, [0, 0, 0, 4, 0, 0], 0, {"colour": 2, "font": 2, "level": 7}),
    (110, [0, 0, 0, 1, 0, 0], 0, {"status": "00010000"}),
    (308, [0, "3HPIN", 1, 13], 0, {"status": "00010000"}),
    (408, [15, 100, 0, 0, 2], 0, {}),
]
OTHER_WANT = [
    (2, 1, 1, "0", [2, 0], b"", [10, 1, 10, 2]),
    (3, 1, 1, "0", [], b"", [10, 0, 1, 90, 180]),
    (2, 1, 1, "0", [3, 2], b"", [0, 0, 5, 0, 5, 5]),
    (2, 2, 4, "7", [2, 0], b"", [0, 0, 4, 0]),
    (2, 1, 1, "0", [2, 0], b"", [100, 0, 102, 0]),
]


def iges_other_writer():
    """An IGES file of another writer's habits, in inches."""
    d = e2e.fresh(WORK, "iges_other")
    with open(os.path.join(d, "other.igs"), "wb") as f:
        f.write(iges_file(OTHER_WRITER, 1))
    rc, err = dxfin(d, "other", program=IGESIN)
    check(rc == 0 and err == "1 IGES entity 128 (B-spline surface) not converted\n", "igesin counts the surface: %d %r" % (rc, err))
    out = os.path.join(d, "other.dwb")
    if not os.path.exists(out):
        check(False, "other.dwb written")
        return
    got = [(t, c, lt, lev, ints, text, reals) for t, c, lt, lev, ints, text, reals in entities(out)]
    check(len(got) == len(OTHER_WANT) and all(g[:6] == w[:6] and close(g[6], w[6]) for g, w in zip(got, OTHER_WANT)),
          "the entities of the other writer, placed by their matrices: %r" % got)
    unit = [line for line in dwg_decode.decode(out) if line.startswith("header ")][0].split()[5]
    check(unit == "0", "an inch file gives an inch drawing: %s" % unit)


def iges_damaged():
    d = e2e.fresh(WORK, "iges")
    for k, (name, data) in enumerate(IGES_CASES):
        with open(os.path.join(d, "i%d.igs" % k), "wb") as f:
            f.write(data)
        rc, err = dxfin(d, "i%d" % k, program=IGESIN)
        check(rc == 2 and not os.path.exists(os.path.join(d, "i%d.dwb" % k)) and "igesin" in err,
              "IGES %s: no drawing, the reason in err: %d %r" % (name, rc, err))


def main():
    e2e.register_install(e2e.IMAGE)
    check(os.path.exists(DXFIN), "dxfin.exe is installed in the bin directory")
    small_files()
    iges_damaged()
    iges_other_writer()
    round_trip()
    open_in_program()
    blocks_in_program()
    return e2e.report("dxfin: the export read back, the small cases, Open of a DXF and of a cut one")


if __name__ == "__main__":
    sys.exit(main())
