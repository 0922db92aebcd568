#!/usr/bin/env python3
"""Decoder of the drawing files (".dwb" in either byte order, ".dwa") and
of the block files (".bkb", ".bka": the entity part alone, no header,
values, construction lines, levels, view or 3D section), written from the
file layout alone, into a neutral dump:

    header h0 .. h34
    values v0 .. v34
    cons k v ..            (four lines: vertical, horizontal, two inclined)
    level name colour line_type number
    view v0 .. v75         (zoom request, memories, spare values, state block)
    entity type colour line_type level flags | ints | text hex | reals | links
    end table_flag
    group id state | items | names hex | values
    3d h0 h1 version | header words | view block | view slots   (binary only)
    3dgroup number kind member_flags name [| link record] [| merge record]
    solid kind colour id combo root | placement | profile | groups | params
          | links | contours | elements    ("part" for a part of a chain)
    rounding flags counts aux | points | faces | records
    alt                    (the end of an alternative of the chains)
    attr type is_name name = value

Reals are printed "%.9g".  "--check DIR" decodes every file of DIR that has
a "<file>.expect" beside it and compares the two dumps; the exit status is
the number of files that differ.
"""
import os
import struct
import sys


def num(v):
    return "%.9g" % v


def hexs(b):
    return b.hex() if b else "-"


class Bin:
    def __init__(self, data):
        self.d = data
        self.at = 0
        self.order = "<"

    def take(self, fmt):
        fmt = self.order + fmt
        n = struct.calcsize(fmt)
        if self.at + n > len(self.d):
            raise ValueError("file ends at %d, %d bytes wanted" % (self.at, n))
        v = struct.unpack_from(fmt, self.d, self.at)
        self.at += n
        return v

    def raw(self, n):
        if self.at + n > len(self.d):
            raise ValueError("file ends at %d, %d bytes wanted" % (self.at, n))
        b = self.d[self.at:self.at + n]
        self.at += n
        return b


def real_widths(etype, ints, n):
    """Width (4, 8 or 0 = not stored) of each real, and the padding after."""
    t = etype & 0x7F
    c = ints[1] if len(ints) > 1 else 0
    last = ints[-1] if ints else 0
    i4 = ints[4] if len(ints) > 4 else 0
    if t in (3, 11, 12) or (t == 2 and c != 1):
        return [8] * n, 0
    if t != 8:
        return [4] * n, 0
    k = 13 if c == 3 else 9
    w = [4] * n
    if -11 <= last <= -9:
        return [4 if i < k - 1 else (0 if i == k - 1 else 8) for i in range(n)], 0
    if last in (-5, -6) and i4 == 10:
        for i in range(k, min(k + 3, n)):
            w[i] = 8
        return w, 12
    if last == -7 and i4 == 11:
        for i in range(k, min(k + 4, n)):
            w[i] = 8
        return w, 48
    if -4 <= last <= -2:
        for i in (k, k + 1, k + 4, k + 5):
            if i < n:
                w[i] = 8
    return w, 0


def magic_bin(data):
    f = Bin(data)
    (magic,) = f.take("i")
    if magic != 100146:
        f.order = ">"
        f.at = 0
        (magic,) = f.take("i")
        if magic != 100146:
            raise ValueError("not a drawing file")
    return f


def entities_bin(f, out):
    """The entity chunks up to the end chunk, then the group table; the end
    chunk."""
    while True:
        head = f.take("9h")
        if head[0] == 0:
            end = head
            break
        etype, colour, lt, level, flags, ni, nt, nr, nl = head
        if not (0 <= ni <= 255 and 0 <= nt <= 511 and 0 <= nr <= 511 and 0 <= nl <= 63):
            raise ValueError("bad chunk counts %r" % (head,))
        ints = list(f.take("%dh" % ni)) if ni else []
        text = f.raw(nt)
        widths, pad = real_widths(etype, ints, nr)
        reals = []
        for w in widths:
            reals.append(0.0 if w == 0 else f.take("f" if w == 4 else "d")[0])
        f.raw(pad)
        links = list(f.take("%dh" % nl)) if nl else []
        out.append("entity %d %d %d %d %d | %s | %s | %s | %s" % (
            etype, colour, lt, level, flags, " ".join(map(str, ints)), hexs(text),
            " ".join(num(v) for v in reals), " ".join(map(str, links))))
        out[-1] = out[-1].replace("|  |", "| |").rstrip()
    out.append("end %d" % (1 if end[1] else 0))
    if end[1]:
        while True:
            gid, items, name_bytes, values, state = f.take("5h")
            if items == 0:
                break
            it = f.take("%dh" % items)
            names = f.raw(name_bytes)
            vals = f.take("%dd" % values) if values else ()
            out.append(fix("group %d %d | %s | %s | %s" % (
                gid, state, " ".join(map(str, it)), hexs(names), " ".join(num(v) for v in vals))))
    return end


