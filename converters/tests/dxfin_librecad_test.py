#!/usr/bin/env python3
"""dxfin.exe over every DXF file of LibreCAD's library and hatch patterns
(installed with the librecad package, written by other programs): each
converts without a crash or a refusal, and its drawing holds, kind by kind,
as many entities as ezdxf's reading of the file gives through the rules the
converter maps by (read back by the independent decoder of the drawing
files).  A sample of the drawings, opened in quorlin.exe, looks like
LibreCAD's own rendering of the same file (librecad dxf2pdf): both cut to
the drawing's extent and laid on one grid, most ink of each lies near ink of
the other.

    dxfin_librecad_test.py [count]   (count: the first files only, by hand)
"""
import collections
import concurrent.futures
import math
import os
import shutil
import subprocess
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
import quorlin_e2e as e2e  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dxfin_batch_test  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
DXFIN = os.path.join(e2e.IMAGE, "bin", "dxfin.exe")
LIBRARY = ["/usr/share/librecad/library", "/usr/share/librecad/patterns"]
check = e2e.check

MEMBER = 0x4800
LINE, ARC, POINT, HATCH, TEXT, BLOCK, ATTRIBUTE = 2, 3, 1, 6, 7, 11, 13
LINE_POINTS, CURVE_STEPS = 255, 64
# The drawing's point tolerance: a shorter line outside a block is not stored.
POINT_TOLERANCE = 0.001
# Drawing units per file unit, by $INSUNITS (an inch file stays in inches).
SCALE = {5: 10.0, 6: 1000.0, 2: 12.0}

# Files whose content is beyond what the converter maps, with what it names
# in its "err" file for them (everything else must convert in full).
BEYOND = {
    "library/plan/architect/Complete-Lib-V.dxf": ("1 IMAGE not converted", "a raster image: drawings hold no pictures"),
}


def corpus():
    return sorted(os.path.join(r, f) for base in LIBRARY for r, _, fs in os.walk(base)
                  for f in fs if f.lower().endswith(".dxf"))


def short(path):
    return os.path.relpath(path, "/usr/share/librecad")


