#!/usr/bin/env python3
"""Writes the shipped configuration files of the drawing catalogue from
their one source, in exactly the form the program's own writers give them
(so that a file saved again unchanged stays byte-identical).

    gen_catalog_defaults.py SOURCE MESSAGES OUTDIR

SOURCE is data/catalog/defaults.txt, MESSAGES the English message source
(the comment lines of the files are its texts).  A faulty source line stops
the generator with "file:line: why".
"""
import os
import re
import sys

CRLF = "\r\n"


class Fault(Exception):
    pass


def messages(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            m = re.match(r"^(\d+)\t([^\t]*)\t(.*)$", raw.rstrip("\n"))
            if m:
                out[int(m.group(1))] = m.group(3)
    return out


def sections(path):
    """{name: [(line number, fields)]} in file order."""
    out, cur = {}, None
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            m = re.match(r"^\[([^\]]+)\]$", line)
            if m:
                cur = m.group(1)
                if cur in out:
                    raise Fault(f"{path}:{no}: section [{cur}] twice")
                out[cur] = []
                continue
            if cur is None:
                raise Fault(f"{path}:{no}: a line before the first section")
            out[cur].append((no, line.split("\t")))
    return out


def number(text, where):
    try:
        return int(text, 0)
    except ValueError:
        raise Fault(f"{where}: not a number: {text!r}")


def real(text, where):
    try:
        return float(text)
    except ValueError:
        raise Fault(f"{where}: not a number: {text!r}")


def name_ok(name, where):
    if not name or name.startswith("#") or ";" in name or len(name) > 79:
        raise Fault(f"{where}: a name must not be empty, begin with '#', hold ';' or pass 79 characters")
    return name


def comments(msg, first, last):
    return [msg[n] for n in range(first, last + 1)]


def ams(rows, msg, src):
    out = comments(msg, 4359, 4366) + [""]
    names = set()
    for no, f in rows:
        where = f"{src}:{no}"
        if len(f) != 7:
            raise Fault(f"{where}: 7 fields wanted")
        name = name_ok(f[0], where)
        if name in names:
            raise Fault(f"{where}: definition {name} twice")
        names.add(name)
        v = [number(x, where) for x in f[1:]]
        flags, show, lw, tw, left, sep = v
        if not 1 <= (flags & 0xFF) <= 3 or flags > 0x3FFF or not 1 <= lw <= 160 or not 1 <= tw <= 160 \
                or not 0 <= show <= 8 or left not in (0, 1) or not 0 <= sep <= 255:
            raise Fault(f"{where}: a value out of its range")
        out += [name, f"{flags};{show};{lw};{tw};{left};{sep}", ""]
    return out


def ems(rows, msg, src):
    head, cols = {}, []
    for no, f in rows:
        where = f"{src}:{no}"
        if f[0] == "column":
            if len(f) != 3:
                raise Fault(f"{where}: column name and kind wanted")
            kind = number(f[2], where)
            if not 0 <= kind <= 3:
                raise Fault(f"{where}: kind 0 to 3")
            cols.append((name_ok(f[1], where), kind))
        elif len(f) == 2:
            head[f[0]] = f[1]
        else:
            raise Fault(f"{where}: key and value wanted")
    try:
        split = number(head["split_mode"], src)
        ext = head["extension"]
        sep = head["separator"]
        out = comments(msg, 5675, 5675) + [msg[5691]] + comments(msg, 5677, 5680) + ["#", msg[5681], ""]
        out += [str(number(head["code_page"], src)), str(number(head["letter_case"], src)), ext or "*",
                str(split)]
    except KeyError as e:
        raise Fault(f"{src}: [stand.ems] lacks {e}")
    if split == 1:
        if len(sep) != 1 or sep < "!" or sep in "N#":
            raise Fault(f"{src}: a separator of one printable character other than N and #")
        out += [sep, "0"]
    else:
        out += ["N", str(number(head["line_width"], src))]
    out.append("")
    out += [f"{n};{k}" for n, k in cols]
    out.append("")
    return out


def xms(rows, msg, src):
    out = comments(msg, 4354, 4358) + [""]
    for no, f in rows:
        where = f"{src}:{no}"
        if len(f) != 4:
            raise Fault(f"{where}: template, field, attribute and option wanted")
        opt = number(f[3], where)
        if opt not in (0, 1):
            raise Fault(f"{where}: option 0 or 1")
        out += [name_ok(f[0], where), name_ok(f[1], where), name_ok(f[2], where), str(opt), ""]
    return out


def g(v):
    return "%g" % v


def ims(rows, msg, src):
    head, fields = {}, []
    for no, f in rows:
        where = f"{src}:{no}"
        if len(f) == 2 and f[0] in ("title", "placed"):
            head[f[0]] = f[1]
            continue
        if len(f) != 14:
            raise Fault(f"{where}: 14 fields wanted")
        name = name_ok(f[0], where)
        if any(name == x[0] for x in fields):
            raise Fault(f"{where}: field {name} twice")
        ints = [number(x, where) for x in f[1:4]]
        reals = [real(x, where) for x in f[4:]]
        fields.append((name, ints, reals))
    title = name_ok(head.get("title", ""), src)
    placed = number(head.get("placed", "1"), src)
    out = comments(msg, 4367, 4369) + ["", title, str(placed), ""] + comments(msg, 4370, 4377) + [""]
    for name, ints, reals in fields:
        if placed and reals[6] == 0 and reals[8] == 0:
            raise Fault(f"{src}: field {name} of a placed template without a value box")
        out += [name, ";".join(str(i) for i in ints), ";".join(g(r) for r in reals), ""]
    return out


def con(rows, msg, src):
    """The collation order: the entry count, then "weight sequence" lines."""
    entries, seen = [], set()
    for weight, (no, f) in enumerate(rows, 1):
        where = f"{src}:{no}"
        if weight > 255:
            raise Fault(f"{where}: more than 255 weights")
        for seq in f:
            m = re.fullmatch(r"<(\d+)>", seq)
            if m:
                code = int(m.group(1))
                if not 32 <= code <= 255:
                    raise Fault(f"{where}: a code from 32 to 255 wanted")
                key = chr(code)
            elif 1 <= len(seq) <= 6 and " " not in seq and not seq.startswith("<") and seq.isascii():
                key = seq
            else:
                raise Fault(f"{where}: a sequence of 1 to 6 characters or <code> wanted: {seq!r}")
            if key in seen:
                raise Fault(f"{where}: {seq!r} given twice")
            seen.add(key)
            entries.append(f"{weight} {seq}")
    return [str(len(entries))] + entries


WRITERS = {".ams": ams, ".ems": ems, ".xms": xms, ".ims": ims, ".con": con}


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    src, msg_path, outdir = argv[1:]
    try:
        msg = messages(msg_path)
        os.makedirs(outdir, exist_ok=True)
        for name, rows in sections(src).items():
            ext = os.path.splitext(name)[1]
            if ext not in WRITERS:
                raise Fault(f"{src}: no writer for [{name}]")
            lines = WRITERS[ext](rows, msg, src)
            # The writers end every file with one more line end.
            data = (CRLF.join(lines) + CRLF + CRLF).encode("ascii")
            with open(os.path.join(outdir, name), "wb") as f:
                f.write(data)
    except (Fault, KeyError) as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
