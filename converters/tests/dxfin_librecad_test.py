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

# The kinds the converter draws (or that draw nothing of their own); every
# other kind is named in its "err" file with its count.
MAPPED = {"LINE", "POINT", "CIRCLE", "ARC", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE", "HELIX", "SOLID", "TRACE",
          "3DFACE", "LEADER", "TEXT", "MTEXT", "HATCH", "INSERT", "DIMENSION", "ATTDEF", "SEQEND", "VIEWPORT",
          "MULTILEADER", "MLEADER", "MLINE", "WIPEOUT", "XLINE", "RAY", "ACAD_TABLE"}
SHORT_LINE = "LINE shorter than the drawing's point tolerance"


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
    err = os.path.join(d, "err")
    for _ in range(2):
        r = subprocess.run([e2e.WINE_ENV, "exec", e2e.WINE_DIR, DXFIN, "-s", name[:-4]], cwd=d, timeout=120,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The converter leaves "err" or a drawing whatever befalls it; with
        # neither, Wine did not start it (seen rarely under load): once more.
        if r.returncode == 0 or os.path.exists(err) or os.path.exists(os.path.join(d, name[:-4] + ".dwb")):
            break
        print("%s: Wine did not start dxfin.exe (exit %d); once more" % (short(path), r.returncode))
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
        self.pattern_lines = 0   # the lines of their patterns, by ezdxf's hatching
        self.skipped = collections.Counter()   # what "err" must name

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
            if short and not bits:
                self.skipped[SHORT_LINE] += 1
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
            # A text of no height takes its style's (or a default).
            self.put(TEXT, bits, 1 if e.dxf.text.strip() else 0)
        elif t == "MTEXT":
            self.put(TEXT, bits, 1 if e.plain_text().strip() else 0)
        elif t == "HATCH":
            self.hatches += 1
            if not e.dxf.solid_fill:
                from ezdxf.render import hatching
                self.pattern_lines += sum(1 for _ in hatching.hatch_entity(e))
        elif t == "INSERT" and depth < 16:
            block = self.doc.blocks.get(e.dxf.name)
            if block is None:
                self.skipped["INSERT of a missing block"] += 1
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
            # The attributes at every copy of an array.
            if named:
                self.put(ATTRIBUTE, MEMBER, copies * len(e.attribs))
            else:
                self.put(TEXT, bits, copies * sum(1 for a in e.attribs if not a.is_invisible))
        elif t == "INSERT":
            self.skipped["INSERT nested too deep"] += 1
        elif t not in MAPPED:
            self.skipped[t] += 1

    def report(self):
        """The "err" the converter must leave."""
        return "\n".join("%d %s not converted" % (n, k) for k, n in sorted(self.skipped.items()))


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
    return c


def converts_all(files):
    started = time.time()
    # The converters run side by side within the test's share of the machine.
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(convert, enumerate(files)))
    print("%d files converted by dxfin.exe in %.1f s" % (len(files), time.time() - started))
    mismatched = 0
    named = collections.Counter()
    lines_got = lines_ezdxf = 0
    for path, (code, err, out) in zip(files, results):
        name = short(path)
        check(code == 0 and os.path.exists(out), "%s converts: exit %d, %s" % (name, code, err))
        if not os.path.exists(out):
            continue
        c = expected(path)
        want, hatches = c.want, c.hatches
        # Nothing is left out without its count in "err".
        check(err == c.report(), "%s: all of it converts, or what it names: %r, not %r" % (name, err, c.report()))
        named.update(c.skipped)
        got, lines = hatch_counts(out)
        hatch_records = got.pop(HATCH, 0) + got.pop(HATCH | MEMBER, 0)
        # Every line of the patterns (ezdxf's hatching of the file's own
        # lines), less a few where a boundary meets a line's end.
        ok = got == want and (hatch_records >= hatches if hatches else hatch_records == 0)
        ok = ok and lines >= c.pattern_lines * 0.97 - 2
        lines_got += lines
        lines_ezdxf += c.pattern_lines
        if not ok:
            mismatched += 1
        check(ok, "%s: the drawing's entities by type %r, as ezdxf counts them %r; %d hatch records for %d HATCH, "
              "%d hatch lines for %d of their patterns" % (name, dict(got), dict(want), hatch_records, hatches,
                                                             lines, c.pattern_lines))
    print("%d files whose counts differ" % mismatched)
    print("named in err: %r" % dict(named))
    print("%d hatch lines, %d of them of patterns by ezdxf's hatching" % (lines_got, lines_ezdxf))
    return results