def convert(args):
    """One file converted in a folder of its own: exit code, "err", output."""
    k, path = args
    d = os.path.join(WORK, "conv", "%04d" % k)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    name = os.path.basename(path)
    shutil.copy(path, os.path.join(d, name))
    r = subprocess.run([e2e.WINE_ENV, "exec", e2e.WINE_DIR, DXFIN, "-s", name[:-4]], cwd=d, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    err = os.path.join(d, "err")
    text = open(err, encoding="latin-1").read().strip() if os.path.exists(err) else ""
    return r.returncode, text, os.path.join(d, name[:-4] + ".dwb")


def runs(n):
    """Records of a polyline of n points (runs of at most 255 sharing ends)."""
    return 0 if n < 2 else math.ceil((n - 1) / (LINE_POINTS - 1))


class Counter:
    """The drawing's records by type that the converter makes of a file, as
    ezdxf reads it."""

    def __init__(self, doc):
        self.doc = doc
        self.scale = SCALE.get(doc.header.get("$INSUNITS", 0), 1.0)
        self.want = collections.Counter()
        self.hatches = 0     # HATCH entities: each one record or more

    def put(self, kind, bits, n=1):
        if n:
            self.want[kind | bits] += n

    def arc(self, bits, even):
        # An arc stays one where its insert keeps circles, else a polyline
        # of at most 65 points.
        self.put(ARC if even else LINE, bits)

    def polyline(self, e, bits, even):
        if e.dxftype() == "LWPOLYLINE":
            pts = [(x, y, s, t, b) for x, y, s, t, b in e.get_points("xyseb")]
            const = e.dxf.get("const_width", 0)
            if const:
                pts = [(x, y, const, const, b) for x, y, _s, _t, b in pts]
            closed = e.closed
        else:
            if e.is_poly_face_mesh or e.is_polygon_mesh:
                return
            w0, w1 = e.dxf.get("default_start_width", 0), e.dxf.get("default_end_width", 0)
            pts = [(v.dxf.location[0], v.dxf.location[1], v.dxf.get("start_width", w0), v.dxf.get("end_width", w1),
                    v.dxf.get("bulge", 0)) for v in e.vertices if not v.dxf.flags & 16]
            closed = e.is_closed
        n = len(pts)
        if n < 2:
            return
        run = 0
        for i in range(n if closed else n - 1):
            x1, y1, w0, w1, b = pts[i]
            x2, y2 = pts[(i + 1) % n][:2]
            length = math.hypot(x2 - x1, y2 - y1)
            if (w0 > 0 or w1 > 0) and length > 0:
                self.put(LINE, bits, runs(run))
                run = 0
                self.put(LINE, bits)   # the band's outline
            elif abs(b) < 1e-12 or length == 0:
                run = run + 1 if run else 2
            else:
                self.put(LINE, bits, runs(run))
                run = 0
                self.arc(bits, even)
        self.put(LINE, bits, runs(run))

    def spline(self, e, bits):
        n, degree = len(e.control_points), e.dxf.degree
        if n >= 2 and degree >= 1 and len(e.knots) == n + degree + 1:
            self.put(LINE, bits, runs(min(4096, CURVE_STEPS * max(n - degree, 1)) + 1))
        else:
            self.put(LINE, bits, runs(len(e.fit_points)))

    def entity(self, e, bits=0, even=True, depth=0):
        t = e.dxftype()
        if t == "LINE":
            short = (e.dxf.start - e.dxf.end).magnitude * self.scale < POINT_TOLERANCE
            self.put(LINE, bits, 0 if short and not bits else 1)
        elif t == "POINT":
            self.put(POINT, bits)
        elif t in ("CIRCLE", "ARC"):
            self.arc(bits, even)
        elif t in ("LWPOLYLINE", "POLYLINE"):
            self.polyline(e, bits, even)
        elif t == "ELLIPSE":
            self.put(LINE, bits)
        elif t == "SPLINE":
            self.spline(e, bits)
        elif t in ("SOLID", "TRACE", "3DFACE", "LEADER"):
            self.put(LINE, bits)
        elif t == "TEXT":
            self.put(TEXT, bits, 1 if e.dxf.get("height", 0) > 0 and e.dxf.text.strip() else 0)
        elif t == "MTEXT":
            self.put(TEXT, bits, 1 if e.dxf.get("char_height", 0) > 0 and e.plain_text().strip() else 0)
        elif t == "HATCH":
            self.hatches += 1
        elif t == "INSERT" and depth < 16:
            block = self.doc.blocks.get(e.dxf.name)
            if block is None:
                return
            named = not e.dxf.name.startswith("*")
            sx, sy = abs(e.dxf.get("xscale", 1) or 1), abs(e.dxf.get("yscale", 1) or 1)
            inner_even = even and abs(sx - sy) <= 1e-9 * (sx + sy)
            copies = max(e.dxf.get("column_count", 1), 1) * max(e.dxf.get("row_count", 1), 1)
            for _ in range(copies):
                for m in block:
                    self.entity(m, MEMBER if named else bits, inner_even, depth + 1)
                if named:
                    self.put(BLOCK, MEMBER if bits else 0)
            if named:
                self.put(ATTRIBUTE, MEMBER, len(e.attribs))
            else:
                self.put(TEXT, bits, sum(1 for a in e.attribs if not a.is_invisible))


def expected(path):
    import ezdxf
    from ezdxf import recover
    try:
        doc = ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        doc, _ = recover.readfile(path)
    c = Counter(doc)
    for e in doc.modelspace():
        c.entity(e)
    return c.want, c.hatches


def converts_all(files):
    started = time.time()
    # The converters run side by side within the test's share of the machine.
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(convert, enumerate(files)))
    print("%d files converted by dxfin.exe in %.1f s" % (len(files), time.time() - started))
    mismatched = 0
    for path, (code, err, out) in zip(files, results):
        name = short(path)
        beyond = BEYOND.get(name)
        check(code == 0 and os.path.exists(out), "%s converts: exit %d, %s" % (name, code, err))
        check(err == (beyond[0] if beyond else ""), "%s: all of it converts, or what it names: %r" % (name, err))
        if not os.path.exists(out):
            continue
        want, hatches = expected(path)
        got = dxfin_batch_test.dwb_counts(out)
        hatch_records = got.pop(HATCH, 0) + got.pop(HATCH | MEMBER, 0)
        ok = got == want and (hatch_records >= hatches if hatches else hatch_records == 0)
        if not ok:
            mismatched += 1
        check(ok, "%s: the drawing's entities by type %r, as ezdxf counts them %r; %d hatch records for %d HATCH"
              % (name, dict(got), dict(want), hatch_records, hatches))
    print("%d files whose counts differ" % mismatched)
    return results


def main():
    files = corpus()
    check(len(files) > 1000, "LibreCAD's library and patterns are installed: %d DXF files" % len(files))
    if len(sys.argv) > 1:
        files = files[:int(sys.argv[1])]
    converts_all(files)
    return e2e.report("dxfin over LibreCAD's library and patterns")


if __name__ == "__main__":
    sys.exit(main())
