#!/usr/bin/env python3
"""The file commands on quorlin.exe end to end: a macro played with "!name"
opens a text drawing of an A3 millimetre sheet with one line, converts it to
inches (and finds nothing to undo afterwards), saves it as a binary drawing,
opens that file again and saves it as a text drawing; a second macro deletes
the binary file.  The inch drawing's DXF and IGES exports, opened again
through dxfin and igesin, are inch drawings again.  The files are read back by the independent
decoder of the drawing files (files/tests/dwg_decode.py).

    quorlin_files_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "NONAME"

check = e2e.check


def source_drawing(path):
    """The shipped default drawing as a text drawing on an A3 sheet, with the
    line (0, 0)-(25.4, 50.8)."""
    with open(os.path.join(SOURCE, "data", "lib", "cfg", "defdr.con"), "rb") as f:
        lines = f.read().decode().split("\r\n")[:34]
    lines[7] = "1 1 420 297 3"
    lines = [line.replace("430 307", "420 297") for line in lines]
    e2e.write_crlf(path, ["100146"] + lines + ["2 1 1 0 0 2 0 4 0", "2 0", "0 0 25.4 50.8", "0 0 1 0 0 0 0 0 0"])


def dump(path):
    """The decoder's dump as {kind: [lines]}."""
    out = {}
    for line in dwg_decode.decode(path):
        out.setdefault(line.split()[0], []).append(line)
    return out


def numbers(line):
    return [float(v) for v in line.split()[1:]]


def answer_notices():
    """The start-up notices wait for a key each; a last key other than Esc
    so that no Esc is left over."""
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    e2e.keys("BackSpace")
    time.sleep(0.3)


def check_inch_drawing(what, path):
    got = dump(path)
    header = numbers(got["header"][0])
    values = numbers(got["values"][0])
    check(header[4] == 0, "%s: the unit flag says inches (%r)" % (what, header[4]))
    check(abs(values[2] - 16.5354) < 1e-3 and abs(values[3] - 11.6929) < 1e-3,
          "%s: sheet %g x %g" % (what, values[2], values[3]))
    check(values[6:12] == [0.5, 0.5, 0.5, 0.5, 5, 5], "%s: snap, grid, coarse grid %r" % (what, values[6:12]))
    lines = [e for e in got.get("entity", []) if e.split()[1] == "2"]
    check(len(lines) == 1, "%s: one line (%r)" % (what, got.get("entity")))
    if lines:
        reals = [float(v) for v in lines[0].split("|")[3].split()]
        check(all(abs(a - b) < 1e-9 for a, b in zip(reals, [0, 0, 1, 2])) and len(reals) == 4,
              "%s: the line runs (0, 0)-(1, 2): %r" % (what, reals))


def check_exports(d):
    """Save as with a ".dxf" name wrote the DXF export, with ".igs" the IGES
    export; each read back by its own reader."""
    dxf = os.path.join(d, "inch.dxf")
    check(os.path.exists(dxf), "inch.dxf written")
    if os.path.exists(dxf):
        try:
            import ezdxf
            doc = ezdxf.readfile(dxf)
            auditor = doc.audit()
            check(not auditor.has_errors, "inch.dxf audits clean")
            points = []
            for e in doc.modelspace():
                if e.dxftype() == "LINE":
                    points.append((e.dxf.start[0], e.dxf.start[1], e.dxf.end[0], e.dxf.end[1]))
                elif e.dxftype() in ("LWPOLYLINE", "POLYLINE"):
                    p = [tuple(v)[:2] for v in e.get_points()] if e.dxftype() == "LWPOLYLINE" \
                        else [tuple(v.dxf.location)[:2] for v in e.vertices]
                    points.append(tuple(c for xy in p for c in xy))
            check(any(all(abs(a - b) < 1e-6 for a, b in zip(p, (0, 0, 1, 2))) for p in points),
                  "inch.dxf holds the line (0, 0)-(1, 2): %r" % points)
        except ImportError:
            check(False, "ezdxf is installed")
    igs = os.path.join(d, "inch.igs")
    check(os.path.exists(igs), "inch.igs written")
    reader = os.path.join(os.environ["QUORLIN_BINARY_DIR"], "tools", "iges_check")
    if os.path.exists(igs) and os.path.exists(reader):
        r = subprocess.run([reader, igs], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
        check(r.returncode == 0, "inch.igs reads back: %s" % r.stdout[-300:])


def check_exports_reopened(d):
    """The inch drawing's DXF and IGES exports opened again (File > Open
    through dxfin and igesin) and saved: still an inch drawing, its line in
    inches, and the settings it takes from the installed millimetre default
    drawing (sheet, text height) in inches too.  ezdxf reads the unit from
    the DXF header."""
    try:
        import ezdxf
        dxf = os.path.join(d, "inch.dxf")
        if os.path.exists(dxf):
            header = ezdxf.readfile(dxf).header
            check(header.get("$INSUNITS") == 1 and header.get("$MEASUREMENT") == 0,
                  "inch.dxf names the inch: $INSUNITS %r, $MEASUREMENT %r"
                  % (header.get("$INSUNITS"), header.get("$MEASUREMENT")))
    except ImportError:
        check(False, "ezdxf is installed")
    with open(os.path.join(IMAGE, "lib", "cfg", "defdr.con"), "rb") as f:
        defaults = [float(v) for v in f.read().decode().split("\r\n")[7].split()]
    for export, saved in (("inch.dxf", "fromdxf.dwb"), ("inch.igs", "fromiges.dwb")):
        e2e.play(d, "reopen_" + saved[:-4] + ".mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, export),
                                                     "CmdN;+;118", "File;+;" + e2e.win_path(d, saved)])
        path = os.path.join(d, saved)
        check(e2e.wait_for(lambda: os.path.exists(path), 60), "%s opened and saved as %s: %s"
              % (export, saved, e2e.error_log(d)))
        if not os.path.exists(path):
            continue
        time.sleep(1.0)
        got = dump(path)
        header = numbers(got["header"][0])
        values = numbers(got["values"][0])
        check(header[4] == 0, "%s opened again: the unit flag says inches (%r)" % (export, header[4]))
        check(all(abs(values[k] * 25.4 - defaults[k]) < 1e-3 for k in (2, 3, 4)),
              "%s opened again: the default sheet %g x %g and text height %g in inches: %r"
              % (export, defaults[2], defaults[3], defaults[4], values[2:5]))
        lines = [e for e in got.get("entity", []) if e.split()[1] == "2"]
        reals = [float(v) for v in lines[0].split("|")[3].split()] if len(lines) == 1 else []
        check(len(reals) == 4 and all(abs(a - b) < 1e-5 for a, b in zip(reals, [0, 0, 1, 2])),
              "%s opened again: one line (0, 0)-(1, 2): %r" % (export, got.get("entity")))


