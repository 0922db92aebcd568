#!/usr/bin/env python3
"""Drawings with solids in quorlin.exe end to end.  The test writes drawing
files whose 3D section it builds byte by byte from the section's layout, in
both byte orders: solids of several kinds, a combination of two parts, an
edge-rounding tool body with its rounding data, a part-library solid with
two alternative part chains, attributes, and groups of every kind (named,
identical copies, link with its link record, merged with its result
solid).  A played macro opens each file, command 328 saves it, the
independent decoder of the drawing files (files/tests/dwg_decode.py) reads
back the same model from the saved file, and "view3d" shows its solids in
the 3D view (the rounding tree, which only the edge-rounding commands can
rebuild, is taken apart there with a message the user answers).
Screenshots are kept in the test directory.

    quorlin_solids_test.py
"""
import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")

check = e2e.check


class Out:
    """Numbers packed in one byte order."""

    def __init__(self, order):
        self.order = order
        self.b = bytearray()

    def put(self, fmt, *values):
        self.b += struct.pack(self.order + fmt, *values)

    def raw(self, data):
        self.b += data


def big_endian_2d(data):
    """The 2D part of an entity-free drawing (to its end chunk) with every
    number turned to big-endian at its width."""
    out = bytearray()
    at = 0

    def turn(fmt):
        nonlocal at
        n = struct.calcsize("<" + fmt)
        out.extend(struct.pack(">" + fmt, *struct.unpack_from("<" + fmt, data, at)))
        at += n

    turn("i")
    header = struct.unpack_from("<35h", data, at)
    turn("35h")
    turn("35f")
    turn("%dd" % (header[18] + header[19] + header[22] + header[23]))
    for _ in range(header[3]):
        out.extend(data[at:at + 20])
        at += 20
        turn("3h")
    turn("76f")
    turn("9h")
    return bytes(out)


def rectangle(x):
    return [(x, 0), (x + 10, 0), (x + 10, 5), (x, 5), (x, 0)]


def inner_rectangle(x):
    return [(x, 1), (x + 10, 1), (x + 10, 4), (x, 4), (x, 1)]


