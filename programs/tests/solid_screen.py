"""Where the edges of a box stand on the screen of quorlin.exe's 3D view in
wire frames, for the end-to-end tests that point at them: the view's
rotation is that of the standard views (the axonometric one by default),
the scale and the shift are fitted to the pixels the box's drawing takes.
"""
import math


def rotation(about_z, about_y, about_x):
    """The rows of the 3D view's rotation (screen x, screen y, towards the
    viewer) for the angles in degrees, as the views are made from them."""
    a, b, w = (math.radians(v) for v in (about_z, about_y, about_x))
    ca, sa, cb, sb, cw, sw = math.cos(a), math.sin(a), math.cos(b), math.sin(b), math.cos(w), math.sin(w)
    return [[ca * cb, -sa * cb, sb],
            [ca * sb * sw + sa * cw, ca * cw - sa * sb * sw, -cb * sw],
            [sa * sw - ca * sb * cw, sa * sb * cw + ca * sw, cb * cw]]


AXONOMETRIC = rotation(30, 30, 0)


def box_corners(lo, hi):
    return [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]


def box_edges(lo, hi):
    """The twelve edges of a box, each as its two end corners."""
    corners = box_corners(lo, hi)
    return [(p, q) for i, p in enumerate(corners) for q in corners[i + 1:]
            if sum(1 for k in range(3) if p[k] != q[k]) == 1]


class ScreenOf:
    """The screen place of model points, fitted to the pixels a box drawn in
    wire frames takes (drawn: the (x, y) pixels that differ from the empty
    view): the box's corners seen through the rotation span the same box as
    the pixels, at one scale in x and y."""

    def __init__(self, drawn, lo, hi, m=AXONOMETRIC):
        self.m = m
        view = [self.view(p) for p in box_corners(lo, hi)]
        vx0, vx1 = min(v[0] for v in view), max(v[0] for v in view)
        vy0, vy1 = min(v[1] for v in view), max(v[1] for v in view)
        px0, px1 = min(p[0] for p in drawn), max(p[0] for p in drawn)
        py0, py1 = min(p[1] for p in drawn), max(p[1] for p in drawn)
        self.scale = ((px1 - px0) / (vx1 - vx0) + (py1 - py0) / (vy1 - vy0)) / 2
        self.ox = (px0 + px1) / 2 - self.scale * (vx0 + vx1) / 2
        self.oy = (py0 + py1) / 2 + self.scale * (vy0 + vy1) / 2
        self.fit = abs((px1 - px0) / (vx1 - vx0) - (py1 - py0) / (vy1 - vy0)) / self.scale

    def view(self, p):
        return [sum(self.m[r][k] * p[k] for k in range(3)) for r in range(3)]

    def at(self, p):
        v = self.view(p)
        return round(self.ox + self.scale * v[0]), round(self.oy - self.scale * v[1])

    def along(self, p, q, t):
        """The pixel at the fraction t of the way from p to q."""
        return self.at(tuple(p[k] + t * (q[k] - p[k]) for k in range(3)))


def near_drawn(drawn, px, r=2):
    """A drawn pixel within r of px (the nearest), or None."""
    best = None
    for dx in range(-r, r + 1):
        for dy in range(-r, r + 1):
            if (px[0] + dx, px[1] + dy) in drawn and (best is None or dx * dx + dy * dy < best[0]):
                best = (dx * dx + dy * dy, (px[0] + dx, px[1] + dy))
    return best[1] if best else None