e2e.register_install(IMAGE)
d = e2e.fresh(WORK, "files")
source_drawing(os.path.join(d, "a3.dwa"))
prog = e2e.start(EXE, d)
try:
    geometry = e2e.wait_window(prog, TITLE)
    check(geometry is not None, "the program starts with the empty drawing NONAME")
    if geometry:
        answer_notices()
        e2e.play(d, "convert.mcr", [
            "CmdN;+;119", "File;+;" + e2e.win_path(d, "a3.dwa"),
            "CmdN;+;195", "Panel;+;0;1;1;Quorlin",
            "CmdN;+;235", "Wt;+",
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "conv.dwa")])
        conv = os.path.join(d, "conv.dwa")
        check(e2e.wait_for(lambda: os.path.exists(conv), 60), "the macro saved conv.dwa: %s" % e2e.error_log(d))
        # Saved as a text drawing, the drawing takes the binary form of that
        # name and stays modified (the title's mark).
        check(e2e.wait_for(lambda: e2e.window_geometry("conv*") is not None, 20),
              "the title names conv.dwb, marked modified: %r" % e2e.titles())
        if os.path.exists(conv):
            check_inch_drawing("conv.dwa", conv)
        e2e.play(d, "reopen.mcr", [
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "inch.dwb"),
            "CmdN;+;119", "File;+;" + e2e.win_path(d, "inch.dwb"),
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "inch.dxf"),
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "inch.igs"),
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "again.dwa")])
        again = os.path.join(d, "again.dwa")
        check(e2e.wait_for(lambda: os.path.exists(again), 60), "the macro saved again.dwa: %s" % e2e.error_log(d))
        check(e2e.wait_for(lambda: e2e.window_geometry("again") is not None, 20),
              "the title names again.dwb: %r" % e2e.titles())
        check_exports(d)
        binary = os.path.join(d, "inch.dwb")
        if os.path.exists(binary):
            check_inch_drawing("inch.dwb", binary)
        check(os.path.exists(binary), "inch.dwb saved")
        if os.path.exists(again):
            check_inch_drawing("again.dwa (read from inch.dwb)", again)
        # The text drawing leaves the drawing modified; the binary file is
        # the one the drawing was opened from, and the one deleted.
        e2e.play(d, "delete.mcr", ["CmdN;+;107", "Y-N;+;1"])
        check(e2e.wait_for(lambda: not os.path.exists(binary), 60), "command 107 deleted inch.dwb")
        check(os.path.exists(again), "the text drawing stays")
        # A second drawing window with the millimetre drawing, saved without
        # questions as a3.dwb, and its settings saved as the default drawing.
        e2e.play(d, "second.mcr", ["CmdN;+;217", "File;+;" + e2e.win_path(d, "a3.dwa"),
                            "CmdN;+;328",
                            "CmdN;+;123", "Y-N;+;1"])
        a3 = os.path.join(d, "a3.dwb")
        defaults = os.path.join(d, "cfg", "defdr.con")
        check(e2e.wait_for(lambda: os.path.exists(a3) and os.path.exists(defaults), 60),
              "command 328 saved a3.dwb and command 123 the defaults: %s" % e2e.error_log(d))
        check(e2e.wait_for(lambda: e2e.window_geometry("a3") is not None, 20), "the new window shows a3: %r" % e2e.titles())
        if os.path.exists(a3):
            values = numbers(dump(a3)["values"][0])
            check(values[2:4] == [420, 297], "a3.dwb keeps the millimetre sheet: %r" % values[2:4])
        if os.path.exists(defaults):
            with open(defaults, "rb") as f:
                lines = f.read().decode("latin-1").split("\r\n")
            check(lines[7] == "1 1 420 297 3", "the default drawing has the A3 sheet: %r" % lines[7:9])
            check(lines[14:16] == ["0", "1 1 0"], "the default drawing has the one level: %r" % lines[14:16])
        check_exports_reopened(d)
        check(prog.poll() is None, "the program runs on")
finally:
    e2e.stop(prog)

# The drawing named on the command line is opened at the start.
prog = e2e.start(EXE, d, "again.dwa")
try:
    if e2e.wait_window(prog, "Quorlin", 60):
        answer_notices()
    check(e2e.wait_for(lambda: e2e.window_geometry("Quorlin 6.2-0.3 again") is not None, 30),
          "the drawing named on the command line opens: %r" % e2e.titles())
finally:
    e2e.stop(prog)
sys.exit(e2e.report("files: open, units, save, reopen and delete passed"))
