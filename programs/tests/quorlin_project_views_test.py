#!/usr/bin/env python3
"""The hidden-line projection of a notched plate from each of the six
standard views, in quorlin.exe on the test's own display, as a user makes
it: box z 60, x 40, y 20 (the plate); box z 10, x 10, y 20 brought with K
to 15,0,50, flush with the plate's top, its end and both its sides (and in
a second run the same plate typed lying flat, z 20, x 60, y 40, its notch
z 20, x 10, y 10 at 25,15,0);
"subtract" with the notch picked on an edge of its own and the plate on
one of the plate's.  Then for each of front, back, left, right, top and
bottom: the view command, "project" with A (all solids) and Enter, the
view placed at a point of its own, Keep, back to the 3D view.  The
drawing is saved as DXF and read back with ezdxf: the lines of each view
are the visible edges of the wire frame seen from that side, worked out
here from the plate's shape (each edge sampled, a sample seen when the
way from it to the viewer passes through the inside of no part of the
solid), compared as lines
joined where they run on, up to the turn and mirror of the view on the
sheet.  From the right the edge of the notch's floor on the plate's end
face is one of them.  Screenshots are kept.

    quorlin_project_views_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import solid_screen  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# The plate without the notch, as an L-shaped section in x and z carried
# along y from -10 to 10.
SECTION = [(-20, 0), (20, 0), (20, 50), (10, 50), (10, 60), (-20, 60)]
Y0, Y1 = -10.0, 10.0
# The views: the axis that points at the viewer.
VIEWS = [("front", (2, 1)), ("back", (2, -1)), ("left", (0, -1)), ("right", (0, 1)), ("top", (1, 1)),
         ("bottom", (1, -1))]
# Views go down this far apart on the sheet.
APART = 300

# Two ways the plate is typed.  Each: the plate's dialog values (z, x, y)
# and its box, the notch's values and where K brings it, a point on the
# notch's own edge and one on the plate's far edge in the front view, and
# for each view (in the order of VIEWS) the side of the plate above from
# which it sees the same edges (the second plate is the first with its
# axes turned: x = z - 30, y = x, z = y + 10).
LAYOUTS = [
    {"name": "upright", "plate": ["60", "40", "20"], "box": ((-20, -10, 0), (20, 10, 60)),
     "notch": ["10", "10", "20"], "at": "15,0,50", "picks": ((10, 0, 60), (-20, 0, 60)),
     "sides": [v for _, v in VIEWS]},
    {"name": "flat", "plate": ["20", "60", "40"], "box": ((-30, -20, 0), (30, 20, 20)),
     "notch": ["20", "10", "10"], "at": "25,15,0", "picks": ((20, 15, 20), (-30, 0, 20)),
     "sides": [(1, 1), (1, -1), (2, -1), (2, 1), (0, 1), (0, -1)]},
]


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "project_views_%s.png" % name))


# The same solid as two boxes, cut at z 50 or at x 10: a point inside a
# box of either cut is inside the solid, and each point inside the solid is
# inside a box of one cut or the other.
CUTS = [[((-20, -10, 0), (20, 10, 50)), ((-20, -10, 50), (10, 10, 60))],
        [((-20, -10, 0), (10, 10, 60)), ((10, -10, 0), (20, 10, 50))]]


def edges():
    out = []
    n = len(SECTION)
    for i in range(n):
        (a, b), (c, d) = SECTION[i], SECTION[(i + 1) % n]
        for y in (Y0, Y1):
            out.append(((a, y, b), (c, y, d)))
        out.append(((a, Y0, b), (a, Y1, b)))
    return out


def seen(p, axis, sign, eps=1e-6):
    """Whether p is seen from the side (axis, sign): the way from it to the
    viewer runs through the inside of no box."""
    for lo, hi in CUTS[0] + CUTS[1]:
        if all(lo[k] + eps < p[k] < hi[k] - eps for k in range(3) if k != axis):
            if (hi[axis] > p[axis] + eps) if sign > 0 else (lo[axis] < p[axis] - eps):
                return False
    return True


def on_sheet(p, axis):
    return tuple(round(p[k], 6) for k in range(3) if k != axis)


def expected(axis, sign, samples=200):
    """The visible edges seen from (axis, sign), as 2D segments (the view
    axis dropped), joined where they run on."""
    segs = []
    for p, q in edges():
        run = None
        for i in range(samples + 1):
            t = i / samples
            m = tuple(p[k] + t * (q[k] - p[k]) for k in range(3))
            if seen(m, axis, sign):
                run = (run[0], t) if run else (t, t)
            elif run:
                segs.append((p, q, run))
                run = None
        if run:
            segs.append((p, q, run))
    flat = []
    for p, q, (t0, t1) in segs:
        a = tuple(p[k] + t0 * (q[k] - p[k]) for k in range(3))
        b = tuple(p[k] + t1 * (q[k] - p[k]) for k in range(3))
        a2, b2 = on_sheet(a, axis), on_sheet(b, axis)
        if a2 != b2:
            flat.append((a2, b2))
    return joined(flat, 1.0 / samples * 60 + 1e-6)


def joined(segs, gap=1e-3):
    """Axis-parallel segments as maximal lines: {(direction, place):
    [(start, end), ...]} with overlapping or touching pieces joined."""
    lines = {}
    for (x0, y0), (x1, y1) in segs:
        if abs(y0 - y1) < 1e-6:
            key, lo, hi = ("h", round(y0, 3)), min(x0, x1), max(x0, x1)
        elif abs(x0 - x1) < 1e-6:
            key, lo, hi = ("v", round(x0, 3)), min(y0, y1), max(y0, y1)
        else:
            key, lo, hi = ("slant", (round(x0, 3), round(y0, 3), round(x1, 3), round(y1, 3))), 0, 0
        lines.setdefault(key, []).append((lo, hi))
    out = {}
    for key, pieces in lines.items():
        pieces.sort()
        merged = [list(pieces[0])]
        for lo, hi in pieces[1:]:
            if lo <= merged[-1][1] + gap:
                merged[-1][1] = max(merged[-1][1], hi)
            else:
                merged.append([lo, hi])
        out[key] = [(round(a, 2), round(b, 2)) for a, b in merged]
    return out


def shape(lines):
    """The lines moved so that their box starts at 0,0: a sorted list of
    (direction, place, start, end)."""
    xs, ys = [], []
    for (d, place), pieces in lines.items():
        for a, b in pieces:
            if d == "h":
                xs += [a, b]
                ys.append(place)
            elif d == "v":
                ys += [a, b]
                xs.append(place)
    if not xs:
        return []
    x0, y0 = min(xs), min(ys)
    out = []
    for (d, place), pieces in lines.items():
        for a, b in pieces:
            if d == "h":
                out.append(("h", round(place - y0, 2), round(a - x0, 2), round(b - x0, 2)))
            elif d == "v":
                out.append(("v", round(place - x0, 2), round(a - y0, 2), round(b - y0, 2)))
            else:
                out.append((d, place, a, b))
    return sorted(out)


def turned(segs, k):
    """The segments under the k-th of the eight turns and mirrors."""
    def f(p):
        x, y = p
        if k & 4:
            x, y = y, x
        if k & 1:
            x = -x
        if k & 2:
            y = -y
        return (x, y)
    return [(f(a), f(b)) for a, b in segs]


def as_segments(lines):
    segs = []
    for (d, place), pieces in lines.items():
        for a, b in pieces:
            segs.append(((a, place), (b, place)) if d == "h" else ((place, a), (place, b)))
    return segs


def drawn_views(doc):
    """The line segments of the DXF drawing, by the view they belong to
    (the view placed at APART * i on x)."""
    views = {}
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            pts = [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            pts = [(p[0], p[1]) for p in (e.get_points("xy") if kind == "LWPOLYLINE" else
                                          [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices])]
            if getattr(e, "closed", False) or (kind == "LWPOLYLINE" and e.closed):
                pts.append(pts[0])
        else:
            views.setdefault("other", []).append(kind)
            continue
        for a, b in zip(pts, pts[1:]):
            i = round(((a[0] + b[0]) / 2) / APART)
            views.setdefault(i, []).append((a, b))
    return views


def matches(drawn, want):
    """Whether the drawn segments are the wanted lines under one of the
    eight turns and mirrors (and a shift)."""
    target = shape(want)
    for k in range(8):
        if shape(joined(turned(drawn, k))) == target:
            return True
    return False


def notched_plate(area, layout):
    """The plate and the notch cut from it, made in the front view in wire
    frames, where an inner edge of the notch is an edge of its own."""
    e2e.command("view3d", wait=1.5)
    e2e.command("front", wait=1.0)
    e2e.command("shademode", wait=1.0)
    empty = shot("empty")
    e2e.place_box(layout["plate"], empty, area, os.path.join(WORK, "project_views_placing.png"))
    plate = e2e.shot_until(os.path.join(WORK, "project_views_plate.png"),
                           lambda s: e2e.differs(empty, s, area) > 10, 5)
    drawn = {(x, y) for y in range(area[1], area[3]) for x in range(area[0], area[2])
             if empty.px(x, y) != plate.px(x, y)}
    if not drawn:
        return False
    screen = solid_screen.ScreenOf(drawn, *layout["box"], solid_screen.rotation(0, 0, 0))
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(layout["notch"]), "box: its dialog takes the notch's values")
    time.sleep(1.0)
    e2e.type_text("K")
    time.sleep(0.6)
    e2e.type_text(layout["at"])
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Return")
    both = e2e.settled_shot(os.path.join(WORK, "project_views_both.png"), plate, area)
    e2e.command("subtract", wait=0.8)
    # The notch on its inner edge, the plate on its far side.
    for p in (screen.at(q) for q in layout["picks"]):
        e2e.xdotool("mousemove", str(p[0]), str(p[1]))
        time.sleep(0.6)
        e2e.keys("space")
        time.sleep(1.0)
    # From the front the notched plate looks as the two boxes did; the
    # right view shows the notch's floor.
    e2e.settled_shot(os.path.join(WORK, "project_views_notched.png"), both, area, change=False)
    e2e.keys("Escape")
    time.sleep(0.6)
    return True


def project_views(layout):
    with e2e.running("project_views_" + layout["name"]) as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        notched_plate(area, layout)
        for i, (name, _) in enumerate(VIEWS):
            e2e.command(name, wait=1.0)
            shot(name + "_wire")
            e2e.command("project", wait=0.8)
            e2e.type_text("A")
            time.sleep(0.5)
            e2e.keys("Return")
            time.sleep(1.0)
            e2e.typed_point(APART * i, 0, wait=0.5)
            check(e2e.wait_windows("Quorlin", 2, 60), "%s: project: the keep, move or discard question" % name)
            time.sleep(0.5)
            e2e.keys("Return")          # Keep
            check(e2e.wait_windows("Quorlin", 1), "%s: project: Keep closes the question" % name)
            time.sleep(0.6)
            e2e.type_text("2")          # back to the 3D view
            time.sleep(1.5)
        e2e.command("view2d", wait=1.5)
        shot("views")
        doc = e2e.dxf_saved(d, "views.dxf")
        check(doc is not None, "the drawing saved as DXF reads back and audits clean")
        if doc is None:
            return
        views = drawn_views(doc)
        check("other" not in views, "the views are lines only: %r" % views.get("other"))
        for i, ((name, _), (axis, sign)) in enumerate(zip(VIEWS, layout["sides"])):
            want = expected(axis, sign)
            got = views.get(i, [])
            check(matches(got, want), "%s, %s: the projection's lines are the visible edges of the wire frame:\n"
                  "  drawn  %r\n  wanted %r" % (layout["name"], name, shape(joined(got)), shape(want)))
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the projections")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    for layout in LAYOUTS:
        project_views(layout)
    return e2e.report("each view's projection holds the visible edges of its wire frame")


if __name__ == "__main__":
    sys.exit(main())
