#!/usr/bin/python3
"""Checks the meshes written by solid3d_meshdump with numpy.

    check_meshes.py meshes.txt

For every solid: each directed edge of the face loops occurs once and its
reverse once (a closed, consistently oriented surface); the outer loop of
each face runs counter-clockwise about the face's normal and its holes
clockwise; the normals are unit vectors; the triangles of each face cover
its area exactly, holes left open, and close up like the loops do; the
volume by the divergence theorem is positive and, where the table gives
it, the expected one; the vertex and face counts are the expected ones.
"""
import sys

import numpy as np


def read(path):
    solids = []
    with open(path, encoding='ascii') as f:
        lines = iter(f.read().splitlines())
    for line in lines:
        if not line.startswith('solid '):
            continue
        s = {'name': line[6:]}
        w = next(lines).split()
        s['kind'], s['segments'] = int(w[1]), int(w[3])
        w = next(lines).split()
        s['volume'], s['genus'], s['nv'], s['nf'] = float(w[1]), int(w[2]), int(w[3]), int(w[4])
        n = int(next(lines).split()[1])
        s['v'] = np.array([[float(x) for x in next(lines).split()] for _ in range(n)])
        n = int(next(lines).split()[1])
        faces = []
        for _ in range(n):
            w = next(lines).split()
            normal = np.array([float(x) for x in w[:3]])
            nl = int(w[3])
            sizes = [int(x) for x in w[4:4 + nl]]
            idx = [int(x) for x in w[4 + nl:]]
            loops, at = [], 0
            for size in sizes:
                loops.append(idx[at:at + size])
                at += size
            faces.append((normal, loops))
        s['faces'] = faces
        n = int(next(lines).split()[1])
        s['t'] = np.array([[int(x) for x in next(lines).split()] for _ in range(n)], dtype=np.int64).reshape(-1, 3)
        assert next(lines) == 'end'
        solids.append(s)
    return solids


def area_vector(v, loop):
    p = v[loop]
    q = np.roll(p, -1, axis=0)
    return 0.5 * np.cross(p, q).sum(axis=0)


def closed(edges):
    """Problems of a list of directed edges that should pair up."""
    count = {}
    for e in edges:
        count[e] = count.get(e, 0) + 1
    bad = [e for e, n in count.items() if n != 1 or count.get((e[1], e[0])) != 1]
    return bad


def check(s):
    errors = []
    v = s['v']
    scale = max(1.0, float(np.abs(v).max()))
    if s['nv'] >= 0 and len(v) != s['nv']:
        errors.append(f"{len(v)} vertices, expected {s['nv']}")
    if s['nf'] >= 0 and len(s['faces']) != s['nf']:
        errors.append(f"{len(s['faces'])} faces, expected {s['nf']}")
    edges = []
    face_of_triangle_area = 0.0
    for fi, (normal, loops) in enumerate(s['faces']):
        if abs(np.linalg.norm(normal) - 1) > 1e-9:
            errors.append(f'face {fi}: normal of length {np.linalg.norm(normal)}')
        net = 0.0
        for li, loop in enumerate(loops):
            edges += [(loop[k], loop[(k + 1) % len(loop)]) for k in range(len(loop))]
            a = area_vector(v, loop)
            side = float(a @ normal)
            if li == 0 and not side > 0:
                errors.append(f'face {fi}: outer loop not counter-clockwise about the normal ({side})')
            if li > 0 and not side < 0:
                errors.append(f'face {fi}: hole loop {li} not clockwise about the normal ({side})')
            net += side
        face_of_triangle_area += net
    bad = closed(edges)
    if bad:
        errors.append(f'{len(bad)} loop edges not matched once each way, e.g. {bad[:3]}')
    t = s['t']
    if len(t) == 0:
        errors.append('no triangles')
        return errors
    a, b, c = v[t[:, 0]], v[t[:, 1]], v[t[:, 2]]
    cross = np.cross(b - a, c - a)
    tri_area = 0.5 * np.linalg.norm(cross, axis=1)
    if abs(tri_area.sum() - face_of_triangle_area) > 1e-9 * scale * scale * len(t):
        errors.append(f'triangles cover {tri_area.sum()}, the faces {face_of_triangle_area}')
    tbad = closed([(int(x), int(y)) for tri in t for x, y in ((tri[0], tri[1]), (tri[1], tri[2]), (tri[2], tri[0]))])
    if tbad:
        errors.append(f'{len(tbad)} triangle edges not matched once each way, e.g. {tbad[:3]}')
    volume = float(np.einsum('ij,ij->i', a, np.cross(b, c)).sum() / 6)
    s['numpy_volume'] = volume
    if not volume > 0:
        errors.append(f'volume {volume} not positive')
    if s['volume'] >= 0 and abs(volume - s['volume']) > 1e-3:
        errors.append(f"volume {volume:.6f}, expected {s['volume']:.6f}")
    return errors


def main():
    solids = read(sys.argv[1])
    failed = 0
    for s in solids:
        errors = check(s)
        status = 'ok' if not errors else 'FAILED'
        print(f"{status}: {s['name']} (kind {s['kind']}, N {s['segments']}, {len(s['v'])} vertices, "
              f"{len(s['faces'])} faces, {len(s['t'])} triangles, volume {s.get('numpy_volume', 0):.6f})")
        for e in errors:
            print('    ' + e)
        failed += bool(errors)
    if len(solids) < 15:
        print(f'only {len(solids)} solids in the dump')
        failed += 1
    print(f'{len(solids) - failed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