def decode_bkb(data):
    f = magic_bin(data)
    out = []
    end = entities_bin(f, out)
    if any(end[2:]):
        raise ValueError("the end chunk of a block file announces more: %r" % (end,))
    if f.at != len(data):
        raise ValueError("%d bytes after the block" % (len(data) - f.at))
    return out


def decode_dwb(data):
    f = magic_bin(data)
    out = []
    header = list(f.take("35h"))
    out.append("header " + " ".join(str(v) for v in header))
    out.append("values " + " ".join(num(v) for v in f.take("35f")))
    for k, word in enumerate((18, 19, 22, 23)):
        vals = f.take("%dd" % header[word]) if header[word] > 0 else ()
        out.append(" ".join(["cons", str(k)] + [num(v) for v in vals]))
    for _ in range(max(header[3], 0)):
        name = f.raw(20).split(b"\0")[0].decode("latin-1")
        colour, lt, number = f.take("3h")
        out.append("level %s %d %d %d" % (name, colour, lt, number))
    out.append("view " + " ".join(num(v) for v in f.take("76f")))
    end = entities_bin(f, out)
    if end[2] == 1:
        head = f.take("3h")
        words = f.take("32i")
        view = f.take("32d")
        groups = []
        while True:
            (number,) = f.take("i")
            if number == 0:
                break
            groups.append(section_group(f, number))
        slots = f.take("128d")
        out.append("3d %d %d %d | %s | %s | %s" % (
            head[0], head[1], head[2], " ".join(map(str, words)), " ".join(num(v) for v in view),
            " ".join(num(v) for v in slots)))
        out.extend(groups)
        while True:
            solid = section_solid(f, out, "solid")
            if solid is None:
                break
    if f.at != len(data):
        raise ValueError("%d bytes after the drawing" % (len(data) - f.at))
    return out


def fields(head, parts):
    """A line of the 3D dump: the head, then each part behind " |"; a part
    is its values each with a space before it."""
    return fix(head + "".join(" |" + part for part in parts))


def cstr(b):
    return b.split(b"\0")[0].decode("latin-1")


def counted_name(f):
    (n,) = f.take("h")
    if n < 1 or n > 180:
        raise ValueError("a name of %d bytes" % n)
    b = f.raw(n)
    if b[-1] != 0:
        raise ValueError("a name without its NUL")
    return cstr(b)


def section_group(f, number):
    """One group record of the 3D section: name, member flags, kind, and the
    link record (kinds 4, 8) or merge record (kind 16)."""
    name = cstr(f.raw(120))
    member_flags, kind = f.take("BB")
    line = "3dgroup %d %d %d %s" % (number, kind, member_flags, name)
    if kind & 0x0C:
        (first,) = f.take("i")
        part = counted_name(f)
        (count,) = f.take("i")
        names = [counted_name(f) for _ in range(count)]
        line += " | %d %s %d" % (first, part, count) + "".join(" " + n for n in names)
    if kind & 0x10:
        rid, state, flags = f.take("3i")
        line += " | %d %d %d" % (rid, state, flags)
        for k in range(2):
            if flags >> k & 1:
                line += "".join(" " + num(v) for v in f.take("16d"))
    return fix(line)


