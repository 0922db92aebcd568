#!/usr/bin/env python3
"""Radius, diameter and angular dimensions of quorlin.exe in its DXF export,
typed by a user: a radius dimension of one circle, a diameter dimension of
another and the angle between two lines, saved as DXF by a played macro.
ezdxf reads the DIMENSION entities back with the definition points DXF
gives these kinds: a radius has its centre (10) and the point where its
leader meets the circle (15), a diameter the two ends of the diameter (15,
10), an angle its two lines (13-14 and 15-10), the rays from the vertex through
14 and through 10 bounding the angle it measures, here the one across the
vertex from the lines as drawn, and a point on its arc (16); radius and diameter have the
length of their leader (40).
LibreCAD draws a dimension from those points, not from its block; it
renders the file twice (librecad dxf2pdf, pdftoppm): as written, and with
each DIMENSION replaced by an INSERT of its own block, which is the
dimension as the program drew it.  By their pixels, LibreCAD draws each
value text about where the program does, the arc of the angle along the
program's arc and the arrowheads where the leaders meet the circles.
Renderings kept.

    quorlin_dims_round_dxf_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# Everything lies on LibreCAD's page (A4 upright, 1:1, the origin at its
# lower left corner).
VERTEX = (60, 40)
FLAT = (VERTEX, (200, 40))
SLANT = (VERTEX, (VERTEX[0] + 140 * math.cos(math.radians(30)), VERTEX[1] + 140 * math.sin(math.radians(30))))
R_CENTRE, R = (150, 200), 25
D_CENTRE, DR = (60, 200), 20
# The angle is dimensioned where its text goes: here the one opposite the
# two lines as drawn, across the vertex.
ANGLE_AT = 195
DPI = 50


def near(a, b, tol=0.05):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def typed_circle(c, r):
    e2e.command("circle3p")
    for a in (90, 0, 270):
        e2e.typed_point(c[0] + r * math.cos(math.radians(a)), c[1] + r * math.sin(math.radians(a)), wait=0.4)
    time.sleep(0.4)
    e2e.keys("Escape")
    time.sleep(0.4)


def placed(view, command, picks, at):
    e2e.command(command)
    for p in picks:
        e2e.click(view, *p)
    e2e.typed_point(*at, wait=0.4)
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)


def check_points(doc):
    dims = {d.dxf.dimtype & 7: d for d in doc.modelspace() if d.dxftype() == "DIMENSION"}
    check(sorted(dims) == [2, 3, 4], "an angular, a diameter and a radius DIMENSION: %r" % sorted(dims))
    if sorted(dims) != [2, 3, 4]:
        return

    def pt(d, name):
        return tuple(d.dxf.get(name, (0, 0, 0)))[:2]

    rad, dia, ang = dims[4], dims[3], dims[2]
    on = pt(rad, "defpoint4")
    check(near(pt(rad, "defpoint"), R_CENTRE), "radius: 10 is the centre: %r" % (pt(rad, "defpoint"),))
    check(abs(math.dist(on, R_CENTRE) - R) < 0.05, "radius: 15 lies on the circle: %r" % (on,))
    a, b = pt(dia, "defpoint4"), pt(dia, "defpoint")
    check(abs(math.dist(a, D_CENTRE) - DR) < 0.05 and near(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), D_CENTRE),
          "diameter: 15 and 10 are the ends of a diameter: %r %r" % (a, b))
    # The rays from the vertex through 14 and through 10 bound the angle
    # measured, 16 on its arc between them.
    p13, p14, p15, p10, p16 = (pt(ang, n) for n in ("defpoint2", "defpoint3", "defpoint4", "defpoint", "defpoint5"))

    def at(p):
        return math.degrees(math.atan2(p[1] - VERTEX[1], p[0] - VERTEX[0])) % 360

    check(near(p13, VERTEX) and near(p15, VERTEX), "angular: 13 and 15 at the vertex: %r %r" % (p13, p15))
    rays = sorted((round(at(p14), 2), round(at(p10), 2)))
    check(rays == [180, 210], "angular: the rays through 14 and 10 go along the lines across the vertex: %r" % rays)
    span = (at(p10) - at(p14)) % 360
    check(span < 180 and 0 < (at(p16) - at(p14)) % 360 < span,
          "angular: 16 lies on the arc between the rays: %.2f from %.2f over %.2f" % (at(p16), at(p14), span))
    for name, p in (("radius", rad), ("diameter", dia)):
        check(p.dxf.get("leader_length", 0) > 5, "%s: 40 is the length of the leader out of the circle: %r"
              % (name, p.dxf.get("leader_length")))


def as_blocks(dxf, out):
    """The file, header and all, with each DIMENSION replaced by an INSERT
    of its block at the origin."""
    with open(dxf, encoding="latin-1") as f:
        lines = [line.rstrip("\r") for line in f.read().split("\n")]
    pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    kept, i, section = [], 0, None
    while i < len(pairs):
        code, value = pairs[i]
        if code == "2" and kept and kept[-1] == ("0", "SECTION"):
            section = value
        if section == "ENTITIES" and (code, value) == ("0", "DIMENSION"):
            j, groups = i + 1, {}
            while j < len(pairs) and pairs[j][0] != "0":
                groups.setdefault(pairs[j][0], pairs[j][1])
                j += 1
            kept += [("0", "INSERT"), ("8", groups.get("8", "0")), ("2", groups.get("2", "")), ("10", "0.0"),
                     ("20", "0.0")]
            i = j
            continue
        kept.append((code, value))
        i += 1
    with open(out, "w", encoding="latin-1") as f:
        f.write("".join("%3s\n%s\n" % p for p in kept))


def compare(theirs, ours, texts, curves):
    """LibreCAD's picture against ours: each value text (around its middle
    point) has its dark pixels about the same middle in both, and LibreCAD
    draws the points of our lines and arcs given (their dark pixels found
    within 2 pixels)."""
    (w, h, a), (_, _, b) = theirs, ours
    px = DPI / 25.4

    def pixel(x, y):
        return round(x * px), round(h - y * px)

    def middle(dark, x, y, r):
        cx, cy = pixel(x, y)
        rr = round(r * px)
        near_ = [p for p in dark if abs(p[0] - cx) <= rr and abs(p[1] - cy) <= rr]
        if len(near_) < 8:
            return None
        return sum(p[0] for p in near_) / len(near_) / px, sum(p[1] for p in near_) / len(near_) / px

    for what, (x, y) in texts:
        m, t = middle(b, x, y, 6), middle(a, x, y, 6)
        check(m and t and math.dist(m, t) < 2, "%s: LibreCAD draws it where the program does: ours about %r, "
              "LibreCAD's %r (mm on the page)" % (what, m, t))
    for what, points in curves:
        drawn = [p for p in points if any((pixel(*p)[0] + dx, pixel(*p)[1] + dy) in a
                                          for dx in range(-2, 3) for dy in range(-2, 3))]
        check(len(drawn) >= 0.8 * len(points), "%s: LibreCAD draws it where the program does (%d of %d points)"
              % (what, len(drawn), len(points)))


def arc_points(doc, block):
    """Points along the ARCs of a block, their ends left out."""
    pts = []
    for e in doc.blocks.get(block):
        if e.dxftype() == "ARC":
            a0, a1 = e.dxf.start_angle, e.dxf.end_angle
            span = (a1 - a0) % 360
            for k in range(1, 6):
                t = math.radians(a0 + span * k / 6)
                pts.append((e.dxf.center[0] + e.dxf.radius * math.cos(t), e.dxf.center[1] + e.dxf.radius * math.sin(t)))
    return pts


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("dims_round_dxf") as run:
        if not run:
            return e2e.report("")
        empty = e2e.Shot(os.path.join(WORK, "round_empty.png"))
        e2e.typed_line(FLAT)
        flat = e2e.Shot(os.path.join(WORK, "round_flat.png"))
        view = e2e.View(e2e.longest_run(empty, flat), FLAT[1][0] - FLAT[0][0])
        view.x0 += (100 - VERTEX[0]) * view.s
        view.y0 -= (100 - VERTEX[1]) * view.s
        e2e.typed_line(SLANT)
        typed_circle(R_CENTRE, R)
        typed_circle(D_CENTRE, DR)
        placed(view, "dimrad", [(R_CENTRE[0], R_CENTRE[1] + R)], (R_CENTRE[0] + 35, R_CENTRE[1] + 45))
        placed(view, "dimdia", [(D_CENTRE[0], D_CENTRE[1] + DR)], (D_CENTRE[0] + 25, D_CENTRE[1] + 55))
        placed(view, "dimang", [(170, VERTEX[1]), (VERTEX[0] + 100 * math.cos(math.radians(30)),
                                                   VERTEX[1] + 100 * math.sin(math.radians(30)))],
               (VERTEX[0] + 50 * math.cos(math.radians(ANGLE_AT)), VERTEX[1] + 50 * math.sin(math.radians(ANGLE_AT))))
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "round_drawn.png"))
        doc = e2e.dxf_saved(run.dir, "round.dxf")
        check(doc is not None, "the drawing is saved as round.dxf, read and audited clean")
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    if doc is None:
        return e2e.report("")
    check_points(doc)
    dxf = os.path.join(run.dir, "round.dxf")
    theirs = e2e.librecad_page(dxf, "round_librecad", DPI)
    as_blocks(dxf, os.path.join(WORK, "round_blocks.dxf"))
    ours = e2e.librecad_page(os.path.join(WORK, "round_blocks.dxf"), "round_blocks", DPI)
    dims = {d.dxf.dimtype & 7: d for d in doc.modelspace() if d.dxftype() == "DIMENSION"}
    if theirs and ours and sorted(dims) == [2, 3, 4]:
        text = {k: tuple(d.dxf.text_midpoint)[:2] for k, d in dims.items()}
        on_circle = [tuple(dims[k].dxf.defpoint4)[:2] for k in (3, 4)]
        compare(theirs, ours, [("the radius value", text[4]), ("the diameter value", text[3]),
                               ("the angle's value", text[2])],
                [("the angle's arc", arc_points(doc, dims[2].dxf.geometry)),
                 ("the arrowheads on the circles", on_circle)])
    return e2e.report("radius, diameter and angular dimensions exported with their own definition points")


if __name__ == "__main__":
    sys.exit(main())
