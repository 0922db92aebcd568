#!/usr/bin/env python3
"""Byte-level reader of part drawings, written from the drawing-file layout
alone: walks the 2D part and the first 3D section to its end record, and
when the file ends in an assembly trailer, the lead-in over the end record,
the rewritten section behind it, the trailer (alone or ending a trailing
block) and what a shorter rewrite left behind.  Every count is checked
against the bytes left; every section is walked record by record.

    part_drawing_check.py FILE [--expect saved|new|rewritten|drawing] [--block N]
                               [--shorter] [--units mm|inch] [--json]
    part_drawing_check.py --manifest LIST --dir DIR

A manifest line is a file name and its expectations: "saved", "new" or
"rewritten", then "block=N" and "shorter" as wanted.  The exit status is 0
when every file is sound and as expected, 1 otherwise."""

import json
import os
import struct
import sys

MAGIC = 100146
TRAILER = (0x5E216237, -1074369012)   # int32 values of the two trailer magics
END_NEW_PART = 255
LEAD_IN = (0, 1, 0)


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data, at=0, end=None):
        self.d = data
        self.at = at
        self.end = len(data) if end is None else end

    def take(self, fmt):
        fmt = "<" + fmt
        n = struct.calcsize(fmt)
        if self.at + n > self.end:
            raise Bad("the file ends at %d, %d bytes wanted" % (self.at, n))
        v = struct.unpack_from(fmt, self.d, self.at)
        self.at += n
        return v

    def one(self, fmt):
        return self.take(fmt)[0]

    def skip(self, n):
        if n < 0 or self.at + n > self.end:
            raise Bad("a count of %d bytes at %d passes the end" % (n, self.at))
        self.at += n


def counted(f, limit=1000):
    n = f.one("h")
    if not 0 <= n <= limit:
        raise Bad("a name of %d bytes at %d" % (n, f.at))
    raw = f.d[f.at:f.at + n]
    f.skip(n)
    return raw.split(b"\0")[0].decode("latin-1")


# ---------------------------------------------------------------- 2D part

def reals_bytes(etype, ints, n):
    t = etype & 0x7F
    c = ints[1] if len(ints) > 1 else 0
    last = ints[-1] if ints else 0
    if t in (3, 11, 12) or (t == 2 and c != 1):
        return 8 * n
    if t != 8:
        return 4 * n
    k = 13 if c == 3 else 9
    if -11 <= last <= -9:
        return 4 * (k - 1) + 8 * (n - k)
    if last in (-5, -6) and len(ints) > 4 and ints[4] == 10:
        return 4 * n + 24
    if last == -7 and len(ints) > 4 and ints[4] == 11:
        return 4 * n + 64
    if -4 <= last <= -2:
        return 4 * n + 16
    return 4 * n


def walk_2d(f, out):
    """Magic to the end chunk and group table; 1 when a 3D section follows."""
    if f.one("i") != MAGIC:
        raise Bad("not a little-endian drawing file")
    header = f.take("35h")
    out["unit_flag"] = header[4]
    f.skip(35 * 4)
    for word in (18, 19, 22, 23):
        if header[word] < 0:
            raise Bad("construction-line count %d" % header[word])
        f.skip(8 * header[word])
    if header[3] > 255:
        raise Bad("level count %d" % header[3])
    f.skip(26 * max(header[3], 0))
    f.skip(304)
    entities = 0
    while True:
        head = f.take("9h")
        if head[0] == 0:
            break
        ni, nt, nr, nl = head[5:9]
        if not (0 <= ni <= 255 and 0 <= nt <= 511 and 0 <= nr <= 511 and 0 <= nl <= 63):
            raise Bad("entity chunk counts %r" % (head,))
        ints = list(f.take("%dh" % ni)) if ni else []
        f.skip(nt)
        f.skip(reals_bytes(head[0], ints, nr))
        f.skip(2 * nl)
        entities += 1
    out["entities"] = entities
    if head[1]:
        while True:
            gid, items, name_bytes, values, state = f.take("5h")
            if items == 0:
                break
            if items < 0 or name_bytes < 0 or values < 0:
                raise Bad("parameter-group row %d" % gid)
            f.skip(2 * items + name_bytes + 8 * values)
    return head[2] == 1


# ------------------------------------------------------------- 3D section

def faces(f):
    while True:
        nv = f.one("h")
        if nv < 0:
            return
        if nv == 0:
            continue
        f.skip(24 + 2)
        loops = f.take("3h")[0]
        if f.one("B"):
            f.skip(12)
        if loops < 0:
            raise Bad("face loops %d" % loops)
        f.skip(nv + 2 * loops + 4 * nv + 2 * nv)


