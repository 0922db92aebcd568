#!/usr/bin/env python3
"""A dimension's tolerance in the DXF export of quorlin.exe, typed by a
user: a circle of radius 20 ("circle", centre typed, radius typed) gets a
diameter dimension ("dimdia", the circle clicked; the switch key F4 opens
the text, the second switch key F3 its tolerance lines, +0.018 and +0.002
typed; the position typed, Enter storing it).  The drawing saved as DXF is
read back with ezdxf: the DIMENSION's text carries the value and both
tolerance lines in the stacked form that readers draw.  LibreCAD draws the
file, and the same file without the tolerance: the tolerance shows beside
the value.  The renderings are kept as dim_tolerance_*.png.

    quorlin_dim_tolerance_dxf_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

CENTRE, RADIUS, AT = (200, 150), 20, (250, 180)
UPPER, LOWER = "+0.018", "+0.002"
STACKED = "\\S%s^%s;" % (UPPER, LOWER)
DPI, SCALE = 200, 0.5


def session(run):
    empty, view = e2e.first_line_view("dim_tolerance")
    e2e.command("circle")
    e2e.typed_point(*CENTRE, wait=0.4)
    e2e.type_text(str(RADIUS))
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)
    e2e.command("dimdia")
    e2e.click(view, CENTRE[0] + RADIUS, CENTRE[1])
    e2e.keys("F4")       # the text in the line editor
    time.sleep(0.8)
    e2e.keys("F3")       # its tolerance lines: the upper, then the lower
    time.sleep(0.8)
    for line in (UPPER, LOWER):
        e2e.type_text(line)
        e2e.keys("Return")
        time.sleep(0.6)
    e2e.typed_point(*AT, wait=0.6)
    e2e.keys("Return")
    time.sleep(0.6)
    e2e.keys("Escape")
    time.sleep(0.6)
    dxf = os.path.join(run.dir, "tolerance.dxf")
    e2e.play(run.dir, "dxf.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "tolerance.dxf")])
    check(e2e.wait_for(lambda: os.path.exists(dxf), 20), "the drawing is saved as DXF: %s" % e2e.error_log(run.dir))
    time.sleep(1.0)
    e2e.ran_cleanly(run)
    return dxf


def check_dxf(dxf):
    import ezdxf
    doc = ezdxf.readfile(dxf)
    check(not doc.audit().has_errors, "the DXF audits clean")
    dims = list(doc.modelspace().query("DIMENSION"))
    check(len(dims) == 1, "one DIMENSION: %d" % len(dims))
    if not dims:
        return None
    text = dims[0].dxf.get("text", "")
    check(text == "%%c 40" + STACKED, "the value with its stacked tolerance: %r" % text)
    return dims[0].dxf.get("text_midpoint")


def check_librecad(dxf, middle):
    with open(dxf, "rb") as f:
        data = f.read()
    bare = os.path.join(WORK, "dim_tolerance_bare.dxf")
    with open(bare, "wb") as f:
        f.write(data.replace(STACKED.encode(), b""))
    ours = e2e.librecad_page(dxf, "dim_tolerance_export", DPI, SCALE)
    without = e2e.librecad_page(bare, "dim_tolerance_bare", DPI, SCALE)
    if not ours or not without or middle is None:
        return
    w, h, dark = ours
    px = SCALE * DPI / 25.4
    cx, cy = middle[0] * px, h - middle[1] * px
    near = {p for p in dark ^ without[2] if math.hypot(p[0] - cx, p[1] - cy) < 25 * px}
    far = {p for p in dark ^ without[2] if math.hypot(p[0] - cx, p[1] - cy) >= 25 * px}
    check(len(near) > 20 and not far, "LibreCAD draws the tolerance by the value: %d pixels more there, %d elsewhere"
          % (len(near), len(far)))


def main():
    e2e.register_install(e2e.IMAGE)
    dxf = None
    with e2e.running("dim_tolerance") as run:
        if not run:
            return e2e.report("")
        dxf = session(run)
    if dxf and os.path.exists(dxf):
        middle = check_dxf(dxf)
        check_librecad(dxf, middle)
    return e2e.report("a diameter's tolerance reaches the DXF text that LibreCAD draws")


if __name__ == "__main__":
    sys.exit(main())
