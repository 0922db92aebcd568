#!/usr/bin/env python3
"""Library symbols in quorlin.exe end to end, played from macro files as a
user's session would be.  A first run draws a T of two lines, chooses a new
symbol library ("symlib", the new file confirmed), defines symbol 1 from the
two lines about a base point ("symdef") and ends; the library file is then
read back here with a reader of its own (little-endian, magic 100145, one
polyline element a line, relative to the base point).  A second run, in a
fresh configuration, opens the same library again, inserts symbol 1 turned
by 45 degrees and scaled by 2 ("symbol"), and the screen must show the T at
its new size and direction; the screenshot is kept as symbol_inserted.png.

    quorlin_symbols_test.py
"""
import math
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check
LIBRARY = os.path.join(WORK, "e2e_symbols.sym")


def win(path):
    return "Z:" + path.replace("/", "\\")


def read_library(path):
    """The symbols of a library file: {number: (head, ints, text, reals)}."""
    with open(path, "rb") as f:
        data = f.read()
    (magic,) = struct.unpack_from("<i", data, 0)
    if magic != 100145:
        return None
    at, out = 4, {}
    while True:
        (number,) = struct.unpack_from("<h", data, at)
        at += 2
        if number == 0:
            break
        head = struct.unpack_from("<8h", data, at)
        at += 16
        ni, nt, nr = head[5], head[6], head[7]
        ints = struct.unpack_from("<%dh" % ni, data, at)
        at += 2 * ni
        text = data[at:at + nt]
        at += nt
        reals = struct.unpack_from("<%df" % nr, data, at)
        at += 4 * nr
        out[number] = (head, ints, text, reals)
    check(at == len(data), "the library ends with its end mark (%d of %d bytes)" % (at, len(data)))
    return out


SENTINEL = (20, 20, 40, 20)


def sentinel(geometry, empty):
    """Whether a shot shows the last line of a macro (the drawing area's
    pixels about it differ from the empty drawing's), as a test of a shot."""
    def seen(path):
        w, h, x, y = macro.area(geometry)
        cut = path + ".corner.png"
        base = empty + ".corner.png"
        box = "%dx%d+0+%d" % (w // 4, h // 4, h - h // 4)
        for src, dst in ((path, cut), (empty, base)):
            subprocess.run(["convert", src, "-crop", box, "+repage", dst], timeout=60)
        return e2e.pixels_differing(cut, base) > 0
    return seen


def define(d):
    prog, g = macro.at_command_line(d)
    if not prog:
        return None
    try:
        records = macro.lines((100, 100, 160, 100), (130, 100, 130, 130))
        records += ["CmdN;+;135", "File;+;" + win(LIBRARY), "Y-N;+;1"]
        records += ["CmdN;+;136", macro.pt(100, 100), "RET;CoordP"]
        records += [macro.pick(150, 100), macro.pick(130, 120), "RET;SegR"]
        records += ["Int;+;1;1", "Str;+;tee", "ESC;CoordP"]
        macro.play(macro.write_macro(d, "define", records), 2)
        check(e2e.wait_until(lambda: os.path.exists(LIBRARY), 30), "the library file is written: %s" % e2e.error_log(d))
        drawn = macro.shot(g, "symbol_defined")
        check("not built" not in e2e.error_log(d), "the symbol commands ran: %s" % e2e.error_log(d))
        check(prog.poll() is None, "the program runs on after the definition")
        return g, drawn
    finally:
        e2e.stop(prog)


def insert(d, geometry, defined):
    prog, g = macro.at_command_line(d)
    if not prog:
        return
    try:
        check(g[:2] == geometry[:2], "the same window size in both runs: %s %s" % (g, geometry))
        empty = macro.shot(g, "symbol_empty")
        # The same T drawn with the line command: where the lines of the
        # inserted symbol must lie, turned by 45 degrees about (300, 100)
        # and twice as long.
        c, s = math.cos(math.pi / 4), math.sin(math.pi / 4)

        def turned(x, y):
            return 300 + 2 * (c * x - s * y), 100 + 2 * (s * x + c * y)

        want = []
        for x0, y0, x1, y1 in ((0, 0, 60, 0), (30, 0, 30, 30)):
            want.append(turned(x0, y0) + turned(x1, y1))
        records = ["CmdN;+;135", "File;+;" + win(LIBRARY)]
        records += ["CmdN;+;137", "Panel;+;0;1;0;;"]       # row 1 of the list
        records += ["ICmdN;+;221", "Double;+;1;45"]          # the angle
        records += ["ICmdN;+;220", "Menu;+;1", "Double;+;1;2"]   # the scale
        records += [macro.pt(300, 100), "RET;CoordP", "ESC;CoordP"]
        # A last short line tells when the playback is over.
        records += macro.lines(SENTINEL)
        macro.play(macro.write_macro(d, "insert", records), 1)
        path = [None]
        sentinel_seen = sentinel(g, empty)

        def inserted():
            path[0] = macro.shot(g, "symbol_inserted")
            return sentinel_seen(path[0])

        check(e2e.wait_until(inserted, 30), "the inserted symbol shows: %s" % e2e.error_log(d))
        e2e.stop(prog)
        # The expected lines drawn with the line command in a third run.
        prog, g = macro.at_command_line(e2e.fresh(WORK, "expected"))
        if not prog:
            return
        macro.play(macro.write_macro(d, "expected", macro.lines(*(want + [SENTINEL]))), 1)
        expected = [None]

        def drawn():
            expected[0] = macro.shot(g, "symbol_expected")
            return sentinel_seen(expected[0])

        check(e2e.wait_until(drawn, 30), "the expected lines show")
        n = e2e.pixels_differing(path[0], expected[0])
        check(n == 0, "the inserted symbol lies where the turned and scaled T does: %d pixels differ" % n)
        shutil.copy(path[0], os.path.join(WORK, "symbol_inserted_kept.png"))
    finally:
        e2e.stop(prog)


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    if os.path.exists(LIBRARY):
        os.remove(LIBRARY)
    ran = define(e2e.fresh(WORK, "define"))
    if not ran:
        return e2e.report("")
    lib = read_library(LIBRARY) if os.path.exists(LIBRARY) else None
    check(lib is not None and sorted(lib) == [1], "the library holds symbol 1: %r" % lib)
    if lib and 1 in lib:
        head, ints, text, reals = lib[1]
        check(head[0] == 4, "an ENT_SYMBOL record: %r" % (head,))
        check(text.split(b"\0")[0] == b"tee", "named tee: %r" % text)
        check(list(ints[:5]) == [1, head[6], head[5] + 1, 4, 1], "one base point, the marker 4, 1: %r" % (ints,))
        check(list(ints[5:]) == [1, 2, 0, 1, 2, 0, 0], "two polyline elements: %r" % (ints,))
        got = [round(r, 4) for r in reals]
        check(got[:4] == [0, 0, 1, 0], "base point (0, 0), scale 1, angle 0: %r" % got)
        segments = sorted(tuple(got[i:i + 4]) for i in (4, 8))
        check(segments == [(0, 0, 60, 0), (30, 0, 30, 30)], "the lines relative to the base point: %r" % got)
    insert(e2e.fresh(WORK, "insert"), *ran)
    return e2e.report("a library symbol defined, the library opened again, the symbol inserted turned and scaled")


if __name__ == "__main__":
    sys.exit(main())
