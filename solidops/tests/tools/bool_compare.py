"""Compares the Boolean results of the dump with manifold-3d's: volumes by
the divergence theorem (numpy), closure by vertex index, V - E + F.

    bool_compare.py booleans.txt manifold.jsonl
"""
import json
import sys

import numpy as np


def read(path):
    lines = open(path).read().splitlines()
    cases, at = [], 0

    def mesh():
        nonlocal at
        _, what, nv, nt = lines[at].split()
        at += 1
        v = np.array([[float(x) for x in lines[at + i].split()] for i in range(int(nv))]).reshape(-1, 3)
        at += int(nv)
        t = np.array([[int(x) for x in lines[at + i].split()] for i in range(int(nt))], dtype=int).reshape(-1, 3)
        at += int(nt)
        return what, v, t

    while at < len(lines):
        if not lines[at].startswith("case "):
            at += 1
            continue
        name, group, kind = lines[at][5:].split("|")
        at += 1
        c = {"name": name, "group": group, "kind": int(kind)}
        for _ in range(2):
            what, v, t = mesh()
            c[what] = (v, t)
        if lines[at].startswith("mesh reference "):
            mesh()
        _, r, unchanged = lines[at].split()
        at += 1
        c["result"], c["unchanged"] = int(r), int(unchanged)
        if c["result"]:
            _, v, t = mesh()
            c["mesh"] = (v, t)
        cases.append(c)
    return cases


def figures(v, t):
    a, b, c = v[t[:, 0]], v[t[:, 1]], v[t[:, 2]]
    volume = float(np.einsum("ij,ij->i", a, np.cross(b, c)).sum() / 6)
    directed = {}
    for x, y, z in t:
        for p, q in ((x, y), (y, z), (z, x)):
            directed[(p, q)] = directed.get((p, q), 0) + 1
    closed = all(n == 1 and directed.get((q, p)) == 1 for (p, q), n in directed.items())
    edges = {(min(p, q), max(p, q)) for p, q in directed}
    used = set(t.flatten().tolist())
    return volume, closed, len(used) - len(edges) + len(t)


def takes_nothing(m):
    """Whether manifold-3d's difference leaves the target's volume: a tool
    that only touches the target, which the program refuses."""
    return "target_volume" in m and abs(m["volume"] - m["target_volume"]) <= 1e-6 * max(1.0, m["target_volume"])


def main():
    cases = read(sys.argv[1])
    theirs = [json.loads(l) for l in open(sys.argv[2]) if l.strip()]
    # A rigid turn changes neither volume nor V - E + F: a turned pair is held
    # to the package's answer on the pair as made, where the touching faces
    # meet exactly (turned, they meet only to rounding, which the package
    # takes literally: where two voids touch along a line it makes them one
    # shell turned and two as made).
    by_name = {(m["name"], m["kind"]): m for m in theirs}
    failed = 0
    for c, m in zip(cases, theirs):
        m = by_name.get((c["name"].replace(", turned", ""), c["kind"]), m)
        label = "%s (%s)" % (c["name"], "difference" if c["kind"] == 0 else "union")
        problems = []
        if c["result"]:
            vol, closed, euler = figures(*c["mesh"])
            mvol = m.get("volume", float("nan"))
            meuler = m["v"] - m["e"] + m["f"] if "v" in m else None
            if c["group"] == "apart":
                problems.append("not refused")
            if c["kind"] == 0 and takes_nothing(m):
                problems.append("not refused: the tool takes nothing away")
            if abs(vol - mvol) > 1e-6 * max(1.0, abs(mvol)):
                problems.append("volume %.9f, manifold %.9f" % (vol, mvol))
            if not closed:
                problems.append("not closed by index")
            if meuler is not None and euler != meuler:
                problems.append("V-E+F %d, manifold %d" % (euler, meuler))
            summary = "volume %.6f, V-E+F %d" % (vol, euler)
        else:
            if c["group"] in ("generic", "rounded"):
                problems.append("refused")
            if c["group"] in ("contact", "voids") and abs(m.get("volume", 0.0)) > 1e-9 and \
                    not (c["kind"] == 0 and takes_nothing(m)):
                problems.append("refused, manifold's volume %.6f" % m["volume"])
            if not c["unchanged"]:
                problems.append("refused but the operands changed")
            summary = "refused"
        print("%s: %s: %s" % ("FAIL" if problems else "ok", label, "; ".join(problems) or summary))
        failed += bool(problems)
    print("%d cases, %d failed" % (len(cases), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
