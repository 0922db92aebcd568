#!/usr/bin/env python3
"""The shipped title block placed in quorlin.exe as a user places it: a
played macro names the drawing, runs "catinf1" (command 206) with the
shipped template "titleblk.ims", gives the origin, clicks into the box of
Name and types a name, and ends; the drawing saved as DXF and read back
with ezdxf holds the title block's frame lines (the outline 180 x 40 and the
lines between its boxes), the captions of its boxes and the typed value in
the box of Name.

    catalog_title_block_test.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
check = e2e.check
ORIGIN = (20.0, 30.0)
CAPTIONS = ("Name", "Drawing", "Material", "Scale", "Mass", "Drawn by", "Date")


def segments(msp):
    """Every straight piece of the modelspace: LINEs and polyline segments,
    each as ((x0, y0), (x1, y1)) rounded to 0.01."""
    out = []
    r = lambda p: (round(p[0], 2), round(p[1], 2))  # noqa: E731
    for e in msp.query("LINE"):
        out.append((r(e.dxf.start), r(e.dxf.end)))
    for e in msp.query("LWPOLYLINE"):
        pts = [r(p[:2]) for p in e.get_points()]
        out += list(zip(pts, pts[1:]))
    for e in msp.query("POLYLINE"):
        pts = [r(v.dxf.location) for v in e.vertices]
        out += list(zip(pts, pts[1:]))
    return out


def has_segment(segs, a, b):
    """Whether a piece runs from a to b (either way), relative to the origin."""
    a = (round(ORIGIN[0] + a[0], 2), round(ORIGIN[1] + a[1], 2))
    b = (round(ORIGIN[0] + b[0], 2), round(ORIGIN[1] + b[1], 2))
    return (a, b) in segs or (b, a) in segs


def main():
    e2e.register_install(IMAGE)
    with e2e.running("titleblock") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        template = "Z:" + os.path.join(IMAGE, "lib", "cfg", "titleblk.ims").replace("/", "\\")
        inf = os.path.join(d, "tb.inf")
        e2e.play(d, "place.mcr", [
            "CmdN;+;118", "File;+;" + e2e.win_path(d, "tb.dwb"),
            "CmdN;+;206", "File;+;" + template,
            "CoordP;+;_;%g;%g" % ORIGIN,
            "CoordP;+;_;%g;%g" % (ORIGIN[0] + 10, ORIGIN[1] + 30),
            "Str;+;Shaft",
            "ESC;CoordP",
            "Y-N;+;1"])
        check(e2e.wait_for(lambda: os.path.exists(inf), 30), "catinf1 writes the description tb.inf")
        doc = e2e.dxf_saved(d, "tb.dxf")
        check(doc is not None, "tb.dxf is written and ezdxf reads and audits it")
        if doc is not None:
            msp = doc.modelspace()
            segs = segments(msp)
            for a, b in (((0, 0), (180, 0)), ((180, 0), (180, 40)), ((180, 40), (0, 40)), ((0, 40), (0, 0)),
                         ((0, 20), (180, 20)), ((0, 10), (180, 10)), ((100, 0), (100, 40)), ((60, 10), (60, 20))):
                check(has_segment(segs, a, b), "the frame holds the line %r - %r: %r" % (a, b, segs))
            texts = [e.dxf.text for e in msp.query("TEXT")] + [e.text for e in msp.query("MTEXT")]
            for caption in CAPTIONS:
                check(caption in texts, "the frame holds the caption %r: %r" % (caption, texts))
            check("Shaft" in texts, "the typed name stands in the drawing: %r" % texts)
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("the shipped title block is placed with its frame lines, captions and values")


if __name__ == "__main__":
    sys.exit(main())
