#!/usr/bin/env python3
"""Reads every DXF file the export tests wrote with the field's own readers.

For each *.dxf of the folder: ezdxf reads it and its audit finds no error
and fixes nothing; every INSERT (in the model space and in every block)
names a defined block, no block is defined twice, the LAYER table's count
equals its entries and no entity repeats a group code; where a ".expect"
file lies beside it, each layout it names holds exactly the entities listed,
in order, every coordinate within 1e-6; and LibreCAD prints it to a PDF
within 60 s.

    dxf_readers_test.py FOLDER
"""
import glob
import os
import subprocess
import sys

import ezdxf

TOOL_SECONDS = 60
TOLERANCE = 1.0000001e-6
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def raw_groups(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2) if lines[i].strip()]


def raw_checks(name, groups):
    blocks, inserts, layers, count = [], [], 0, None
    section, entity = None, None

    def end_entity():
        if entity is not None and section in ("BLOCKS", "ENTITIES") and entity[0] != "SECTION":
            codes = [c for c, _ in entity[1]]
            repeated = sorted({c for c in codes if codes.count(c) > 1})
            check(not repeated, "%s: %s repeats the group codes %s" % (name, entity[0], repeated))

    for i, (code, value) in enumerate(groups):
        if code == 0:
            end_entity()
            entity = (value, [])
            if value == "SECTION":
                section = groups[i + 1][1]
            if value == "BLOCK":
                blocks.append(next(v for c, v in groups[i + 1:] if c == 2))
            if value == "LAYER":
                layers += 1
        elif entity is not None:
            entity[1].append((code, value))
            if entity[0] == "INSERT" and code == 2:
                inserts.append(value)
            if entity[0] == "TABLE" and code == 70 and entity[1][0] == (2, "LAYER"):
                count = int(value)
    check(len(blocks) == len(set(blocks)), "%s: a block defined twice: %s" % (name, blocks))
    missing = sorted(set(inserts) - set(blocks))
    check(not missing, "%s: INSERTs of undefined blocks %s" % (name, missing))
    check(count == layers, "%s: LAYER table count %s for %d layers" % (name, count, layers))


def numbers(e):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return [d.start.x, d.start.y, d.end.x, d.end.y]
    if t == "POINT":
        return [d.location.x, d.location.y]
    if t == "ARC":
        return [d.center.x, d.center.y, d.radius, d.start_angle, d.end_angle]
    if t == "CIRCLE":
        return [d.center.x, d.center.y, d.radius]
    if t == "TEXT":
        return [d.insert.x, d.insert.y, d.height]
    if t == "INSERT":
        return [d.insert.x, d.insert.y]
    if t == "POLYLINE":
        return [c for v in e.vertices for c in (v.dxf.location.x, v.dxf.location.y)]
    return []


def expect_checks(name, doc, path):
    layouts, current = {}, None
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "layout":
                current = layouts.setdefault(parts[1], [])
            else:
                current.append(parts)
    for layout, wanted in layouts.items():
        space = doc.modelspace() if layout == "*" else doc.blocks.get(layout)
        check(space is not None, "%s: no block %s" % (name, layout))
        if space is None:
            continue
        got = list(space)
        check([e.dxftype() for e in got] == [w[0] for w in wanted],
              "%s %s: entities %s, wanted %s" % (name, layout, [e.dxftype() for e in got], [w[0] for w in wanted]))
        for e, w in zip(got, wanted):
            values = w[1:]
            if w[0] == "INSERT":
                check(e.dxf.name == values[0], "%s %s: INSERT of %s, wanted %s" % (name, layout, e.dxf.name, values[0]))
                values = values[1:]
            have = numbers(e)
            same = len(have) == len(values) and all(abs(h - float(v)) <= TOLERANCE for h, v in zip(have, values))
            check(same, "%s %s: %s at %s, wanted %s" % (name, layout, w[0], have, values))


def librecad(name, path):
    pdf = path[:-4] + ".pdf"
    if os.path.exists(pdf):
        os.remove(pdf)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        r = subprocess.run(["librecad", "dxf2pdf", "-a", "-o", pdf, path], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=TOOL_SECONDS)
    except subprocess.TimeoutExpired:
        check(False, "%s: librecad dxf2pdf did not finish in %d s" % (name, TOOL_SECONDS))
        return
    check(r.returncode == 0, "%s: librecad dxf2pdf exit code %d" % (name, r.returncode))
    ok = os.path.exists(pdf) and open(pdf, "rb").read(5) == b"%PDF-"
    check(ok, "%s: librecad wrote no PDF" % name)


def main():
    folder = sys.argv[1]
    files = sorted(glob.glob(os.path.join(folder, "*.dxf")))
    check(len(files) >= 8, "the export tests wrote %d DXF files into %s" % (len(files), folder))
    for path in files:
        name = os.path.basename(path)
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        for e in auditor.errors:
            check(False, "%s: ezdxf audit error %s: %s" % (name, e.code, e.message))
        for e in auditor.fixes:
            check(False, "%s: ezdxf audit fix %s: %s" % (name, e.code, e.message))
        for space in [doc.modelspace()] + list(doc.blocks):
            for e in space:
                if e.dxftype() == "INSERT":
                    check(e.dxf.name in doc.blocks, "%s: INSERT of %s, not defined" % (name, e.dxf.name))
        raw_checks(name, raw_groups(path))
        if os.path.exists(path + ".expect"):
            expect_checks(name, doc, path + ".expect")
        librecad(name, path)
        print("read", name, len(doc.modelspace()), "model space entities,", len(doc.blocks), "blocks")
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("all files read")
    return 0


if __name__ == "__main__":
    sys.exit(main())