def section_solid(f, out, what):
    """One solid record and what follows it; None at the end record (kind 0)
    or a chain separator (kind -1, -2: returned as that number)."""
    h = f.take("32i")
    kind = h[0]
    if kind <= 0:
        return None if kind == 0 else kind
    placement = f.take("12d")
    profile = f.take("10d")
    groups = f.take("%di" % h[18])
    params = f.take("%dd" % h[24])
    sid, combo, root = f.take("3i")
    links = ""
    for _ in range(h[13]):
        flags, operand, third = f.take("3i")
        links += " %d %d %d" % (flags, operand, third)
        if flags & 1:
            links += "".join(" " + num(v) for v in f.take("3d"))
        links += ";"
    if h[13] == 0:
        combo = root = 0
    contours = f.take("%di" % h[4])
    elements = ""
    for _ in range(h[5]):
        ekind, eid = f.take("2i")
        elements += " %d %d" % (ekind, eid)
        if ekind == 2:
            (n,) = f.take("h")
            elements += "".join(" " + num(v) for v in f.take("%dd" % (2 * n)))
        elif ekind == 3:
            elements += "".join(" " + num(v) for v in f.take("5d"))
        elif ekind == 14:
            info1, nc, npoly, info2 = f.take("4h")
            f.take("%dd" % (2 * (nc + npoly)))
        elements += ";"
    out.append(fields("%s %d %d %d %d %d" % (what, kind, h[1], sid, combo, root), [
        "".join(" " + num(v) for v in placement), "".join(" " + num(v) for v in profile),
        "".join(" %d" % v for v in groups), "".join(" " + num(v) for v in params), links,
        "".join(" %d" % v for v in contours), elements]))
    if 64 <= kind <= 67:
        rounding(f, out)
    if h[28] & 0x2:
        while True:
            got = section_solid(f, out, "part")
            if got == -2:
                break
            if got == -1:
                out.append("alt")
            elif got is None:
                raise ValueError("an end record inside the part chains")
    if h[28] & 0x400:
        while True:
            a = f.take("8h")
            if a[0] == 127:
                break
            name = cstr(f.raw(a[1]))
            if a[0] == 0:
                value = cstr(f.raw(a[2]))
            elif a[0] == 1:
                value = str(f.take("i")[0])
            else:
                value = num(f.take("d")[0])
            out.append(fix("attr %d %d %s = %s" % (a[0], a[3], name, value)))
    return kind


def rounding(f, out):
    flags, npts, npairs, npts2, aux1, aux2 = f.take("6i")
    points = ""
    faces = ""
    if flags & 1:
        xyz = f.take("%dd" % (3 * npts))
        marks = f.raw(npts)
        for k in range(npts):
            points += " %s %s %s %d" % (num(xyz[3 * k]), num(xyz[3 * k + 1]), num(xyz[3 * k + 2]), marks[k])
        while True:
            (nv,) = f.take("h")
            if nv < 0:
                break
            if nv == 0:
                faces += " 0;"
                continue
            f.take("3d")
            f.take("BB")
            nloops, surface, group = f.take("3h")
            (has_origin,) = f.take("B")
            faces += " %d" % nv
            if has_origin:
                a, va, b, vb = f.take("ihih")
                faces += " o %d %d" % (a, b)
            f.raw(nv)
            f.take("%dh" % nloops)
            faces += "".join(" %d" % v for v in f.take("%di" % nv))
            f.take("%dh" % nv)
            faces += ";"
        for _ in range(npairs):
            f.take("B")
            f.take("h")
        f.take("%dd" % (3 * npts2))
    nrec, aux3 = f.take("2i")
    records = f.take("%di" % (10 * nrec))
    out.append(fields("rounding %d %d %d %d %d %d %d" % (flags, npts, npairs, npts2, aux1, aux2, aux3),
                      [points, faces, "".join(" %d" % v for v in records)]))


def fix(line):
    return line.replace("|  |", "| |").rstrip()


class Text:
    def __init__(self, data):
        self.d = data
        self.at = 0

    def token(self):
        d = self.d
        while self.at < len(d) and d[self.at] in b" \r\n\t":
            self.at += 1
        start = self.at
        while self.at < len(d) and d[self.at] not in b" \r\n\t":
            self.at += 1
        if start == self.at:
            raise ValueError("the text file ends early")
        return d[start:self.at].decode("ascii")

    def int(self):
        return int(self.token())

    def real(self):
        return float(self.token())

    def skip_line(self):
        nl = self.d.index(b"\n", self.at)
        self.at = nl + 1

    def line(self):
        self.skip_line()
        end = self.at
        while self.d[end:end + 1] not in (b"\r", b"\n"):
            end += 1
        s = self.d[self.at:end]
        self.at = end
        return s

    def text(self, n):
        if n == 0:
            return b""
        self.skip_line()
        out = bytearray()
        while len(out) < n:
            c = self.d[self.at]
            self.at += 1
            if c == 13:
                continue
            out.append(0 if c == 10 else c)
        return bytes(out)


