#!/usr/bin/env python3
"""Writes a symbol library (".sym") from its text source: usage
gen_symbols.py source.txt out.sym.  The source format is described at the
head of data/symbols/drawing.txt.  Each symbol becomes an ENT_SYMBOL record
with one base point (0, 0), scale 1, angle 0, elements in the symbol's own
colour (marker 4, 1), its name and its second text (element 10); the file is
little-endian, reals as float32, numbers from 1, the end mark 0."""
import struct
import sys

MAGIC = 100145
ENT_SYMBOL = 4


class SourceError(Exception):
    pass


def numbers(words, line_no, count=None, even=False):
    try:
        values = [float(w) for w in words]
    except ValueError:
        raise SourceError("line %d: not a number in %r" % (line_no, " ".join(words)))
    if count is not None and len(values) != count:
        raise SourceError("line %d: %d numbers wanted" % (line_no, count))
    if even and (len(values) < 4 or len(values) % 2):
        raise SourceError("line %d: x, y pairs wanted (two at least)" % line_no)
    return values


def parse(text):
    symbols, cur = [], None
    for no, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        if word == "symbol":
            if cur is not None:
                raise SourceError("line %d: symbol inside a symbol" % no)
            if not rest or len(rest) > 80:
                raise SourceError("line %d: a name of 1 to 80 characters" % no)
            cur = {"name": rest, "standard": None, "elements": [], "line": no}
        elif cur is None:
            raise SourceError("line %d: %r outside a symbol" % (no, word))
        elif word == "standard":
            if not rest.startswith("ISO ") or len(rest) > 80:
                raise SourceError("line %d: the standard must be named (\"ISO ...\", at most 80)" % no)
            cur["standard"] = rest
        elif word == "line":
            cur["elements"].append(("line", numbers(rest.split(), no, even=True)))
        elif word == "circle":
            x, y, r = numbers(rest.split(), no, 3)
            if r <= 0:
                raise SourceError("line %d: a radius above 0" % no)
            cur["elements"].append(("arc", [x, y, r, 0.0, 360.0]))
        elif word == "fill":
            cur["elements"].append(("fill", numbers(rest.split(), no, 4)))
        elif word == "end":
            if not cur["standard"] or not cur["elements"]:
                raise SourceError("line %d: a symbol needs its standard and an element" % no)
            symbols.append(cur)
            cur = None
        else:
            raise SourceError("line %d: unknown word %r" % (no, word))
    if cur is not None:
        raise SourceError("symbol of line %d not ended" % cur["line"])
    names = [s["name"] for s in symbols]
    if len(set(names)) != len(names):
        raise SourceError("a name twice")
    return symbols


def record(sym):
    name = sym["name"].encode("ascii")
    second = sym["standard"].encode("ascii")
    text = name + b"\0" + second + b"\0"
    ints = [1, 0, 0, 4, 1, 10, len(second) + 1]
    reals = [0.0, 0.0, 1.0, 0.0]
    # Runs of fill segments become one hatch element.
    elements = []
    for kind, values in sym["elements"]:
        if kind == "fill" and elements and elements[-1][0] == "fill":
            elements[-1][1].extend(values)
        else:
            elements.append((kind, list(values)))
    for kind, values in elements:
        if kind == "line":
            ints += [1, len(values) // 2, 0]
        elif kind == "arc":
            ints += [2]
        else:
            ints += [6, len(values) // 2]
        reals += values
    ints.append(0)
    ints[1] = len(text)
    ints[2] = len(ints) + 1
    if len(ints) > 250 or len(reals) > 500 or len(text) > 500:
        raise SourceError("symbol %r does not fit a record" % sym["name"])
    return ints, text, reals


def image(symbols):
    out = bytearray(struct.pack("<i", MAGIC))
    for number, sym in enumerate(symbols, 1):
        ints, text, reals = record(sym)
        out += struct.pack("<h", number)
        out += struct.pack("<8h", ENT_SYMBOL, 1, 1, 0, 0, len(ints), len(text), len(reals))
        out += struct.pack("<%dh" % len(ints), *ints)
        out += text
        out += struct.pack("<%df" % len(reals), *reals)
    out += struct.pack("<h", 0)
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    with open(argv[1], encoding="ascii") as f:
        try:
            symbols = parse(f.read())
        except SourceError as e:
            print("%s: %s" % (argv[1], e), file=sys.stderr)
            return 1
    with open(argv[2], "wb") as f:
        f.write(image(symbols))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