def section(order):
    """A version-8 3D section: the model header, the view, four groups, the
    view slots, seven solids with their parts, and the end record."""
    s = Out(order)
    s.put("3h", 32, 32, 8)
    header = [0] * 32
    header[4], header[5], header[6], header[7], header[9] = 10, 3, 1, 4, 1
    s.put("32i", *header)
    view = [0.0] * 32
    view[0] = view[4] = view[8] = 1.0
    view[12:16] = [-60, -40, 60, 40]
    view[16] = view[20] = view[24] = 1.0
    s.put("32d", *view)

    def group(number, kind, name, extra=None):
        s.put("i", number)
        s.raw(name.encode() + b"\0" * (120 - len(name)))
        s.put("BB", 3, kind)
        if extra:
            extra()

    def link_record():
        s.put("i", 42)
        for name in (b"C:\\parts\\shaft.dwb",):
            s.put("h", len(name) + 1)
            s.raw(name + b"\0")
        s.put("i", 2)
        for name in (b"gear.dwb", b"box.dwb"):
            s.put("h", len(name) + 1)
            s.raw(name + b"\0")

    def merge_record():
        s.put("3i", 9, 0, 1)
        s.put("16d", 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -5, -5, 5, 5)

    # Oldest first; the newest carries number 1, as loading numbers them.
    group(4, 0x10, "", merge_record)
    group(3, 0x04, "", link_record)
    group(2, 0x02, "")
    group(1, 0x01, "Bolts")
    s.put("i", 0)
    slots = [0.0] * 128
    slots[16 * 2 + 13] = 7.5
    s.put("128d", *slots)

    def solid(kind, colour, sid, combo, root, groups=(), links=(), elements=None, flags=0, params=()):
        elements = elements if elements is not None else rectangle(10 * sid)
        head = [0] * 32
        head[0], head[1] = kind, colour
        arc = isinstance(elements, dict)
        n_elements = 1 if arc else 4
        contours = [1, 1, n_elements, 1] + [0] * n_elements
        head[4], head[5], head[10], head[13] = len(contours), n_elements, 1, len(links)
        head[18], head[24], head[28] = len(groups), len(params), flags
        s.put("32i", *head)
        s.put("12d", 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
        if kind == 1:
            s.put("10d", 0, 0, 1, 0, 360, 0, 0, 0, 0, 0)
        else:
            s.put("10d", 0, 0, 10, 0, 8, 0, 0, 0, 0, 0)
        s.put("%di" % len(groups), *groups)
        s.put("%dd" % len(params), *params)
        s.put("3i", sid, combo, root)
        for flags_word, operand, point in links:
            s.put("3i", flags_word, operand, 0)   # no feature: a plain Boolean
            if point:
                s.put("3d", *point)
        s.put("%di" % len(contours), *contours)
        if arc:
            s.put("2i", 3, 1)
            s.put("5d", elements["cx"], elements["cy"], elements["r"], 0, 360)
        else:
            for k in range(4):
                s.put("2i", 2, k + 1)
                s.put("h", 2)
                s.put("4d", *elements[k], *elements[k + 1])

    def attributes(items):
        for kind, name, value in items:
            name_b = name.encode() + b"\0"
            text = value.encode() + b"\0" if kind == 0 else b""
            s.put("8h", kind, len(name_b), len(text), 0, 0, 0, 0, 0)
            s.raw(name_b)
            if kind == 0:
                s.raw(text)
            elif kind == 1:
                s.put("i", value)
            else:
                s.put("d", value)
        s.put("8h", 127, 0, 0, 0, 0, 0, 0, 0)

    def rounding():
        s.put("6i", 1, 2, 1, 0, 11, 0)
        s.put("6d", 0, 0, 0, 1, 2, 3)
        s.raw(bytes([9, 0]))
        # One face naming its origin solids, then the end of the list.
        s.put("h", 3)
        s.put("3d", 0, 0, 1)
        s.put("BB", 0, 1)
        s.put("3h", 1, 0, 0)
        s.put("B", 1)
        s.put("ihih", 1, 4, 5, 5)
        s.raw(bytes(3))
        s.put("h", 3)
        s.put("3i", 0, 1, 2)
        s.put("3h", 0, 0, 0)
        s.put("h", -1)
        s.put("B", 0)
        s.put("h", -3)
        s.put("2i", 1, 13)
        s.put("10i", 100, 1, 102, 1, 104, 1, 106, 1, 1, 109)

    def separator(code):
        s.put("32i", code, *([0] * 31))

    # Newest first.
    solid(2, 6, 9, 0, 0, flags=0x100)                                   # the merged group's result
    solid(65, 5, 5, 2, 5, links=[(0x42, 1, None)])                     # an edge-rounding tool body
    rounding()
    # A union: the root's link names its operand, the tool's the root.
    # The tools stand inside their roots across: no side faces lie on each other.
    solid(2, 4, 4, 1, 3, links=[(0x01, 3, (1.5, -2.25, 3))], elements=inner_rectangle(35))   # the tool
    solid(2, 3, 3, 1, 3, groups=[2], links=[(0x41, 4, (0, 0, 0))], flags=0x400)        # its root
    attributes([(0, "Name", "Flange")])
    solid(1, 2, 2, 0, 0, groups=[1, 3], elements={"cx": 20, "cy": 10, "r": 4}, flags=0x2, params=[2.5])
    solid(2, 7, 6, 0, 0, elements=rectangle(100))                      # the first alternative
    separator(-1)
    solid(2, 8, 7, 0, 0, elements=rectangle(120))                      # the second: a root
    solid(2, 9, 8, 3, 7, links=[(0x01, 7, (0, 1, 0))], elements=rectangle(140))   # and its tool
    separator(-1)
    separator(-2)
    solid(2, 1, 1, 0, 0, groups=[1, 2, 4], flags=0x400)
    attributes([(0, "Material", "S235"), (1, "Count", 12), (2, "Mass", 2.5)])
    s.put("32i", *([0] * 32))
    return bytes(s.b)


def model(path):
    """The decoder's lines of the 3D model, sorted, each solid's elements
    sorted too: the order of both lists turns on every save."""
    lines = []
    for line in dwg_decode.decode(path):
        kind = line.split()[0]
        if kind in ("solid", "part"):
            head, _, elements = line.rpartition("|")
            items = sorted(e.strip() for e in elements.split(";") if e.strip())
            line = head + "| " + "; ".join(items)
        if kind in ("3dgroup", "solid", "part", "rounding", "attr", "alt"):
            lines.append(line)
    return sorted(lines)


def drawing_area_differs(a, b, w, h):
    return sum(1 for y in range(80, h - 80, 4) for x in range(20, w - 200, 4) if a.px(x, y) != b.px(x, y)) > 50


def open_show_save(run, d, name, empty_3d):
    """Opens name by a macro, saves it with command 328 and checks the saved
    model against the file's own, then shows it in 3D.  The 3D view first
    evaluates the combinations again; a tree it cannot evaluate (here the
    rounding tool body, whose edges only the edge-rounding commands rebuild)
    is taken apart with a message, which the user answers."""
    w, h = run.geometry[0], run.geometry[1]
    path = os.path.join(d, name)
    original = os.path.join(d, name + ".orig")
    shutil.copyfile(path, original)
    e2e.command("view2d", wait=1.0)
    e2e.play(d, "open_%s.mcr" % name[:-4], ["CmdN;+;119", "File;+;" + e2e.win_path(d, name)])
    # The drawing is an assembly whose part drawing is not there: opening it
    # lists that link as unreadable, and OK keeps the link as it was.
    check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") >= 2, 60),
          "%s: the unreadable part drawing is listed: %r %s" % (name, e2e.titles(), e2e.error_log(d)))
    e2e.keys("Return")
    e2e.wait_windows("Quorlin", 1)
    check(e2e.wait_for(lambda: e2e.window_geometry(name[:-4]) is not None, 60),
          "%s: the drawing opens: %r %s" % (name, e2e.titles(), e2e.error_log(d)))
    time.sleep(1.0)
    before = os.path.getmtime(path)
    e2e.play(d, "save_%s.mcr" % name[:-4], ["CmdN;+;328"])
    check(e2e.wait_for(lambda: os.path.getmtime(path) != before, 60),
          "%s: command 328 saved it: %s" % (name, e2e.error_log(d)))
    time.sleep(0.5)
    got, want = model(path), model(original)
    check(got == want, "%s: the saved file holds the same model:\n  saved  %r\n  opened %r" % (name, got, want))
    check(any(l.split()[:6] == ["3dgroup", "3", "4", "3", "|", "42"] for l in got),
          "%s: the link group keeps its record" % name)
    check(any(l.startswith("rounding 1 2 1 0 11 0 13") for l in got), "%s: the rounding data stays" % name)
    check(sum(1 for l in got if l.startswith("part")) == 3 and got.count("alt") == 2,
          "%s: the two alternatives with their three parts stay" % name)
    check(dwg_decode.decode(path)[0].split()[34] == "1", "%s: header word 33 says the drawing holds solids" % name)
    e2e.command("view3d", wait=1.5)
    if e2e.wait_for(lambda: e2e.windows_titled("Quorlin") >= 2, 5):
        e2e.keys("Return")
        e2e.wait_windows("Quorlin", 1)
        time.sleep(0.8)
    e2e.park_pointer()
    shown = e2e.shot_until(os.path.join(WORK, "solids_%s.png" % name[:-4]),
                           lambda s: drawing_area_differs(empty_3d, s, w, h), 40)
    check(drawing_area_differs(empty_3d, shown, w, h), "%s: the 3D view shows the solids" % name)


