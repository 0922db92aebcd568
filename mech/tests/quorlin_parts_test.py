#!/usr/bin/env python3
"""Standard parts in quorlin.exe end to end, played from a macro file as a
user's session would be: command 124 ("part") with a test library of hex
nuts that the image's hexnut01 draws, the row M10 and OK in the part
dialog with the second of its heights, a point and Enter place one nut, a second point and Enter another;
the step-back key at the placement prompt brings the dialog back, where
M12 with its first height and OK give a third nut at a third point, and Esc ends.  The drawing is
then saved as DXF and read back with ezdxf: three INSERTs at the given
points, each with its "Thread", "Height" and "Material" attributes, their members on
the current level, each block named after the part with its size although
the part's name is longer than a block name may be.  The user's own
"tmp0.fbw" and "tmp1.fbw" in the working folder stay as they were.  Then
undo takes the copies back one by one (each undo saved again as DXF and counted).

    quorlin_parts_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

LIBRARY = """# Hex nuts for the part command's test
<exe>
hexnut01;exe
<endsec>
<select>
Thread
M10 M12
<endsec>
<opt>
View
Front
Top
<endsec>
<name>
Hexagon nut ISO 4032 - <>
<endsec>
<attrib>
Thread;<d>
Height;<m>
Material;steel
<endsec>
<var>
F;d;Thread diameter
C;m;Height
A;s;m;Width across flats
F;e;Bearing face diameter
D;v;View;View
<endsec>
<data>
M10
10 8 9 <> 16 17 <> 15 1 2 <>
M12
12 10 11 <> 18 19 <> 17 1 2 <>
<endsec>
"""

# The part dialog's answerable items in order: the row list, the value list
# of the height, the two view buttons, OK, Back, Cancel.
ROWS, HEIGHTS, OK = 1, 2, 5
POINTS = [(100, 100), (160, 100), (220, 100)]


def win(path):
    return "Z:" + path.replace("/", "\\")


def panel(item, value, text):
    return "Panel;+;0;%d;%d;%s" % (item, value, text)


def inserts(path):
    """The INSERTs of a DXF file's model space with their attributes, and
    the layers of the entities of each inserted block; None when the file
    does not read or does not audit clean."""
    import ezdxf
    try:
        doc = ezdxf.readfile(path)
    except Exception as err:  # noqa: BLE001
        print("%s: %s" % (path, err))
        return None
    auditor = doc.audit()
    if auditor.has_errors:
        print("%s: audit errors %s" % (path, [str(e) for e in auditor.errors]))
        return None
    out = []
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            continue
        attribs = {a.dxf.tag: a.dxf.text for a in e.attribs}
        block = doc.blocks.get(e.dxf.name)
        members = [(m.dxftype(), m.dxf.layer) for m in block] if block else []
        out.append((round(e.dxf.insert[0], 6), round(e.dxf.insert[1], 6), e.dxf.layer, attribs, members))
    return sorted(out)


def insert_names(path):
    """The thread attribute and the block name of each INSERT of a DXF file."""
    import ezdxf
    doc = ezdxf.readfile(path)
    return sorted(({a.dxf.tag: a.dxf.text for a in e.attribs}.get("Thread"), e.dxf.name)
                  for e in doc.modelspace() if e.dxftype() == "INSERT")


def save_dxf(d, name):
    path = os.path.join(d, name)
    macro.play(macro.write_macro(d, "save_" + name.split(".")[0], ["CmdN;+;118", "File;+;" + win(path)]), 1)
    e2e.wait_until(lambda: os.path.exists(path), 40)
    time.sleep(1.0)
    return path


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "parts")
    library = os.path.join(d, "nuts.pdt")
    with open(library, "wb") as f:
        f.write(LIBRARY.replace("\n", "\r\n").encode("ascii"))
    # The user's own files of the part programs' names in the working folder.
    users = {"tmp0.fbw": b"the user's input", "tmp1.fbw": b"the user's result"}
    for name, data in users.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        records = ["CmdN;+;124", "File;+;" + win(library)]
        records += [panel(ROWS, 0, "M10"), panel(HEIGHTS, 1, "9"), panel(OK, 1, ";")]
        for x, y in POINTS[:2]:
            records += [macro.pt(x, y), "RET;CoordP"]
        records += ["BS;CoordP"]                       # the step back at the placement prompt
        records += [panel(ROWS, 1, "M12"), panel(HEIGHTS, 0, "10"), panel(OK, 1, ";")]
        records += [macro.pt(*POINTS[2]), "RET;CoordP", "ESC;CoordP"]
        macro.play(macro.write_macro(d, "parts", records), 3)
        macro.shot(g, "parts_played")
        placed = save_dxf(d, "placed.dxf")
        got = inserts(placed) if os.path.exists(placed) else None
        check(got is not None, "the drawing saved as DXF reads back clean: %s" % e2e.error_log(d))
        got = got or []
        check([(x, y) for x, y, *_ in got] == sorted(POINTS), "three nuts at the given points: %r" % got)
        sizes = sorted((a.get("Thread"), a.get("Height")) for *_, a, _m in got)
        check(sizes == [("10", "9"), ("10", "9"), ("12", "10")],
              "two M10 x 9 and, after the step back, one M12 x 10: %r" % sizes)
        # The part's name is longer than a block name may be: the names
        # keep the size, and the M10 and M12 nuts are told apart.
        names = insert_names(placed) if got else []
        for thread, name in names:
            check(name.startswith("Hexagon_nut_ISO_4032-M%s_" % thread),
                  "the block of the M%s nut is named with its size: %s" % (thread, name))
        for x, y, layer, attribs, members in got:
            check(attribs.get("Material") == "steel", "the literal attribute at (%g, %g): %r" % (x, y, attribs))
            kinds = {k for k, _ in members}
            check(bool(kinds & {"LINE", "LWPOLYLINE", "POLYLINE"}) and "ARC" in kinds,
                  "the nut's lines and arcs are its members: %r" % sorted(kinds))
            check(all(l == layer for _, l in members), "members on the current level (%s): %r" % (layer, members))
        for name, data in users.items():
            with open(os.path.join(d, name), "rb") as f:
                check(f.read() == data, "the user's %s is left as it was" % name)
        check("not built" not in e2e.error_log(d), "nothing said it is not built: %s" % e2e.error_log(d))
        # Undo takes the copies back one by one.
        for left in (2, 1, 0):
            macro.typed("undo", 1.5)
            path = save_dxf(d, "undo%d.dxf" % left)
            now = inserts(path) if os.path.exists(path) else None
            check(now is not None and len(now) == left, "after an undo %d nuts are left: %r" % (left, now))
        check(prog.poll() is None, "the program runs on")
    finally:
        e2e.stop(prog)
    return e2e.report("standard parts placed from a library through hexnut01, stepped back, undone")


if __name__ == "__main__":
    sys.exit(main())
