#!/usr/bin/env python3
"""Writes the templates of the DXF export ("dxfout0.txt", "dxfout1.txt",
"dxfout2.txt") from their one reviewable source, checking it on the way:
group codes are numbers of 0 to 1071 written right-aligned in three
characters, every line ends in CR LF and each file ends with Ctrl-Z.

    gen_dxfout.py SOURCE OUTPUT_DIR
"""
import os
import sys

NAMES = ["dxfout0.txt", "dxfout1.txt", "dxfout2.txt"]


def fail(msg):
    sys.exit("gen_dxfout.py: " + msg)


def read_source(path):
    files, current = {}, None
    with open(path, encoding="ascii") as f:
        for no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = "%s:%d" % (path, no)
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                name = line.strip("[]")
                if name not in NAMES or name in files:
                    fail(where + ": unknown or repeated template %s" % line)
                current = files[name] = []
                continue
            if current is None:
                fail(where + ": a group line before the first template")
            code, blank, value = line.partition(" ")
            if not code.isdigit() or not 0 <= int(code) <= 1071:
                fail(where + ": group code %r is not a number of 0 to 1071" % code)
            if current and current[-1][1] is None:
                fail(where + ": only the last line of a template may be a code alone")
            current.append((int(code), value if blank else None, where))
    for name in NAMES:
        if not files.get(name):
            fail("%s: template %s missing or empty" % (path, name))
    return files


def render(groups):
    out = bytearray()
    for code, value, _ in groups:
        out += b"%3d\r\n" % code
        if value is not None:
            out += value.encode("ascii") + b"\r\n"
    out += b"\x1a"
    # The export reads a template with one read of at most 4095 bytes; more
    # than 32 bytes, so that only the Ctrl-Z is dropped.
    if not 32 < len(out) <= 4095:
        fail("a template of %d bytes" % len(out))
    return bytes(out)


def main():
    source, outdir = sys.argv[1:3]
    files = read_source(source)
    if files["dxfout0.txt"][:2] != [(0, "SECTION", files["dxfout0.txt"][0][2]),
                                    (2, "HEADER", files["dxfout0.txt"][1][2])]:
        fail("dxfout0.txt must open the HEADER section")
    if files["dxfout1.txt"][-1][:2] != (70, None):
        fail("dxfout1.txt must end with the LAYER table's code 70 alone")
    if files["dxfout2.txt"][-2][:2] != (0, "SECTION") or files["dxfout2.txt"][-1][:2] != (2, "BLOCKS"):
        fail("dxfout2.txt must end by opening the BLOCKS section")
    os.makedirs(outdir, exist_ok=True)
    for name in NAMES:
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(render(files[name]))


if __name__ == "__main__":
    main()
