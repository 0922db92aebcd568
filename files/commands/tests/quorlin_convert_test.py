#!/usr/bin/env python3
"""The batch conversion dialog (command 254) in quorlin.exe end to end, by
played macros, with stand-in readers in the installation's bin directory:
a folder of DXF files with a blank in its name becomes drawings (one reader
fails, one writes nothing), the same folder becomes block files after the
options dialog chose that, one picked file alone is converted, a folder of
IGES files becomes drawings, and a folder of drawings becomes DXF files
that ezdxf reads and audits clean; converting those drawings again asks
once about the existing outputs and "overwrite all" rewrites both.

    quorlin_convert_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
STUBS = os.path.join(os.environ["QUORLIN_BINARY_DIR"], "files", "commands", "tests", "bin")
STAND_INS = {name: os.path.join(STUBS, name) for name in ("dxfin.exe", "igesin.exe")}
check = e2e.check

# Answerable items of the dialog, counted in its order.
DIR_FIELD, TARGET_FIELD, PATTERN_FIELD, FILE_LIST = 9, 10, 11, 13
KIND_DXF_OUT, KIND_IGES_IN = 6, 7
OPTIONS, CONVERT, BACK = 14, 17, 19
# The options dialog: the third block mode, OK.
BLOCKS_APART, OPTIONS_OK = 7, 15
OVERWRITE_ALL = 2


def convert(source, target, pattern):
    return ["Panel;+;3;%d;1;" % CONVERT, ">Text;%d;%s" % (DIR_FIELD, source),
            ">Text;%d;%s" % (TARGET_FIELD, target), ">Text;%d;%s" % (PATTERN_FIELD, pattern)]


def runs(d, program):
    """The words of each run, without "-e" and the report's path, which is
    checked to lie in a folder of its own, not the working folder."""
    path = os.path.join(d, program + "_runs.txt")
    if not os.path.exists(path):
        return []
    out = []
    with open(path, "rb") as f:
        # Each run a line, every word after a '|'.
        for words in (line.split("|")[1:] for line in f.read().decode("latin-1").splitlines()):
            at = words.index("-e") if "-e" in words else -1
            report = words[at + 1] if 0 <= at < len(words) - 1 else ""
            check(report.lower().endswith("\\err") and not report.lower().startswith(e2e.win_path(d, "").lower()),
                  "the reader's report goes to a file of the run's own: %r" % words)
            out.append(words[:at] + words[at + 2:] if at >= 0 else words)
    return out


# The stand-ins take the place of the installation's readers.
e2e.register_install(e2e.image_with(IMAGE, STAND_INS, os.path.join(WORK, "image")))
d = e2e.fresh(WORK, "convert")
w = lambda *names: e2e.win_path(d, os.path.join(*names))  # noqa: E731
for sub in ("src dir", "igs", "dwbs", "out", "blk", "pick", "igsout", "dxfout"):
    os.makedirs(os.path.join(d, sub))
drawing(os.path.join(d, "template.dwb"), [(0.0, 0.0, 100.0, 50.0)])
with open(os.path.join(d, "template.dwb"), "rb") as f:
    DRAWING = f.read()
for name, data in (("a.b.dxf", b"WRITE" + DRAWING), ("bad.dxf", b"no drawing"), ("silent.dxf", b"EMPTY")):
    with open(os.path.join(d, "src dir", name), "wb") as f:
        f.write(data)
with open(os.path.join(d, "igs", "p.igs"), "wb") as f:
    f.write(b"WRITE" + DRAWING)
drawing(os.path.join(d, "dwbs", "w1.dwb"), [(0.0, 0.0, 10.0, 0.0)])
drawing(os.path.join(d, "dwbs", "w2.dwb"), [(0.0, 0.0, 0.0, 20.0), (5.0, 5.0, 15.0, 5.0)])

with e2e.running("convert", "Quorlin", prepared=True) as run:
    if run:
        e2e.play(d, "dxf_in.mcr",
                 ["CmdN;+;254"] + convert(w("src dir"), w("out"), "*.dxf")
                 + ["Panel;+;0;%d;1;" % OPTIONS, "Panel;+;0;%d;1;" % BLOCKS_APART, "Panel;+;0;%d;1;" % OPTIONS_OK]
                 + convert(w("src dir"), w("blk"), "*.dxf")
                 + ["Panel;+;1;%d;0;a.b.dxf" % FILE_LIST, ">Text;%d;%s" % (TARGET_FIELD, w("pick"))]
                 + ["Panel;+;0;%d;1;" % KIND_IGES_IN] + convert(w("igs"), w("igsout"), "*.igs")
                 + ["Panel;+;0;%d;1;" % KIND_DXF_OUT] + convert(w("dwbs"), w("dxfout"), "*.dwb")
                 + convert(w("dwbs"), w("dxfout"), "*.dwb") + ["Panel;+;0;%d;1;" % OVERWRITE_ALL]
                 + ["Panel;+;0;%d;1;" % BACK, "CmdN;+;118", "File;+;" + w("done.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(os.path.join(d, "done.dwb")), 90),
              "the conversions ran and the dialog closed: %s" % e2e.error_log(d))
        time.sleep(1)
        src, out = w("src dir"), w("out")
        dxf_runs = runs(d, "dxfin")
        low = lambda r: [x.lower() for x in r]  # noqa: E731
        want = [["-o", out + "\\" + b + ".dwb", "-s", src + "\\" + b + ".dxf"] for b in ("a.b", "bad", "silent")]
        got = dxf_runs[:3]
        check([low(r) for r in got] == [low(r) for r in want],
              "dxfin got -o, the output and -s with the folder with its blank as one word: %r" % got)
        check(os.path.exists(os.path.join(d, "out", "a.b.dwb")), "a.b.dxf became out\\a.b.dwb")
        check(not os.path.exists(os.path.join(d, "out", "bad.dwb")), "the failed file wrote nothing")
        blk = dxf_runs[3:6]
        check(len(blk) == 3 and all(r[0] == "-o" and r[2:4] == ["-bc", "-s"] and r[1].lower().endswith(".bkb") for r in blk),
              "block mode: -bc before -s and .bkb outputs: %r" % blk)
        check(os.path.exists(os.path.join(d, "blk", "a.b.bkb")), "a.b.dxf became blk\\a.b.bkb")
        picked = dxf_runs[6:]
        check(len(picked) == 1 and picked[0][1].lower().endswith("pick\\a.b.bkb"),
              "a picked file is converted alone: %r" % picked)
        iges = runs(d, "igesin")
        check(len(iges) == 1 and iges[0][0] == "-o" and iges[0][1].lower().endswith("igsout\\p.dwb")
              and iges[0][2].lower().endswith("igs\\p.igs"), "igesin got -o, the output and the file: %r" % iges)
        check(os.path.exists(os.path.join(d, "igsout", "p.dwb")), "p.igs became igsout\\p.dwb")
        import ezdxf
        from ezdxf import recover
        for name, count in (("w1.dxf", 1), ("w2.dxf", 2)):
            path = os.path.join(d, "dxfout", name)
            check(os.path.exists(path), "the drawing became %s" % name)
            if os.path.exists(path):
                doc, auditor = recover.readfile(path)
                lines = [e for e in doc.modelspace() if e.dxftype() == "LINE"]
                check(len(lines) == count and not auditor.has_errors,
                      "%s: %d lines, audited clean (%d lines, errors %r)"
                      % (name, count, len(lines), [str(e) for e in auditor.errors]))
        check(run.prog.poll() is None, "the program runs on")
sys.exit(e2e.report("convert: folders of DXF and IGES files to drawings and block files, drawings to DXF"))