def hatch_counts(path):
    """The drawing's records by type, and the lines of its hatch records."""
    got, lines = collections.Counter(), 0
    for line in dxfin_batch_test.dwg_decode.decode(path):
        if line.startswith("entity "):
            kind = int(line.split()[1]) & ~0x80
            got[kind] += 1
            if (kind & ~MEMBER) == HATCH:
                ints = line.split("|")[1].split()
                lines += int(ints[0]) // 2 if ints else 0
    return got, lines



# The sample drawn by both: every 190th file of the corpus and a title sheet
# with hatches and texts.
SAMPLE_STEP, SAMPLE_MORE = 190, ["library/misc/a3.dxf"]
GRID = 64          # cells across the longer side of the drawing's extent
NEAR_SHARE = 0.8   # of each rendering's inked cells, with ink of the other within a cell


def ink_cells(pixels, box):
    """The cells of a GRID-wide raster over box that hold ink."""
    x0, y0, x1, y1 = box
    size = max(x1 - x0, y1 - y0, 1) / GRID
    return {(int((x - x0) / size), int((y - y0) / size)) for x, y in pixels}


def extent(pixels):
    xs, ys = [p[0] for p in pixels], [p[1] for p in pixels]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def near_share(a, b, reach=1):
    """The share of cells of a with a cell of b within reach cells."""
    if not a:
        return 0.0
    near = [(i, j) for i in range(-reach, reach + 1) for j in range(-reach, reach + 1)]
    return sum(1 for x, y in a if any((x + i, y + j) in b for i, j in near)) / len(a)


def stroke(pixels):
    """The width of a rendering's strokes: twice its ink over its outline
    (LibreCAD draws the files' line weights, the program thin lines)."""
    edge = sum(1 for x, y in pixels if any(q not in pixels for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))))
    return 2.0 * len(pixels) / max(edge, 1)


