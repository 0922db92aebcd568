#!/usr/bin/env python3
"""The colours of a standard part in quorlin.exe end to end: the user's
"cblocks.con" turns every pen 1 to 9 of a part program's drawing into
colour 5; a hex nut of the test library placed from a played macro and the
drawing saved as DXF: ezdxf reads every member of the inserted block with
the DXF colour of colour 5, whatever pens hexnut01 drew with.

    quorlin_part_colours_test.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)
import quorlin_parts_test as parts  # noqa: E402  (the test library of hex nuts)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check
COLOUR = 5
DXF_COLOUR = 4   # the DXF export writes colour 5 as colour 4 (cyan)


def member_colours(path):
    """The colours of the members of every inserted block, or None."""
    import ezdxf
    try:
        doc = ezdxf.readfile(path)
    except Exception as err:  # noqa: BLE001
        print("%s: %s" % (path, err))
        return None
    colours = []
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            block = doc.blocks.get(e.dxf.name)
            colours += [m.dxf.color for m in block if m.dxftype() not in ("ATTDEF", "ATTRIB")]
    return colours


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "part_colours")
    cfg = os.path.join(d, "cfg")
    os.makedirs(cfg, exist_ok=True)
    with open(os.path.join(cfg, "cblocks.con"), "wb") as f:
        f.write(b"# pen;colour\r\n" + b"".join(b"%d;%d\r\n" % (k, COLOUR) for k in range(1, 10)))
    library = os.path.join(d, "nuts.pdt")
    with open(library, "wb") as f:
        f.write(parts.LIBRARY.replace("\n", "\r\n").encode("ascii"))
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        records = ["CmdN;+;124", "File;+;" + parts.win(library)]
        records += [parts.panel(parts.ROWS, 0, "M10"), parts.panel(parts.HEIGHTS, 1, "9"), parts.panel(parts.OK, 1, ";")]
        records += [macro.pt(100, 100), "RET;CoordP", "ESC;CoordP"]
        macro.play(macro.write_macro(d, "colours", records), 3)
        placed = parts.save_dxf(d, "placed.dxf")
        colours = member_colours(placed) if os.path.exists(placed) else None
        check(colours, "the placed nut is read back from the DXF file: %s" % e2e.error_log(d))
        check(colours and all(c == DXF_COLOUR for c in colours),
              "every member of the nut has the colour of cblocks.con: %r" % colours)
        check(prog.poll() is None, "the program runs on")
    finally:
        e2e.stop(prog)
    return e2e.report("the pens of a standard part take the colours of cblocks.con")


if __name__ == "__main__":
    sys.exit(main())
