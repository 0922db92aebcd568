#!/usr/bin/env python3
"""A group's attributes edited by "blkattr" in quorlin.exe, the group chosen
in each of the command's three ways, by played macros on the test's own
display.  A closed outline of four lines is made into the group "G1"
("group"); its "Material" is given by the first way (a pick of the group's
line), changed by the second (a pick of a block or group), each time with
the group renamed through its name attribute, the first row of the table;
the third way (a set selected among the linked entities) does not select
the group's line, bound to no set, and takes the set a free line was
attached to ("attach").  After each step the drawing is exported as DXF and read
back with ezdxf (the group's name and that it carries attributes) and the
attributes as a parts list ("blkexport", the linked set's row); each step
is undone and redone, and the drawing saved and opened again in a new run
gives the same group and parts list.

    quorlin_blocks_group_test.py
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
from quorlin_blocks_test import SWITCH, TABLE_DONE, chosen_row, holds, parts_list, played  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check

# The outline: four lines round (100, 100) - (300, 200); a free line above.
OUTLINE = [(100, 100), (300, 100), (300, 200), (100, 200), (100, 100)]
FREE = [(100, 300), (300, 300)]


def way(n, pick, material, name):
    """Command 141 by way n of its switch menu: the object given by the
    pick records; the Material row chosen by the value it shows and given
    the new one, then the Name row chosen likewise and given the new name
    (a set has no Name row: name None); the table left and the edit
    confirmed."""
    records = ["CmdN;+;141", "Menu;+;1", SWITCH, "Menu;+;%d" % n] + pick
    records += [chosen_row("Material", material[0], material[2]), "Str;+;" + material[1]]
    if name:
        records += [chosen_row("Name", name[0], False), "Str;+;" + name[1]]
    return records + [TABLE_DONE, "Str;+;.", "ESC;Menu"]


def groups(run, name):
    """The drawing's DXF export read back with ezdxf: {group name: (has
    attributes, its line count)} of the group block definitions; None when
    it does not read or audit clean."""
    doc = e2e.dxf_saved(run.dir, name)
    if doc is None:
        return None
    found = {}
    for b in doc.blocks:
        m = re.match(r"(.*)_lin\d+$", b.name)
        if m:
            found[m.group(1)] = (bool(b.block.dxf.flags & 2), sum(1 for e in b if e.dxftype() == "LINE"))
    return found


def state(run, step, group, rows):
    """After a step: the group's name (and that it carries attributes) in
    the DXF export, and the linked sets' rows of the parts list."""
    got = groups(run, step + ".dxf")
    check(got == {group: (True, 4)} if group != "G1" else got == {"G1": (False, 4)},
          "%s: the group is %s with its four lines: %r" % (step, group, got))
    got_rows = parts_list(run, step + ".txt")
    check(holds(got_rows, *rows), "%s: the parts list holds %r: %r" % (step, rows, got_rows))
    if e2e.failures:
        raise Stop(step)
    return got_rows


class Stop(Exception):
    """A step that failed leaves the program where the next steps cannot
    be read: they are not tried."""


def group():
    with e2e.running("blocks_group", TITLE, EXE) as run:
        if not run:
            return None
        for a, b in zip(OUTLINE, OUTLINE[1:]):
            e2e.typed_line([a, b])
        e2e.typed_line(FREE)
        # The group: its start on the bottom line by (100, 100), the other
        # three lines selected, its name typed.
        played(run, "group", ["CmdN;+;134", "Seg1R;+;_;110;100", "SegR;+;_;300;150", "SegR;+;_;200;200",
                              "SegR;+;_;100;150", "RET;SegR", "Str;+;G1", "ESC;Seg1R"])
        state(run, "group", "G1", ())
        # The first way: the group picked by its right-hand line; Material
        # (no value yet) given "steel", the name G1 made G2.
        played(run, "first_way", way(1, ["Seg1R;+;_;300;150"], ("--", "steel", False), ("G1", "G2")))
        state(run, "first_way", "G2", ())
        # The second way: the group's top line: steel made copper, G2 G3.
        played(run, "second_way", way(2, ["Seg1R;+;_;200;200"], ("steel", "copper", False), ("G2", "G3")))
        state(run, "second_way", "G3", ())
        # The free line attached to a linked set with Material "zinc".
        played(run, "attach", ["CmdN;+;205", "SegR;+;_;200;300", "RET;SegR", TABLE_DONE, "Str;+;Material",
                               "Str;+;zinc", "RET;CoordP", "Str;+;.", "ESC;SegR"])
        state(run, "attach", "G3", ("zinc",))
        # The third way: the group's bottom line, bound to no set, is not
        # found (the notice taken by a key); the free line's set is, and its
        # zinc made brass.
        played(run, "third_way", way(3, ["SegR;+;_;200;100", "Wt;+", "SegR;+;_;200;300", "RET;SegR"],
                                     ("zinc", "brass", True), None))
        rows = state(run, "third_way", "G3", ("brass",))

        for step, name, values in (("undo_third", "G3", ("zinc",)), ("undo_attach", "G3", ()),
                                   ("undo_second", "G2", ()), ("undo_first", "G1", ())):
            e2e.command("undo", wait=1.0)
            state(run, step, name, values)
        for step, name, values in (("redo_first", "G2", ()), ("redo_second", "G3", ()),
                                   ("redo_attach", "G3", ("zinc",)), ("redo_third", "G3", ("brass",))):
            e2e.command("redo", wait=1.0)
            rows = state(run, step, name, values)

        e2e.ran_cleanly(run)
        saved = os.path.join(run.dir, "g.dwb")
        e2e.play(run.dir, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "g.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(saved), 20), "the drawing is saved as g.dwb")
        e2e.quit_by_typing(run.prog)
        return rows


def reopened(before):
    """The saved drawing on a new start's command line: the group G3 with
    its attributes and four lines, and the parts list written before
    saving."""
    with e2e.running("blocks_group", TITLE, EXE, args=(e2e.win_path(os.path.join(WORK, "blocks_group"), "g.dwb"),),
                     escape=False, prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "blocks_group_reopened.png"))
        rows = state(run, "reopened", "G3", ("brass",))
        check(rows == before, "reopened: the same parts list: %r, before %r" % (rows, before))
        e2e.quit_by_typing(run.prog)


def main():
    e2e.register_install(IMAGE)
    try:
        before = group()
        if before is not None:
            reopened(before)
    except Stop as step:
        print("stopped after %s" % step)
    return e2e.report("all group attribute checks passed")


if __name__ == "__main__":
    sys.exit(main())
