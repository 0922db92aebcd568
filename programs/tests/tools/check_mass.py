#!/usr/bin/python3
"""Checks the mass properties written by mass_dump against its meshes,
measured here with numpy.

    check_mass.py mass.txt

For every solid the volume, the centre of gravity and the integral of
x^2 + y^2 of the closed triangle mesh come from the divergence theorem
(one tetrahedron from the origin per triangle), the area from the
triangles.  The area the program gives is the mesh's within 1e-9
relative; its volume and moment come from a midpoint rule of N columns a
side, so they agree within the error of that rule (exactly, up to
rounding, for the box whose faces lie along the grid; the moment's
integrand is quadratic, so not even there); its centre lies
within 1e-4 of the bounding box's diagonal of the mesh's centroid.
"""
import sys

import numpy as np

NAMES = {"box", "cylinder", "sphere", "torus", "quarter revolution", "ruled frustum",
         "transition circle to square", "twisted square"}


def read(path):
    solids = []
    with open(path, encoding="ascii") as f:
        lines = iter(f.read().splitlines())
    for line in lines:
        if not line.startswith("solid "):
            continue
        s = {"name": line[6:]}
        w = next(lines).split()
        s["n"] = int(w[1])
        s["volume"], cx, cy, cz, s["area"], s["moment"] = (float(x) for x in w[2:8])
        s["centre"] = np.array([cx, cy, cz])
        n = int(next(lines).split()[1])
        s["v"] = np.array([[float(x) for x in next(lines).split()] for _ in range(n)])
        n = int(next(lines).split()[1])
        s["t"] = np.array([[int(x) for x in next(lines).split()] for _ in range(n)], dtype=np.int64).reshape(-1, 3)
        assert next(lines) == "end"
        solids.append(s)
    return solids


def measured(v, t):
    """Volume, centroid, integral of x^2 + y^2 and area of a closed mesh."""
    a, b, c = v[t[:, 0]], v[t[:, 1]], v[t[:, 2]]
    det = np.einsum("ij,ij->i", a, np.cross(b, c))
    vol = det / 6
    volume = vol.sum()
    centroid = (vol[:, None] * (a + b + c) / 4).sum(axis=0) / volume
    # Over a tetrahedron with one corner at the origin the mean of a
    # quadratic q is (sum of q over the corners + q(sum of the corners)) / 20.
    s = a + b + c
    quad = (a[:, :2] ** 2 + b[:, :2] ** 2 + c[:, :2] ** 2 + s[:, :2] ** 2).sum(axis=1)
    moment = (vol * quad / 20).sum()
    area = 0.5 * np.linalg.norm(np.cross(b - a, c - a), axis=1).sum()
    return volume, centroid, moment, area


def check(s):
    errors = []
    volume, centroid, moment, area = measured(s["v"], s["t"])
    diagonal = float(np.linalg.norm(s["v"].max(axis=0) - s["v"].min(axis=0)))
    # The midpoint rule in x and y: its error falls as 1/N^2; for the box,
    # whose extent is constant over every column, the volume is exact.
    bound = 1e-5 * (1000.0 / s["n"]) ** 2
    volume_bound = 1e-9 if s["name"] == "box" else bound
    rel = lambda got, want: abs(got - want) / abs(want)
    s["errors"] = (rel(s["area"], area), rel(s["volume"], volume), float(np.linalg.norm(s["centre"] - centroid)) / diagonal,
                   rel(s["moment"], moment))
    if not volume > 0:
        errors.append(f"mesh volume {volume} not positive")
    if s["errors"][0] > 1e-9:
        errors.append(f"area {s['area']!r}, the mesh's {area!r}")
    if s["errors"][1] > volume_bound:
        errors.append(f"volume {s['volume']!r}, the mesh's {volume!r}")
    if s["errors"][2] > 1e-4:
        errors.append(f"centre {s['centre']}, the mesh's {centroid}")
    if s["errors"][3] > bound:
        errors.append(f"moment {s['moment']!r}, the mesh's {moment!r}")
    return errors


def main():
    solids = read(sys.argv[1])
    failed = 0
    for s in solids:
        errors = check(s)
        print(f"{'ok' if not errors else 'FAILED'}: {s['name']} (N {s['n']}, {len(s['t'])} triangles): relative "
              f"errors area {s['errors'][0]:.2g}, volume {s['errors'][1]:.2g}, centre {s['errors'][2]:.2g} "
              f"of the diagonal, moment {s['errors'][3]:.2g}")
        for e in errors:
            print("    " + e)
        failed += bool(errors)
    missing = NAMES - {s["name"] for s in solids}
    if missing:
        print(f"missing from the dump: {sorted(missing)}")
        failed += 1
    print(f"{len(solids) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
