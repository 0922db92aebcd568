#!/usr/bin/env python3
"""Writes the shipped "igesout.con" (the IGES export settings) from its
reviewable source and the message catalogue, in the layout the program's
own writer uses, and checks the source on the way.

    gen_igesout.py SOURCE MESSAGES OUTPUT
"""
import sys

ORDER_G = ["G%d" % i for i in range(1, 26)]
INT_G = {"G7", "G8", "G9", "G10", "G11", "G14", "G16", "G23", "G24"}
REAL_G = {"G13", "G17", "G19", "G20"}
KINDS = [1, 2, 3, 4, 5, 6, 7, 8, 11]
FIELD = {"G1": 5, "G2": 5, "G3": 20, "G4": 50, "G5": 20, "G6": 52, "G12": 52, "G15": 52, "G18": 32,
         "G21": 50, "G22": 50, "G25": 52}


def fail(msg):
    sys.exit("gen_igesout.py: " + msg)


def messages(path):
    texts = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[0].isdigit():
                texts[int(parts[0])] = parts[2]
    return texts


def read_source(path):
    values, kinds, colours, fonts, weights, types, written = {}, {}, {}, {}, {}, {}, set()
    with open(path, encoding="ascii") as f:
        for no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, _, rest = line.partition(" ")
            where = "%s:%d" % (path, no)
            if key in ("first_value", "report", "start_text") or key in ORDER_G:
                if key in values:
                    fail(where + ": %s given twice" % key)
                values[key] = rest
            elif key == "kind":
                k, flag, mode = (int(v) for v in rest.split())
                kinds[k] = (flag, mode)
            elif key == "colour":
                c, v = (int(x) for x in rest.split())
                if not 0 <= v <= 8:
                    fail(where + ": IGES colour %d outside 0..8" % v)
                colours[c] = v
            elif key == "linefont":
                t, v = (int(x) for x in rest.split())
                if not 0 <= v <= 5:
                    fail(where + ": line font pattern %d outside 0..5" % v)
                fonts[t] = v
            elif key == "weight":
                c, v = rest.split()
                weights[int(c)] = float(v)
            elif key == "type":
                t, name = rest.split(" ", 1)
                t = int(t)
                if not 100 <= t <= 599 or t in types:
                    fail(where + ": bad or repeated type %d" % t)
                types[t] = name
            elif key == "written":
                written = {int(v) for v in rest.split()}
            else:
                fail(where + ": unknown key " + key)
    for key in ["first_value", "report", "start_text"] + ORDER_G:
        if key not in values:
            fail("%s missing" % key)
    for key, size in FIELD.items():
        if len(values[key]) > size - 1 or (key != "G1" and "," in values[key]):
            fail("%s: too long or holds a ','" % key)
    if sorted(kinds) != KINDS or sorted(colours) != list(range(1, 10)) or \
            sorted(fonts) != list(range(1, 8)) or sorted(weights) != list(range(1, 10)):
        fail("a kind, colour, line type or width row is missing")
    grads, top = int(values["G16"]), float(values["G17"])
    for c, w in weights.items():
        if grads < 1 or top <= 0 or w / (top / grads) > grads:
            fail("the width of colour %d needs a weight number above G16" % c)
    if not written <= set(types):
        fail("a written type is not listed")
    return values, kinds, colours, fonts, weights, types, written


def main():
    src, msg_path, out = sys.argv[1:4]
    values, kinds, colours, fonts, weights, types, written = read_source(src)
    msg = messages(msg_path)
    lines = []

    def comment(n):
        if n not in msg or not msg[n].startswith("# "):
            fail("message %d is no comment line" % n)
        lines.append(msg[n])

    def text(v):
        lines.append(v if v else "NOTHING")

    for n in range(6825, 6829):
        comment(n)
    lines.append("")
    comment(6829); lines += ["%d" % int(values["first_value"]), ""]
    comment(6830); lines += ["%d" % int(values["report"]), ""]
    comment(6831); text(values["start_text"]); lines.append("")
    comment(6832); lines.append(""); comment(6833); text(values["G1"]); lines.append("")
    for i, key in enumerate(ORDER_G[1:]):
        comment(6834 + i)
        if key in INT_G:
            lines.append("%d" % int(values[key]))
        elif key in REAL_G:
            lines.append("%f" % float(values[key]))
        else:
            text(values[key])
        lines.append("")
    for n in (6858, 6859, 6860):
        comment(n)
    lines.append("")
    for i, k in enumerate(KINDS):
        comment(6861 + i if i < 8 else 6869)
        lines += ["%d" % kinds[k][0], "%d" % kinds[k][1], ""]
    for n in (6870, 6871, 6872):
        comment(n)
    lines.append("")
    lines += ["%d;%d" % (c, colours[c]) for c in range(1, 10)]
    lines.append(""); comment(6873); lines.append("")
    lines += ["%d;%d" % (t, fonts[t]) for t in range(1, 8)]
    lines.append(""); comment(6874); lines.append("")
    lines += ["%d;%.2f" % (c, weights[c]) for c in range(1, 10)]
    lines.append("")
    for n in range(6875, 6880):
        comment(n)
    lines.append("")
    for t in range(100, 600):
        listed = t in types
        on = 1 if t in written else 0
        lines += ["# <%d>" % t, "%d" % (1 if listed else 0), types.get(t, "NOTHING"), "%d" % on, "%d" % on, ""]
    with open(out, "w", encoding="ascii", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


if __name__ == "__main__":
    main()
