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
        (groups,) = f.take("i")
        if groups != 0:
            raise ValueError("the 3D section holds groups")
        slots = f.take("128d")
        endrec = f.take("32i")
        if endrec[0] != 0:
            raise ValueError("the 3D section holds solids")
        out.append("3d %d %d %d | %s | %s | %s" % (
            head[0], head[1], head[2], " ".join(map(str, words)), " ".join(num(v) for v in view),
            " ".join(num(v) for v in slots)))
    if f.at != len(data):
        raise ValueError("%d bytes after the drawing" % (len(data) - f.at))
    return out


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
