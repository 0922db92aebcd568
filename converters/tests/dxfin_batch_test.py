#!/usr/bin/env python3
"""The batch conversion dialog (command 254) of quorlin.exe with the real
converters of the installation, over a corpus of DXF files that ezdxf
writes (every version from R12 on, in the text and the binary form, a
random mix of the kinds dxfin maps, also those drawn through their parts) and a folder of IGES curves: every file
becomes a drawing, and each drawing holds, kind by kind, as many entities
as ezdxf counts in its DXF file of the kinds that map onto that kind
(read back by the independent decoder of the drawing files).

    dxfin_batch_test.py
"""
import collections
import os
import random
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402
import dxfin_test  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# Answerable items of the dialog, counted in its order.
DIR_FIELD, TARGET_FIELD, PATTERN_FIELD = 9, 10, 11
KIND_IGES_IN = 7
CONVERT, BACK = 17, 19

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
MEMBER = 0x4800


def convert(source, target, pattern):
    return ["Panel;+;3;%d;1;" % CONVERT, ">Text;%d;%s" % (DIR_FIELD, source),
            ">Text;%d;%s" % (TARGET_FIELD, target), ">Text;%d;%s" % (PATTERN_FIELD, pattern)]


def write_corpus(folder, count=28, seed=115):
    """DXF files of random mixes; the names of those written."""
    import ezdxf
    rng = random.Random(seed)
    names = []
    for k in range(count):
        version = VERSIONS[k % len(VERSIONS)]
        doc = ezdxf.new(version, setup=True)
        msp = doc.modelspace()
        doc.layers.add("PARTS", color=3)
        block = doc.blocks.new("PIN%d" % k)
        block.add_line((0, 0), (4, 0))
        block.add_circle((2, 0), 1)
        block.add_attdef("PART", (0, 2), dxfattribs={"height": 1})
        pt = lambda: (rng.uniform(-100, 100), rng.uniform(-100, 100))  # noqa: E731
        layer = lambda: {"layer": rng.choice(["0", "PARTS"]), "color": rng.choice([1, 3, 5, 256])}  # noqa: E731
        for _ in range(rng.randint(1, 12)):
            msp.add_line(pt(), pt(), dxfattribs=layer())
        for _ in range(rng.randint(0, 6)):
            msp.add_circle(pt(), rng.uniform(1, 20), dxfattribs=layer())
        for _ in range(rng.randint(0, 6)):
            msp.add_arc(pt(), rng.uniform(1, 20), rng.uniform(0, 360), rng.uniform(0, 360), dxfattribs=layer())
        for _ in range(rng.randint(0, 4)):
            msp.add_point(pt(), dxfattribs=layer())
        for _ in range(rng.randint(0, 4)):
            msp.add_text("T%d" % rng.randint(0, 999), dxfattribs=dict(layer(), height=2.5, insert=pt()))
        for _ in range(rng.randint(0, 3)):
            msp.add_solid([pt(), pt(), pt()], dxfattribs=layer())
        for _ in range(rng.randint(0, 3)):
            msp.add_3dface([pt(), pt(), pt(), pt()], dxfattribs=layer())
        for _ in range(rng.randint(0, 3)):
            points = [pt() for _ in range(rng.randint(2, 40))]
            if version == "R12":
                msp.add_polyline2d(points, dxfattribs=layer())
            else:
                msp.add_lwpolyline(points, dxfattribs=layer())
        for _ in range(rng.randint(0, 3)):
            ref = msp.add_blockref(block.name, pt(), dxfattribs=dict(layer(), rotation=rng.uniform(0, 360)))
            ref.add_auto_attribs({"PART": "P-%d" % rng.randint(0, 99)})
        if version != "R12":
            for _ in range(rng.randint(0, 3)):
                msp.add_mtext("M%d" % rng.randint(0, 999), dxfattribs=dict(layer(), char_height=2, insert=pt()))
            for _ in range(rng.randint(0, 2)):
                msp.add_ellipse(pt(), major_axis=(rng.uniform(5, 20), 0), ratio=0.5, dxfattribs=layer())
            for _ in range(rng.randint(0, 2)):
                msp.add_spline([pt() for _ in range(5)], dxfattribs=layer())
            for _ in range(rng.randint(0, 2)):
                x, y = pt()
                hatch = msp.add_hatch(color=2)
                hatch.set_pattern_fill("ANSI31", scale=2)
                hatch.paths.add_polyline_path([(x, y), (x + 10, y), (x + 10, y + 10), (x, y + 10)], is_closed=True)
            for _ in range(rng.randint(0, 2)):
                x, y = pt()
                msp.add_linear_dim(base=(x, y + 10), p1=(x, y), p2=(x + 30, y)).render()
            # Kinds drawn through their parts: multiline, endless lines,
            # wipeout, helix, and a leader with its text.
            for _ in range(rng.randint(0, 2)):
                points = [pt() for _ in range(rng.randint(2, 6))]
                msp.add_mline(points, close=len(points) > 2 and rng.random() < 0.5, dxfattribs=layer())
            for _ in range(rng.randint(0, 2)):
                msp.add_xline(pt(), (rng.uniform(-1, 1), rng.uniform(0.1, 1)), dxfattribs=layer())
            for _ in range(rng.randint(0, 2)):
                msp.add_ray(pt(), (rng.uniform(-1, 1), rng.uniform(0.1, 1)), dxfattribs=layer())
            for _ in range(rng.randint(0, 2)):
                x, y = pt()
                msp.add_wipeout([(x, y), (x + 8, y), (x + 8, y + 5), (x, y + 5)], dxfattribs=layer())
            if version not in ("R2000", "R2004"):
                for _ in range(rng.randint(0, 2)):
                    msp.add_helix(rng.uniform(2, 10), 1, rng.randint(1, 4), dxfattribs=layer())
                for _ in range(rng.randint(0, 2)):
                    from ezdxf.math import Vec2
                    from ezdxf.render import mleader
                    ml = msp.add_multileader_mtext("Standard", dxfattribs=layer())
                    ml.set_content("L%d" % rng.randint(0, 999), char_height=2)
                    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(pt())])
                    ml.build(insert=Vec2(pt()))
        name = "c%02d_%s%s.dxf" % (k, version, "_bin" if k % 3 == 2 else "")
        doc.saveas(os.path.join(folder, name), fmt="bin" if k % 3 == 2 else "asc")
        names.append(name)
    return names