e2e.register_install(IMAGE)
with e2e.running("solids") as run:
    if run:
        d = run.dir
        w, h = run.geometry[0], run.geometry[1]
        empty = os.path.join(d, "empty.dwb")
        e2e.play(d, "empty.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "empty.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(empty), 60), "the empty drawing is saved: %s" % e2e.error_log(d))
        e2e.command("view3d", wait=1.5)
        e2e.park_pointer()
        time.sleep(1.0)
        empty_3d = e2e.Shot(os.path.join(WORK, "solids_empty3d.png"))
        with open(empty, "rb") as f:
            part2d = f.read()[:-1546]
        with open(os.path.join(d, "little.dwb"), "wb") as f:
            f.write(part2d + section("<"))
        with open(os.path.join(d, "big.dwb"), "wb") as f:
            f.write(big_endian_2d(part2d) + section(">"))
        # The decoder reads both twins as the same model.
        check(model(os.path.join(d, "little.dwb")) == model(os.path.join(d, "big.dwb")),
              "the two fixtures decode alike")
        for name in ("little.dwb", "big.dwb"):
            open_show_save(run, d, name, empty_3d)
        check(run.prog.poll() is None, "the program runs on")
sys.exit(e2e.report("solids: drawings with solids and groups open, show in 3D and save"))
