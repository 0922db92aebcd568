#!/usr/bin/env python3
"""Writes a help file of quorlin from its reviewable source.

The source is plain text.  Lines beginning with ";" are remarks of the
source and are left out.  Byte escapes write the control bytes of the help
viewer: \\xNN for one byte (hexadecimal), \\\\ for a backslash.  Usual ones:
\\x16\\x02 ... \\x02\\x16 around a heading that links lead to, \\x16\\x0e ...
\\x0e\\x16 around a link, \\x13 ... \\x13 around a second kind of target.
Lines end with CR LF in the output.  The generator refuses a source whose
escapes are broken, whose "##O n" or "##C n" markers repeat, or whose link
has no target of the same text.
"""
import re
import sys


def decode(line, where):
    out = bytearray()
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\":
            if line.startswith("\\\\", i):
                out += b"\\"
                i += 2
                continue
            m = re.match(r"\\x([0-9A-Fa-f]{2})", line[i:])
            if not m:
                sys.exit(f"{where}: bad escape")
            out.append(int(m.group(1), 16))
            i += 4
            continue
        b = c.encode("latin-1")
        out += b
        i += 1
    return bytes(out)


def norm(b):
    text = bytes(c for c in b if c >= 32 or c == 9).decode("latin-1")
    return " ".join(text.replace("\t", " ").split()).lower()


def main():
    src, dst = sys.argv[1], sys.argv[2]
    lines = []
    markers = set()
    with open(src, encoding="latin-1") as f:
        for n, raw in enumerate(f, 1):
            raw = raw.rstrip("\r\n")
            if raw.startswith(";"):
                continue
            where = f"{src}:{n}"
            data = decode(raw, where)
            m = re.match(rb"##([OC]) (\d+)$", data)
            if m:
                key = (m.group(1), int(m.group(2)))
                if key in markers:
                    sys.exit(f"{where}: marker repeated")
                markers.add(key)
            lines.append((where, data))
    whole = b"\n".join(d for _, d in lines)
    targets = {norm(t) for t in re.findall(rb"\x16\x02(.*?)\x02\x16", whole, re.S)}
    targets |= {norm(t) for t in re.findall(rb"\x13(.*?)\x13", whole, re.S)}
    for where, data in lines:
        for link in re.findall(rb"\x16\x0e(.*?)\x0e\x16", data):
            if norm(link) not in targets:
                sys.exit(f"{where}: link {link!r} has no target")
    with open(dst, "wb") as f:
        for _, d in lines:
            f.write(d + b"\r\n")


if __name__ == "__main__":
    main()
