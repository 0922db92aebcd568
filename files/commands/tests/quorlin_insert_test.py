#!/usr/bin/env python3
"""Saving selections, inserting drawings and blocks and the names file in
quorlin.exe end to end, by played macros on a drawing of 5 lines: command
120 saves the first line as a drawing file relative to a base point, 129
the second as a text block file with Enter at the base point, 121 inserts
that drawing file at another point, 130 places the block once and again
at twice its size (the switch key's menu, its scale), 156 writes
the names and texts; after the level's name is changed in the names file,
157 reads it back.  A millimetre drawing with a parameter group inserted
into an inch drawing is scaled by 1/25.4 about its origin and moved to the
base point when kept; discarded after two moves it leaves neither entities
nor groups.  The files are read back by the independent decoder of
the drawing files.

    quorlin_insert_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402
from drawing_files import drawing, groups, line_entities  # noqa: E402

WORK, IMAGE, EXE = e2e.WORK, e2e.IMAGE, e2e.program()
check = e2e.check

A_LINES = [(0.0, 10.0 * i, 100.0, 10.0 * i) for i in range(5)]


def levels(path):
    return [line.split()[1] for line in dwg_decode.decode(path) if line.startswith("level ")]


def pick(x, y):
    return ["SegR;+;_;%g;%g" % (x, y), "RET;SegR"]


e2e.register_install(IMAGE)
d = e2e.fresh(WORK, "insert")
drawing(os.path.join(d, "a.dwb"), A_LINES)
INCH_LINES = [(0.0, 0.0, 2.0, 0.0)]
drawing(os.path.join(d, "inch.dwb"), INCH_LINES, inch=True)
drawing(os.path.join(d, "mm.dwb"), [(0.0, 0.0, 25.4, 0.0), (0.0, 0.0, 0.0, 50.8)], group=3)
w = lambda name: e2e.win_path(d, name)  # noqa: E731
files = {n: os.path.join(d, n) for n in ("part.dwb", "blk.bka", "out.dwb", "names.txt", "out2.dwb")}
with e2e.running("insert", "Quorlin", args=("a.dwb",), prepared=True) as run:
    if run:
        e2e.play(d, "save.mcr",
                 ["CmdN;+;120", "File;+;" + w("part.dwb"), "CoordR;+;50;0"] + pick(50, 0)
                 + ["CmdN;+;129", "File;+;" + w("blk.bka"), "RET;CoordP"] + pick(50, 10))
        check(e2e.wait_for(lambda: os.path.exists(files["blk.bka"]), 60),
              "commands 120 and 129 wrote their files: %s" % e2e.error_log(d))
        time.sleep(1)
        if os.path.exists(files["part.dwb"]):
            check(line_entities(files["part.dwb"]) == [(-50.0, 0.0, 50.0, 0.0)],
                  "part.dwb: the first line relative to (50, 0): %r" % line_entities(files["part.dwb"]))
        if os.path.exists(files["blk.bka"]):
            got = [l for l in dwg_decode.decode(files["blk.bka"]) if l.startswith("entity")]
            check(len(got) == 1 and "| 0 10 100 10 |" in got[0], "blk.bka: the second line unchanged: %r" % got)
        # A selection saved under a ".dxf" name goes through the DXF export,
        # shifted by minus the base point; ezdxf reads it back.
        sel_dxf = os.path.join(d, "sel.dxf")
        e2e.play(d, "save_dxf.mcr", ["CmdN;+;120", "File;+;" + w("sel.dxf"), "CoordR;+;50;0"] + pick(50, 20))
        check(e2e.wait_for(lambda: os.path.exists(sel_dxf), 60), "command 120 wrote sel.dxf: %s" % e2e.error_log(d))
        time.sleep(1)
        if os.path.exists(sel_dxf):
            import ezdxf
            doc = ezdxf.readfile(sel_dxf)
            lines = [(round(e.dxf.start[0], 6), round(e.dxf.start[1], 6), round(e.dxf.end[0], 6),
                      round(e.dxf.end[1], 6)) for e in doc.modelspace() if e.dxftype() == "LINE"]
            check(lines == [(-50.0, 20.0, 50.0, 20.0)], "sel.dxf: the third line relative to (50, 0): %r" % lines)
        e2e.play(d, "insert.mcr",
                 ["CmdN;+;121", "File;+;" + w("part.dwb"), "CoordR;+;250;0", "Panel;+;0;1;1;;",
                  "CmdN;+;130", "File;+;" + w("blk.bka"), "CoordR;+;0;100",
                  "ICmdN;+;221", "Menu;+;2", "Double;+;1;2", "CoordR;+;0;200", "ESC;CoordP",
                  "CmdN;+;156", "File;+;" + w("names.txt"),
                  "CmdN;+;118", "File;+;" + w("out.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(files["out.dwb"]), 60),
              "the drawing with the insertions is saved: %s" % e2e.error_log(d))
        time.sleep(1)
        if os.path.exists(files["out.dwb"]):
            want = sorted(A_LINES + [(200.0, 0.0, 300.0, 0.0), (0.0, 110.0, 100.0, 110.0),
                                     (0.0, 220.0, 200.0, 220.0)])
            check(line_entities(files["out.dwb"]) == want,
                  "out.dwb: A, the drawing at (250, 0), the block at (0, 100) and, scaled by 2 through the "
                  "switch key's menu, at (0, 200): %r" % line_entities(files["out.dwb"]))
        if os.path.exists(files["names.txt"]):
            with open(files["names.txt"], "rb") as f:
                names = f.read().decode("latin-1").split("\r\n")
            check(names[:2] == ["# 2D layers", "0"] and "# 2D objects" in names and "# 3D objects" in names,
                  "names.txt holds its sections: %r" % names)
            names[1] = "walls"
            with open(files["names.txt"], "wb") as f:
                f.write("\r\n".join(names).encode("latin-1"))
            e2e.play(d, "names.mcr", ["CmdN;+;157", "File;+;" + w("names.txt"),
                                      "CmdN;+;118", "File;+;" + w("out2.dwb")])
            check(e2e.wait_for(lambda: os.path.exists(files["out2.dwb"]), 60),
                  "the drawing with the names read back is saved: %s" % e2e.error_log(d))
            time.sleep(1)
            if os.path.exists(files["out2.dwb"]):
                check(levels(files["out2.dwb"]) == ["walls"], "157 renamed the level: %r" % levels(files["out2.dwb"]))
        # Millimetres into inches: discarded after two moves, then kept.
        e2e.play(d, "units.mcr",
                 ["CmdN;+;119", "File;+;" + w("inch.dwb"),
                  "CmdN;+;121", "File;+;" + w("mm.dwb"), "CoordR;+;5;5",
                  "Panel;+;0;2;1;;", "CoordR;+;0;0", "CoordR;+;1;0",
                  "Panel;+;0;2;1;;", "CoordR;+;0;0", "CoordR;+;0;1",
                  "Panel;+;0;3;1;;",
                  "CmdN;+;118", "File;+;" + w("disc.dwb"),
                  "CmdN;+;121", "File;+;" + w("mm.dwb"), "CoordR;+;5;5", "Panel;+;0;1;1;;",
                  "CmdN;+;118", "File;+;" + w("kept.dwb")])
        kept = os.path.join(d, "kept.dwb")
        check(e2e.wait_for(lambda: os.path.exists(kept), 60), "the inch drawings are saved: %s" % e2e.error_log(d))
        time.sleep(1)
        disc = os.path.join(d, "disc.dwb")
        if os.path.exists(disc):
            check(line_entities(disc) == INCH_LINES and groups(disc) == [],
                  "discarded after two moves: nothing left (%r, groups %r)" % (line_entities(disc), groups(disc)))
        if os.path.exists(kept):
            want = sorted(INCH_LINES + [(5.0, 5.0, 6.0, 5.0), (5.0, 5.0, 5.0, 7.0)])
            check(line_entities(kept) == want, "kept: scaled by 1/25.4, then moved: %r" % line_entities(kept))
            check(len(groups(kept)) == 1 and groups(kept)[0] != 0, "kept: the group came with it: %r" % groups(kept))
        check(run.prog.poll() is None, "the program runs on")
sys.exit(e2e.report("insert: selections saved, drawing and block inserted, names written and read"))
