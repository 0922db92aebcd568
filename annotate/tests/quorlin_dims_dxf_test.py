#!/usr/bin/env python3
"""Dimensions of quorlin.exe in its DXF export, typed by a user: a
horizontal and a vertical dimension on the two lines of a corner, the
drawing saved as DXF (Save as with a ".dxf" name, played from a macro).
ezdxf reads the DIMENSION entities back with their definition points: the
measured points, the point on the dimension line and the text's middle
where the dimension stands, the vertical one turned by 90 degrees.
LibreCAD, which draws a dimension from those points and not from its block,
renders the file (librecad dxf2pdf, then pdftoppm): the value is drawn by
the dimension line, and nothing at the origin, far from the drawing.  The
rendering is kept as dims_dxf_librecad.png.

    quorlin_dims_dxf_test.py
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# The corner's lines, the points the dimensions are placed at, and where
# their dimension lines lie (the placing point less the text gap).
H_LINE, V_LINE = ((20, 100), (160, 100)), ((160, 100), (160, 160))
H_AT, V_AT = (90, 140), (190, 130)
# The rendering: 1:1 in millimetres on LibreCAD's page (A4 upright), the
# drawing's origin at the page's lower left corner.
DPI = 50


def near(a, b, tol=1e-3):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def dimensions_of(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    check(not doc.audit().has_errors, "the DXF audits clean")
    return [e for e in doc.modelspace() if e.dxftype() == "DIMENSION"]


def check_groups(dims):
    check(len(dims) == 2, "two DIMENSION entities: %d" % len(dims))
    if len(dims) != 2:
        return
    by_angle = {round(d.dxf.get("angle", 0)): d for d in dims}
    h, v = by_angle.get(0), by_angle.get(90)
    check(h is not None and v is not None, "one dimension at 0 and one at 90 degrees: %r" % list(by_angle))
    if h is None or v is None:
        return
    for what, d, (p, q), at, axis in (("horizontal", h, H_LINE, H_AT, 1), ("vertical", v, V_LINE, V_AT, 0)):
        got = [tuple(d.dxf.get(g, (0, 0, 0)))[:2] for g in ("defpoint2", "defpoint3", "defpoint", "text_midpoint")]
        check(d.dxf.dimtype & 7 == 0, "%s: a linear dimension (type %d)" % (what, d.dxf.dimtype))
        check(near(got[0], p) and near(got[1], q), "%s: the measured points %r and %r: %r" % (what, p, q, got[:2]))
        line = got[2][axis]
        check(abs(line - at[axis]) < 3 and near([got[2][1 - axis]], [q[1 - axis]]),
              "%s: the point on the dimension line by %r at the second point: %r" % (what, at, got[2]))
        check(abs(got[3][1 - axis] - (p[1 - axis] + q[1 - axis]) / 2) < 10 and abs(got[3][axis] - line) < 8,
              "%s: the text's middle by the dimension line's middle: %r" % (what, got[3]))


def dark_pixels(png):
    """(width, height, set of dark pixels) of a rendering."""
    w, h, data = e2e.image_bytes(png, "pgm")
    return w, h, {(i % w, i // w) for i, v in enumerate(data[:w * h]) if v < 128}


def check_librecad(dxf):
    # dxf2pdf writes <name>.pdf into the current directory.
    shutil.copy(dxf, os.path.join(WORK, "dims_dxf_librecad.dxf"))
    pdf = os.path.join(WORK, "dims_dxf_librecad.pdf")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        subprocess.run(["librecad", "dxf2pdf", "-s", "1", "-m", "dims_dxf_librecad.dxf"], cwd=WORK, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    except subprocess.TimeoutExpired:
        check(False, "librecad dxf2pdf finishes")
        return
    check(os.path.exists(pdf), "librecad dxf2pdf writes the PDF")
    if not os.path.exists(pdf):
        return
    base = os.path.join(WORK, "dims_dxf_librecad")
    subprocess.run(["pdftoppm", "-png", "-r", str(DPI), "-singlefile", pdf, base], timeout=60)
    png = base + ".png"
    check(os.path.exists(png), "pdftoppm renders the page")
    if not os.path.exists(png):
        return
    w, h, dark = dark_pixels(png)
    px = DPI / 25.4

    def at(x, y):
        return round(x * px), round(h - y * px)

    def dark_in(x0, y0, x1, y1):
        (a, b), (c, d) = at(x0, y0), at(x1, y1)
        return sum(1 for x in range(min(a, c), max(a, c) + 1) for y in range(min(b, d), max(b, d) + 1)
                   if (x, y) in dark)

    check(dark_in(30, 99, 150, 101) > 0, "the horizontal line is drawn where it lies (the page's scale)")
    check(dark_in(H_AT[0] - 15, H_AT[1] - 4, H_AT[0] + 15, H_AT[1] + 5) > 5,
          "the horizontal dimension's value is drawn by its dimension line")
    check(dark_in(V_AT[0] - 6, 120, V_AT[0] + 2, 140) > 5,
          "the vertical dimension's value is drawn by its dimension line")
    check(dark_in(0, 0, 15, 15) == 0, "nothing is drawn at the origin: %d dark pixels" % dark_in(0, 0, 15, 15))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("dims_dxf") as run:
        if not run:
            return e2e.report("")
        e2e.typed_line(H_LINE)
        e2e.typed_line(V_LINE)
        for command, (p, q), at in (("dimhor", H_LINE, H_AT), ("dimver", V_LINE, V_AT)):
            e2e.typed_dimension(command, p, q, at)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "dims_dxf_drawn.png"))
        dxf = os.path.join(run.dir, "dims.dxf")
        e2e.play(run.dir, "dxf.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "dims.dxf")])
        check(e2e.wait_for(lambda: os.path.exists(dxf), 20), "the drawing is saved as dims.dxf")
        time.sleep(1.0)
        e2e.ran_cleanly(run)
    if os.path.exists(dxf):
        check_groups(dimensions_of(dxf))
        check_librecad(dxf)
    return e2e.report("dimensions exported with their definition points, drawn by LibreCAD where they stand")


if __name__ == "__main__":
    sys.exit(main())
