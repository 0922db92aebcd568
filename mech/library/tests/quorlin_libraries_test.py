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
same attributes.  A choice of bore lines past the first three is answered
too: the tapered-bore spherical roller bearing with its left face open and
its right face closed has one line across the axis, at its right face.

Before that the part dialog of a library of each family of part programs
is opened the same way and shot twice: with the library as installed, and
with a copy of it whose picture file is empty (the same dialog, its
picture area left blank); the two shots must differ by the lines of the
part in the picture.  A row of each of those libraries is placed and read
back too.  The shots are kept in the test directory.

    quorlin_libraries_test.py BUILD_DIR
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "mech", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)
from quorlin_parts_test import inserts, panel, save_dxf, win  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# (library, its answerable items: the row list, the value lists, the option
# items chosen, OK (the radio buttons of every option group stand before
# it)), the row and the entry of the value list chosen, the point, the
# attributes the insertion must carry, and the family of part programs
# whose picture is checked.
PARTS = [
    ("iso4032", {"rows": 1, "ok": 4}, ("M10", None), (100, 100),
     {"Standard": "ISO 4032", "Thread diameter": "10"}, None),
    ("iso4014", {"rows": 1, "values": 2, "ok": 6}, ("M10", (1, "50")), (200, 100),
     {"Standard": "ISO 4014", "Length": "50"}, None),
    ("iso15", {"rows": 1, "ok": 5}, ("6205", None), (60, 40), {"Standard": "ISO 15", "Bore": "25"},
     "single-row ball bearings"),
    ("din630h", {"rows": 1, "ok": 4}, ("1208K", None), (160, 40), {"Standard": "ISO 2982-1", "Shaft": "35"},
     "double-row and self-aligning bearings"),
    ("din711u", {"rows": 1, "ok": 13}, ("53206", None), (260, 40), {"Standard": "DIN 711", "Bore": "30"},
     "other rolling bearings"),
    ("din471", {"rows": 1, "ok": 7}, ("20", None), (360, 40), {"Standard": "DIN 471", "Shaft diameter": "20"},
     "rings, seals and sleeves"),
    ("din315", {"rows": 1, "ok": 4}, ("M8", None), (60, 180), {"Standard": "DIN 315", "Thread diameter": "8"},
     "screws, bolts and nuts"),
    ("din910", {"rows": 1, "ok": 8}, ("M16x1.5", None), (160, 180),
     {"Standard": "DIN 910", "Thread diameter": "16"}, "screws, bolts and nuts"),
    ("tappedhole", {"rows": 1, "ok": 4}, ("M10", None), (260, 180),
     {"Standard": "Plausible series, no standard", "Thread diameter": "10"},
     "washers, keys, pins, sections and features"),
    # The seventh bore choice: left face open, right face closed.
    ("din635k", {"rows": 1, "choose": (8,), "ok": 9}, ("22205K", None), (360, 180),
     {"Standard": "DIN 635-2", "Bore": "25"}, None),
]


def dialog_shot(d, library_path, name):
    """The screen with the part dialog of the library opened by command 124
    (the dialog stands in the main window); the dialog is closed again by
    Escape."""
    # A short macro name: the typed line that plays it has room for 79
    # characters.
    macro.play(macro.write_macro(d, "o", ["CmdN;+;124", "File;+;" + win(library_path)]), 1.5)
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(1.5)
    shot = e2e.Shot(os.path.join(WORK, name + ".png"))
    e2e.keys("Escape")
    time.sleep(1.0)
    return shot


def drawn(a, b):
    """How many pixels differ between two shots of the same screen (every
    one: a picture of thin lines may stand between the rows and columns
    that a sampling would take)."""
    return sum(1 for i in range(0, len(a.data), 3) if a.data[i:i + 3] != b.data[i:i + 3])


def pictures_shown(d, bin_dir):
    """Each family's library shows its picture in the part dialog."""
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(0.6)
    before = e2e.Shot(os.path.join(WORK, "command_line.png"))
    screen = (0, 0, before.w, before.h)
    for library, *_rest, family in PARTS:
        if not family:
            continue
        installed = os.path.join(bin_dir, library + ".pdt")
        check(os.path.exists(installed[:-4] + ".dwb"), "%s (%s): its picture is installed" % (library, family))
        # The same library beside an empty picture: the dialog as it
        # stands, its picture area blank.
        blank = os.path.join(d, library + ".pdt")
        shutil.copy(installed, blank)
        open(blank[:-4] + ".dwb", "wb").close()
        shown = dialog_shot(d, installed, library + "_dialog")
        empty = dialog_shot(d, blank, library + "_blank")
        check(e2e.differs(before, shown, screen) > 2000, "%s: the part dialog opens" % library)
        check(e2e.differs(before, empty, screen) > 2000, "%s: the dialog of the copy opens" % library)
        # Both dialogs are the same but for the picture's lines.
        changed = drawn(shown, empty)
        check(changed > 100, "%s (%s): the dialog's picture shows the part: %d pixels drawn" % (library, family, changed))


def axis_crossings(path, standard):
    """Where the lines of the block of the part of that standard cross the
    axis of the part (through its insertion point, along x) at right angles:
    their x from the insertion point, sorted.  The block holds the lines
    where they were placed."""
    import ezdxf
    doc = ezdxf.readfile(path)
    xs = []
    for e in doc.modelspace():
        if e.dxftype() != "INSERT" or {a.dxf.tag: a.dxf.text for a in e.attribs}.get("Standard") != standard:
            continue
        x0, y0 = e.dxf.insert[0], e.dxf.insert[1]
        for m in doc.blocks.get(e.dxf.name):
            if m.dxftype() == "LINE":
                points = [(m.dxf.start[0], m.dxf.start[1]), (m.dxf.end[0], m.dxf.end[1])]
            elif m.dxftype() == "LWPOLYLINE":
                points = [(p[0], p[1]) for p in m.get_points()]
            else:
                continue
            for (x1, y1), (x2, y2) in zip(points, points[1:]):
                if abs(x1 - x2) < 1e-6 and (y1 - y0) * (y2 - y0) < 0:
                    xs.append(round(x1 - x0, 3))
    return sorted(xs)


def reopened(d, saved, placed):
    """The saved drawing opened by a new start of the program: the parts
    are the blocks they were, attributes and all."""
    with e2e.running(os.path.basename(d), exe=macro.EXE, args=(win(saved),), escape=False, prepared=True) as run:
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
    d = e2e.fresh(WORK, "l")
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        pictures_shown(d, bin_dir)
        records = []
        for library, items, (row, value), (x, y), _attrs, _family in PARTS:
            records += ["CmdN;+;124", "File;+;" + win(os.path.join(bin_dir, library + ".pdt"))]
            records += [panel(items["rows"], 0, row)]
            if value:
                records += [panel(items["values"], value[0], value[1])]
            records += [panel(item, 1, "") for item in items.get("choose", ())]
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
        if os.path.exists(placed):
            # 22205K is 18 wide: only its right face runs across the axis.
            crossing = axis_crossings(placed, "DIN 635-2")
            check(crossing == [18.0], "din635k, left face open, right face closed: lines across the axis at %r"
                  % crossing)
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
    return e2e.report("installed part libraries, their pictures shown, placed through their programs")


if __name__ == "__main__":
    sys.exit(main())