def rounding(f):
    flags, n_points, n_pairs, n_points2, _, _ = f.take("6i")
    if min(n_points, n_pairs, n_points2) < 0:
        raise Bad("rounding counts")
    if flags & 1:
        f.skip(24 * n_points + n_points)
        faces(f)
        f.skip(3 * n_pairs + 24 * n_points2)
    n_records, _ = f.take("2i")
    if n_records < 0:
        raise Bad("rounding records %d" % n_records)
    f.skip(40 * n_records)


def solid_body(f, h, top):
    """What follows a solid head of kind h[0]."""
    group_count, param_count, link_count = h[18], h[24], h[13]
    contour_len, element_count = h[4], h[5]
    if min(group_count, param_count, link_count, contour_len, element_count) < 0:
        raise Bad("solid counts %r" % (h[:30],))
    f.skip(96 + 80)
    groups = list(f.take("%di" % group_count)) if group_count else []
    f.skip(8 * param_count)
    ids = f.take("3i")
    for _ in range(link_count):
        flags = f.take("3i")[0]
        if flags & 1:
            f.skip(24)
    f.skip(4 * contour_len)
    for _ in range(element_count):
        kind, _ = f.take("2i")
        if kind == 2:
            n = f.one("h")
            if n < 0:
                raise Bad("polyline of %d points" % n)
            f.skip(16 * n)
        elif kind == 3:
            f.skip(40)
        elif kind == 14:
            _, nc, npoly, _ = f.take("4h")
            if nc < 0 or npoly < 0:
                raise Bad("curve counts")
            f.skip(16 * (nc + npoly))
    if 64 <= h[0] <= 67:
        rounding(f)
    if top and h[28] & 0x2:
        # The parts of each alternative, a -1 record behind each, a -2
        # record behind both chains.
        while True:
            part = f.take("32i")
            if part[0] == -2:
                break
            if part[0] != -1:
                solid_body(f, part, False)
    if top and h[28] & 0x400:
        while True:
            kind, name_len, text_len = f.take("8h")[:3]
            if kind == 127:
                break
            if name_len < 0 or text_len < 0:
                raise Bad("attribute lengths")
            f.skip(name_len)
            f.skip(text_len if kind == 0 else 4 if kind == 1 else 8)
    return {"kind": h[0], "colour": h[1], "groups": groups, "id": ids[0]}


def walk_section(f):
    """One 3D section from its head to its end record."""
    start = f.at
    head = f.take("3h")
    if head != (32, 32, 8):
        raise Bad("section head %r at %d" % (head, start))
    model = f.take("32i")
    f.skip(256)
    groups = []
    while True:
        number = f.one("i")
        if number == 0:
            break
        name = f.d[f.at:f.at + 120].split(b"\0")[0].decode("latin-1")
        f.skip(120)
        member_flags, kind = f.take("2B")
        g = {"number": number, "name": name, "kind": kind}
        if kind & 0x0C:
            f.one("i")
            g["file"] = counted(f)
            count = f.one("i")
            if not 0 <= count <= 10000:
                raise Bad("assembly count %d" % count)
            g["assemblies"] = [counted(f) for _ in range(count)]
        if kind & 0x10:
            _, _, flags = f.take("3i")
            f.skip(128 * ((flags & 1) + (flags >> 1 & 1)))
        groups.append(g)
    f.skip(1024)
    solids = []
    while True:
        h = f.take("32i")
        if h[0] == 0:
            end = h
            break
        solids.append(solid_body(f, h, True))
    return {"start": start, "end": f.at, "link_mode": model[9], "groups": groups, "solids": solids,
            "end_word": end[30], "end_record": end}


# ------------------------------------------------------------ part drawing

def find_trailer(data, start):
    """The first trailer behind start whose distance leads back to it."""
    at = start
    while True:
        at = data.find(struct.pack("<2i", *TRAILER), at)
        if at < 0 or at + 32 > len(data):
            return None
        words = struct.unpack_from("<8i", data, at)
        if words[2] == at + 32 - start:
            return at, words
        at += 1