def decode_dwa(data):
    t = Text(data)
    t.token()  # the magic line
    out = []
    header = [t.int() for _ in range(35)]
    out.append("header " + " ".join(map(str, header)))
    out.append("values " + " ".join(num(t.real()) for _ in range(35)))
    for k, word in enumerate((18, 19, 22, 23)):
        out.append(" ".join(["cons", str(k)] + [num(t.real()) for _ in range(max(header[word], 0))]))
    for _ in range(max(header[3], 0)):
        name = t.line().decode("latin-1")
        colour, lt, number = t.int(), t.int(), t.int()
        out.append("level %s %d %d %d" % (name, colour, lt, number))
    out.append("view " + " ".join(num(t.real()) for _ in range(76)))
    entities_text(t, out)
    return out


def entities_text(t, out):
    """The entities up to the end line, then the group table; the end line."""
    while True:
        head = [t.int() for _ in range(9)]
        if head[0] == 0:
            end = head
            break
        etype, colour, lt, level, flags, ni, nt, nr, nl = head
        ints = [t.int() for _ in range(ni)]
        text = t.text(nt)
        reals = [t.real() for _ in range(nr)]
        links = [t.int() for _ in range(nl)]
        out.append(fix("entity %d %d %d %d %d | %s | %s | %s | %s" % (
            etype, colour, lt, level, flags, " ".join(map(str, ints)), hexs(text),
            " ".join(num(v) for v in reals), " ".join(map(str, links)))))
    out.append("end %d" % (1 if end[1] else 0))
    if end[1]:
        while True:
            gid, items, name_bytes, values, state = [t.int() for _ in range(5)]
            if items == 0:
                break
            it = [t.int() for _ in range(items)]
            names = bytearray()
            for _ in range(name_bytes // 30):
                rec = bytearray(30)
                ident = t.line()[:5]
                name = t.line()[:24]
                rec[0:len(ident)] = ident
                rec[5:5 + len(name)] = name
                names += bytes(0 if c == ord("~") else c for c in rec)
            vals = [t.real() for _ in range(values)]
            out.append(fix("group %d %d | %s | %s | %s" % (
                gid, state, " ".join(map(str, it)), hexs(bytes(names)), " ".join(num(v) for v in vals))))
    return end


def decode_bka(data):
    t = Text(data)
    if t.int() != 100146:
        raise ValueError("not a block file")
    out = []
    end = entities_text(t, out)
    if any(end[2:]):
        raise ValueError("the end line of a block file announces more: %r" % (end,))
    rest = t.d[t.at:]
    if rest != b"\r\n\r\n":
        raise ValueError("the block file does not end in one empty line: %r" % rest[-20:])
    return out


def decode(path):
    with open(path, "rb") as fh:
        data = fh.read()
    kind = path.lower()[-4:]
    decoders = {".dwa": decode_dwa, ".bkb": decode_bkb, ".bka": decode_bka}
    lines = decoders.get(kind, decode_dwb)(data)
    return [fix(l) for l in lines]


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        folder = argv[2]
        names = sorted(n for n in os.listdir(folder) if n.endswith(".expect"))
        if not names:
            print("no files to check in", folder)
            return 1
        bad = 0
        for n in names:
            file = os.path.join(folder, n[:-len(".expect")])
            with open(os.path.join(folder, n), "rb") as fh:
                expect = [fix(l) for l in fh.read().decode("latin-1").splitlines()]
            try:
                got = decode(file)
            except Exception as e:  # a file the decoder cannot read differs
                print("%s: %s" % (file, e))
                bad += 1
                continue
            if got != expect:
                bad += 1
                for i, (a, b) in enumerate(zip(got, expect)):
                    if a != b:
                        print("%s line %d:\n  decoded  %s\n  expected %s" % (file, i + 1, a[:300], b[:300]))
                        break
                else:
                    print("%s: %d lines decoded, %d expected" % (file, len(got), len(expect)))
            else:
                print("%s: as expected" % file)
        return bad
    for p in argv[1:]:
        print("\n".join(decode(p)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
