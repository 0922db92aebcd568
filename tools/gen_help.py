#!/usr/bin/env python3
"""Writes a help file of quorlin from its reviewable source.

The source is plain text.  Lines beginning with ";" are remarks of the
source and are left out.  Byte escapes write the control bytes of the help
viewer: \\xNN for one byte (hexadecimal), \\\\ for a backslash.  Usual ones:
\\x16\\x02 ... \\x02\\x16 around a heading that links lead to, \\x16\\x0e ...
\\x0e\\x16 around a link, \\x13 ... \\x13 around a second kind of target.
Lines end with CR LF in the output.  The generator refuses a source whose
escapes are broken, whose "##O n" or "##C n" markers repeat, whose link
has no target of the same text, or whose marker comes after one that begins
with its text (the viewer finds a marker by its first characters, so help on
command 12 would stop at "##O 120"), or whose line is wider than the
help viewer shows (its control bytes take no room).  With --commands TABLE (the source of
the command table, data/lang/commands.en.txt) every command number of the
table must have its "##O n" section.

    gen_help.py [--commands TABLE] SOURCE TARGET
"""
import os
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


def viewer_width():
    """The characters a line of the help viewer shows (HELP_WIDTH of the
    viewer's header): a longer line is cut there."""
    header = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "command", "help_viewer.h")
    with open(header) as f:
        m = re.search(r"HELP_WIDTH = (\d+)", f.read())
    if not m:
        sys.exit(f"{header}: no HELP_WIDTH")
    return int(m.group(1))


def norm(b):
    text = bytes(c for c in b if c >= 32 or c == 9).decode("latin-1")
    return " ".join(text.replace("\t", " ").split()).lower()


def command_numbers(table):
    """The command numbers of the command table's source."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from gen_commands import read_commands
    rows, faults = read_commands(table)
    if faults:
        sys.exit("\n".join(faults))
    return [r[0] for r in rows]


def main():
    args = sys.argv[1:]
    table = None
    if len(args) == 4 and args[0] == "--commands":
        table, args = args[1], args[2:]
    if len(args) != 2:
        sys.exit(__doc__)
    src, dst = args
    lines = []
    markers = set()
    order = []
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
                order.append((where, data))
            lines.append((where, data))
    for k, (where, data) in enumerate(order):
        for earlier_where, earlier in order[:k]:
            if earlier.startswith(data):
                sys.exit(f"{where}: marker {data.decode()} comes after {earlier.decode()} ({earlier_where}),"
                         " where help on it would stop")
    if table:
        lacking = [n for n in command_numbers(table) if (b"O", n) not in markers]
        if lacking:
            sys.exit(f"{src}: no section (##O n) for command(s) " + ", ".join(map(str, lacking)))
    width = viewer_width()
    for where, data in lines:
        shown = sum(1 for c in data if c >= 32)
        if shown > width and not data.startswith(b"##"):
            sys.exit(f"{where}: {shown} characters, wider than the help viewer's {width}: wrap the line")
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