def ezdxf_counts(path):
    """The drawing's entity counts by type, as ezdxf's reading of the DXF
    file says they come out: each kind onto the type it maps to, an INSERT
    as its block's head with the block's entities and its attributes."""
    import ezdxf
    doc = ezdxf.readfile(path)
    want = collections.Counter()
    onto = {"LINE": 2, "LWPOLYLINE": 2, "POLYLINE": 2, "ELLIPSE": 2, "SPLINE": 2, "SOLID": 2, "3DFACE": 2,
            "CIRCLE": 3, "ARC": 3, "POINT": 1, "TEXT": 7, "MTEXT": 7, "HATCH": 6, "DIMENSION": 8}
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "MLINE":
            # A polyline for each element of its style.
            want[2] += len(doc.mline_styles.get(e.dxf.style_name).elements)
        elif t in ("XLINE", "RAY", "WIPEOUT"):
            want[2] += 1
        elif t == "HELIX":
            # As its spline: 64 steps a span, at most 4096, in runs of 255
            # points sharing their ends.
            n, degree = len(e.control_points), e.dxf.degree
            want[2] += -(-min(4096, 64 * max(n - degree, 1)) // 254)
        elif t == "MULTILEADER":
            # Each leader line and its arrowhead; the text.
            lines = sum(len(leader.lines) for leader in e.context.leaders)
            want[2] += 2 * lines
            want[7] += 1 if e.context.mtext else 0
        elif t == "INSERT":
            want[11] += 1
            for m in doc.blocks[e.dxf.name]:
                if m.dxftype() in onto:
                    want[onto[m.dxftype()] | MEMBER] += 1
            want[13 | MEMBER] += len(e.attribs)
        elif t in onto:
            want[onto[t]] += 1
    return want


def dwb_counts(path):
    got = collections.Counter()
    for line in dwg_decode.decode(path):
        if line.startswith("entity "):
            got[int(line.split()[1]) & ~0x80] += 1
    return got


def iges_folder(folder):
    h = 0.5 ** 0.5
    curves = [
        (110, [0, 0, 0, 10, 0, 0], 0, {}),
        (100, [0, 0, 0, 5, 0, 0, 5], 0, {}),
        (104, [4, 0, 16, 0, 0, -64, 0, 4, 0, -4, 0], 1, {}),
        (112, [3, 3, 2, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0], 0, {}),
        (126, [2, 2, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, h, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1], 0, {}),
    ]
    with open(os.path.join(folder, "curves.igs"), "wb") as f:
        f.write(dxfin_test.iges_file(curves, 2))
    return collections.Counter({2: 4, 3: 1})


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "batch")
    w = lambda *names: e2e.win_path(d, os.path.join(*names))  # noqa: E731
    for sub in ("corpus", "out", "igs", "igsout"):
        os.makedirs(os.path.join(d, sub))
    names = write_corpus(os.path.join(d, "corpus"))
    iges_want = iges_folder(os.path.join(d, "igs"))
    started = time.time()
    with e2e.running("batch", "Quorlin", prepared=True) as run:
        if not run:
            return e2e.report("dxfin batch")
        e2e.play(d, "batch.mcr",
                 ["CmdN;+;254"] + convert(w("corpus"), w("out"), "*.dxf")
                 + ["Panel;+;0;%d;1;" % KIND_IGES_IN] + convert(w("igs"), w("igsout"), "*.igs")
                 + ["Panel;+;0;%d;1;" % BACK, "CmdN;+;118", "File;+;" + w("done.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(os.path.join(d, "done.dwb")), 240),
              "the conversions ran and the dialog closed: %s" % e2e.error_log(d))
        time.sleep(1)
        check(run.prog.poll() is None, "the program runs on")
    print("%d DXF files and one IGES file converted through the dialog in %.1f s" % (len(names), time.time() - started))
    for name in names:
        # The dialog names its outputs in small letters.
        out = os.path.join(d, "out", name[:-4].lower() + ".dwb")
        if not os.path.exists(out):
            check(False, "%s became a drawing" % name)
            continue
        want, got = ezdxf_counts(os.path.join(d, "corpus", name)), dwb_counts(out)
        check(got == want, "%s: the drawing's entities by type %r, as ezdxf counts them %r"
              % (name, dict(got), dict(want)))
    out = os.path.join(d, "igsout", "curves.dwb")
    check(os.path.exists(out) and dwb_counts(out) == iges_want,
          "the IGES curves became a drawing of four polylines and an arc: %r"
          % (dict(dwb_counts(out)) if os.path.exists(out) else None))
    return e2e.report("dxfin batch: a corpus of DXF files and IGES curves through the conversion dialog")


if __name__ == "__main__":
    sys.exit(main())
