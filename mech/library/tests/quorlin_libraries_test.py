#!/usr/bin/env python3
"""The installed part libraries in quorlin.exe end to end: every library the
build writes lies in the image's bin directory beside its program, where
the part command looks for libraries; played from a macro file as a user's
session would be, command 124 ("part") with the installed ISO 4032 library
places a nut M10 and, with the ISO 4014 library, a bolt M10 x 50 (its
second length).  The drawing saved as DXF and read back with ezdxf holds
two INSERTs at the given points whose attributes name the standard and the
chosen size.  Saved as a drawing file, the program ended and started again
with the file on its command line, the parts are the same blocks with the
same attributes.

    quorlin_libraries_test.py BUILD_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "mech", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)
from quorlin_parts_test import inserts, panel, save_dxf, win  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# (library, its answerable items: the row list, the value lists, the view
# buttons, OK), the row and the entry of the value list chosen, the point,
# and the attributes the insertion must carry.
PARTS = [
    ("iso4032", {"rows": 1, "ok": 4}, ("M10", None), (100, 100),
     {"Standard": "ISO 4032", "Thread diameter": "10"}),
    ("iso4014", {"rows": 1, "values": 2, "ok": 6}, ("M10", (1, "50")), (200, 100),
     {"Standard": "ISO 4014", "Length": "50"}),
]


def reopened(d, saved, placed):
    """The saved drawing opened by a new start of the program: the parts
    are the blocks they were, attributes and all."""
    with e2e.running("libraries", exe=macro.EXE, args=(win(saved),), escape=False, prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "libraries_reopened.png"))
        again = save_dxf(d, "reopened.dxf")
        got = inserts(again) if os.path.exists(again) else None
        check(got == placed, "the parts of the reopened drawing: %r, as placed: %r" % (got, placed))
        e2e.quit_by_typing(run.prog)


def main():
    build = sys.argv[1]
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    bin_dir = os.path.join(macro.IMAGE, "bin")
    listed = []
    with open(os.path.join(build, "parts", "libraries.txt")) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2:
                listed.append((words[0], words[1]))
    missing = [name for name, _ in listed if not os.path.exists(os.path.join(bin_dir, name + ".pdt"))]
    check(listed and not missing, "every library is installed in bin/: %d listed, missing %r" % (len(listed), missing))
    lonely = [name for name, prog in listed if not os.path.exists(os.path.join(bin_dir, prog + ".exe"))]
    check(not lonely, "every library's program lies beside it: %r" % lonely)

    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "libraries")
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        records = []
        for library, items, (row, value), (x, y), _attrs in PARTS:
            records += ["CmdN;+;124", "File;+;" + win(os.path.join(bin_dir, library + ".pdt"))]
            records += [panel(items["rows"], 0, row)]
            if value:
                records += [panel(items["values"], value[0], value[1])]
            records += [panel(items["ok"], 1, ";"), macro.pt(x, y), "RET;CoordP", "ESC;CoordP"]
        macro.play(macro.write_macro(d, "libraries", records), 2)
        macro.shot(g, "libraries_played")
        placed = save_dxf(d, "placed.dxf")
        got = inserts(placed) if os.path.exists(placed) else None
        check(got is not None, "the drawing saved as DXF reads back clean: %s" % e2e.error_log(d))
        got = got or []
        check([(x, y) for x, y, *_ in got] == sorted(p[3] for p in PARTS), "a part at each point: %r" % got)
        for (x, y, _layer, attribs, members), part in zip(got, sorted(PARTS, key=lambda p: p[3])):
            for name, text in part[4].items():
                check(attribs.get(name) == text, "%s: attribute %s is %r: %r" % (part[0], name, text, attribs))
            check(len(members) > 3, "%s: the part's lines are the block's members: %r" % (part[0], members))
        for name in ("tmp0.fbw", "tmp1.fbw"):
            check(not os.path.exists(os.path.join(d, name)), "no %s is left" % name)
        check(prog.poll() is None, "the program runs on")
        saved = os.path.join(d, "a.dwb")
        macro.play(macro.write_macro(d, "save_dwb", ["CmdN;+;118", "File;+;" + win(saved)]), 1)
        check(e2e.wait_for(lambda: os.path.exists(saved), 20), "the drawing is saved as a.dwb")
        e2e.quit_by_typing(prog)
    finally:
        e2e.stop(prog)
    reopened(d, saved, got)
    return e2e.report("installed part libraries placed through their programs")


if __name__ == "__main__":
    sys.exit(main())