def check(data):
    out = {"length": len(data)}
    f = Reader(data)
    has_3d = walk_2d(f, out)
    if not has_3d:
        raise Bad("no 3D section follows the 2D part")
    first = walk_section(f)
    out["first"] = {k: first[k] for k in ("start", "end", "link_mode", "end_word", "groups")}
    out["first"]["solids"] = len(first["solids"])
    out["first"]["colours"] = [x["colour"] for x in first["solids"]]
    if first["end_record"][0] != 0 or any(first["end_record"][1:29]) or first["end_record"][31]:
        raise Bad("the first section's end record holds more than its word at byte 120")
    tail = struct.unpack_from("<8i", data, len(data) - 32) if len(data) >= 32 else ()
    if first["end"] == len(data):
        if first["end_word"] not in (0, END_NEW_PART):
            raise Bad("a part drawing never rewritten has %d at byte 120" % first["end_word"])
        out["kind"] = "new" if first["end_word"] == END_NEW_PART else "saved"
        out["part_groups"] = [g for g in first["groups"] if g["kind"] == 8]
        return out
    # Rewritten: the lead-in over the end record and the trailer at the end.
    s = first["end"]
    lead = struct.unpack_from("<3i", data, s - 12)
    if lead != LEAD_IN:
        raise Bad("bytes behind the first section but no lead-in (%r)" % (lead,))
    if tail[:2] != TRAILER:
        raise Bad("a rewritten part drawing without a trailer at its end")
    if tail[2] != len(data) - s:
        raise Bad("the trailer's distance %d does not lead to the section at %d" % (tail[2], s))
    # A trailing block is kept as it came, its trailer's reserved words too.
    if tail[3] < 0 or tail[3] > tail[2] or (tail[3] == 0 and any(tail[4:])):
        raise Bad("trailer words %r" % (tail,))
    f = Reader(data, s)
    second = walk_section(f)
    found = find_trailer(data, s)
    if not found:
        raise Bad("no trailer behind the rewritten section leads back to it")
    at, words = found
    block = words[3]
    section_end = at + 32 - block if block else at
    if section_end != second["end"]:
        raise Bad("the rewritten section ends at %d, its trailer says %d" % (second["end"], section_end))
    if second["end_word"] != (2 if block else 0):
        raise Bad("the rewritten section's end word is %d with a block of %d" % (second["end_word"], block))
    parts = [g for g in second["groups"] if g["kind"] == 8]
    if len(second["groups"]) != 1 or len(parts) != 1:
        raise Bad("the rewritten section holds groups %r" % (second["groups"],))
    for solid in second["solids"]:
        if parts[0]["number"] not in solid["groups"]:
            raise Bad("solid %d is not in the part definition" % solid["id"])
    out["kind"] = "rewritten"
    out["section"] = {"start": s, "end": second["end"], "length": second["end"] - s, "solids": len(second["solids"]),
                      "colours": [x["colour"] for x in second["solids"]], "end_word": second["end_word"],
                      "part_file": parts[0].get("file", "")}
    out["trailer"] = {"at": at, "distance": words[2], "block": block}
    out["left_behind"] = len(data) - (at + 32)
    out["part_groups"] = parts
    return out


def expectations(found, expect, block, shorter, units):
    problems = []
    if expect == "drawing":
        # Any drawing never rewritten, an assembly too.
        if found["kind"] == "rewritten":
            problems.append("a rewritten part drawing, a drawing expected")
        return problems
    if expect and found["kind"] != expect:
        problems.append("a %s part drawing, %s expected" % (found["kind"], expect))
    if found["kind"] == "rewritten":
        if block is not None and found["trailer"]["block"] != block:
            problems.append("trailing block %d, %d expected" % (found["trailer"]["block"], block))
        if shorter and found["left_behind"] <= 0:
            problems.append("nothing of a longer section left behind")
        if not shorter and found["left_behind"] != 0:
            problems.append("%d bytes behind the trailer" % found["left_behind"])
    elif not found["part_groups"]:
        problems.append("no part-definition group")
    if units and found["unit_flag"] != (1 if units == "mm" else 0):
        problems.append("unit flag %d" % found["unit_flag"])
    return problems


def run_one(name, expect=None, block=None, shorter=False, units=None, as_json=False):
    with open(name, "rb") as fh:
        data = fh.read()
    try:
        found = check(data)
    except (Bad, struct.error) as e:
        print("%s: BAD: %s" % (name, e))
        return 1
    problems = expectations(found, expect, block, shorter, units)
    if as_json:
        print(json.dumps(found, indent=1))
    summary = found["kind"]
    if found["kind"] == "rewritten":
        summary += " section %(length)d bytes at %(start)d" % found["section"]
        summary += ", trailer at %(at)d block %(block)d" % found["trailer"]
    print("%s: %s%s" % (name, summary, "" if not problems else ": " + "; ".join(problems)))
    return 1 if problems else 0


def main(argv):
    args = list(argv)
    if "--manifest" in args:
        manifest = args[args.index("--manifest") + 1]
        folder = args[args.index("--dir") + 1] if "--dir" in args else os.path.dirname(manifest)
        status = 0
        last = {}
        with open(manifest) as fh:
            for line in fh:
                words = line.split()
                if words:
                    last[words[0]] = words[1:]   # a file checked twice: its last state counts
        if not last:
            print("%s: no files" % manifest)
            return 1
        for name, words in last.items():
            block = next((int(w[6:]) for w in words if w.startswith("block=")), None)
            status |= run_one(os.path.join(folder, name), words[0], block, "shorter" in words)
        return status
    if not args:
        print(__doc__)
        return 2
    def value(flag):
        return args[args.index(flag) + 1] if flag in args else None
    block = value("--block")
    return run_one(args[0], value("--expect"), None if block is None else int(block), "--shorter" in args,
                   value("--units"), "--json" in args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