def librecad_ink(dxfs, folder):
    """The ink of LibreCAD's rendering of each file: dark pixels of its page
    (fitted to the page, black on white)."""
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["librecad", "dxf2pdf", "-a", "-m", "-t", folder] + dxfs, env=env, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = []
    for dxf in dxfs:
        pdf = os.path.join(folder, os.path.basename(dxf)[:-4] + ".pdf")
        png = pdf[:-4]
        if os.path.exists(pdf):
            subprocess.run(["pdftoppm", "-png", "-gray", "-r", "60", "-singlefile", pdf, png], timeout=60)
        if not os.path.exists(png + ".png"):
            out.append(set())
            continue
        w, h, data = e2e.image_bytes(png + ".png", "pgm")
        out.append({(i % w, i // w) for i, v in enumerate(data[:w * h]) if v < 160})
    return out


def view_box(shot):
    """The drawing area of the program's window: the run of its background
    colour around the middle of the screen."""
    bg = shot.px(shot.w // 2, shot.h // 2)

    def edge(x, y, dx, dy):
        # Passes grid dots and lines: stops at the first run of 4 others.
        while 0 <= x + 4 * dx < shot.w and 0 <= y + 4 * dy < shot.h:
            if all(shot.px(x + k * dx, y + k * dy) != bg for k in range(1, 5)):
                return x, y
            x, y = x + dx, y + dy
        return x, y

    cx, cy = shot.w // 2, shot.h // 2
    return edge(cx, cy, -1, 0)[0] + 1, edge(cx, cy, 0, -1)[1] + 1, edge(cx, cy, 1, 0)[0], edge(cx, cy, 0, 1)[1]


def program_ink(shot, box):
    """The ink of the program's view: what is not background there, less
    the grid (its dots and crosses: pieces of at most five pixels)."""
    bg = shot.px(shot.w // 2, shot.h // 2)
    x0, y0, x1, y1 = box
    inked = {(x, y) for y in range(y0, y1) for x in range(x0, x1) if shot.px(x, y) != bg}
    ink, seen = set(), set()
    for p in inked:
        if p in seen:
            continue
        piece, todo = [], [p]
        seen.add(p)
        while todo:
            x, y = todo.pop()
            piece.append((x, y))
            for q in ((x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                if q in inked and q not in seen:
                    seen.add(q)
                    todo.append(q)
        if len(piece) > 5:
            ink.update(piece)
    return ink


def renders_alike(files, results):
    sample = [k for k, path in enumerate(files) if k % SAMPLE_STEP == 0 or short(path) in SAMPLE_MORE]
    sample = [k for k in sample if os.path.exists(results[k][2])]
    lib = librecad_ink([files[k] for k in sample], os.path.join(WORK, "librecad"))
    e2e.register_install(e2e.IMAGE)
    with e2e.running("render") as run:
        if not run:
            return
        e2e.park_pointer()
        box = view_box(e2e.Shot(os.path.join(WORK, "render_empty.png")))
        check(box[2] - box[0] > 400 and box[3] - box[1] > 300, "the program's drawing area: %r" % (box,))
        for k, theirs in zip(sample, lib):
            name = short(files[k])
            dxf = results[k][2][:-4] + ".dxf"
            title = os.path.basename(dxf)[:-4]
            # Open, then the view of the whole drawing.
            e2e.play(run.dir, "open%d.mcr" % k, ["CmdN;+;119", "File;+;" + e2e.win_path(run.dir, dxf), "CmdN;+;242"])
            shown = e2e.wait_for(lambda: any('0.3 %s"' % title.lower() in t.lower() for t in e2e.titles()), 30)
            check(shown, "%s: Open shows the drawing: %r" % (name, e2e.titles()))
            if not shown:
                continue
            time.sleep(1.0)
            e2e.park_pointer()
            ours = program_ink(e2e.Shot(os.path.join(WORK, "render_%04d.png" % k)), box)
            check(ours and theirs, "%s: both renderings hold ink (%d, %d pixels)" % (name, len(ours), len(theirs)))
            if not ours or not theirs:
                continue
            # LibreCAD's extent less half its strokes' width: the lines' own.
            half = stroke(theirs) / 2 if stroke(theirs) > 3 else 0
            a, b = extent(ours), extent(theirs)
            b = (b[0] + half, b[1] + half, b[2] - half, b[3] - half)
            ra, rb = (a[2] - a[0]) / (a[3] - a[1]), (b[2] - b[0]) / max(b[3] - b[1], 1)
            check(abs(math.log(ra / rb)) < 0.1, "%s: the drawing's extent has LibreCAD's shape: %.3f, %.3f"
                  % (name, ra, rb))
            ca, cb = ink_cells(ours, a), ink_cells(theirs, b)
            reach = 1 + math.ceil(half * GRID / max(b[2] - b[0], b[3] - b[1], 1))
            sa, sb = near_share(ca, cb), near_share(cb, ca, reach)
            print("%s: %.2f of our ink by LibreCAD's, %.2f of LibreCAD's by ours" % (name, sa, sb))
            check(sa >= NEAR_SHARE and sb >= NEAR_SHARE, "%s: the renderings agree: %.2f and %.2f of their ink"
                  % (name, sa, sb))
        e2e.quit_by_typing(run.prog)

def main():
    files = corpus()
    check(len(files) > 1000, "LibreCAD's library and patterns are installed: %d DXF files" % len(files))
    if len(sys.argv) > 1:
        files = files[:int(sys.argv[1])]
    results = converts_all(files)
    renders_alike(files, results)
    return e2e.report("dxfin over LibreCAD's library and patterns")


if __name__ == "__main__":
    sys.exit(main())
