#!/usr/bin/env python3
"""Blocks of quorlin.exe, typed by a user on the test's own display: a line
made into a block ("block") with a typed base point, a name and a shown
attribute placed at a typed point; the block opened in place ("blkedit"),
its attribute still drawn, a second line drawn and clicked into it as it
is closed again, lines and attribute drawn as made.  Read from screenshots
of the drawing area.  Its attribute is given a new value by "blkattr",
the block picked by the second way of its switch menu, and the attributes
are exported as a parts list ("blkexport") and read back.
Then, by played macros, an attribute is attached to a third line
("attach") and "blkattr" edits the block by its first way and the linked
set by its third, each row chosen in the table of definitions by the text
it shows (the old value, marked as shown); each step undone and redone,
the parts list read back after each.  The block is then saved as a drawing
file and the program ended; started again with the file on its command
line it shows the same block, lines and attribute, its parts list is the
one written before saving, and its DXF export (read back with ezdxf) holds
the block's INSERT with the new value and both lines.

    quorlin_blocks_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "mech", "tests"))
import quorlin_e2e as e2e  # noqa: E402
from quorlin_parts_test import inserts  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check


def near_any(a, b, view, points, r=3):
    return any(e2e.changed_near(a, b, *view.at(x, y), r) for x, y in points)


# Active numbers of the table of definitions: its list of rows and OK.
TABLE_ROWS, TABLE_OK = 1, 2


def row(name, value, shown):
    """A row of the table as it shows a value (a shown one marked)."""
    text = "%-25.25s: %s" % (name, value)
    return text[:24] + "V" + text[25:] if shown else text


def chosen_row(name, value, shown):
    """The macro's answer choosing the row that shows this text; the index
    99 it falls back to is no row, so another text chooses nothing."""
    return "Panel;+;0;%d;99;%s" % (TABLE_ROWS, row(name, value, shown))


TABLE_DONE = "Panel;+;0;%d;0;" % TABLE_OK
# The input switch, run as an interrupting command.
SWITCH = "ICmdN;+;221"


def parts_list(run, name):
    """The attributes exported as a parts list in a text file ("blkexport"),
    its rows read back; None when it was not written."""
    path = os.path.join(run.dir, name)
    e2e.command("blkexport")
    e2e.keys("2")               # a text file
    time.sleep(0.5)
    e2e.type_text(name)
    e2e.keys("Return")
    written = e2e.wait_for(lambda: os.path.exists(path), 20)
    check(written, "blkexport: the parts list %s is written" % name)
    time.sleep(0.5)
    if not written:
        return None
    rows = [r for r in open(path, encoding="latin-1").read().splitlines() if r.strip()]
    # The head line names the columns; the rows follow.
    check(rows and rows[0].startswith("Name"), "blkexport: %s begins with the head line: %r" % (name, rows[:1]))
    return rows[1:]


def holds(rows, *values):
    """Whether the rows are one a value, each holding its value."""
    return rows is not None and len(rows) == len(values) and all(
        any(v in r for r in rows) for v in values)


def played(run, name, records, wait=4.0):
    """The records played as a macro; Escape then ends whatever a macro
    that went wrong left waiting (the parts lists show what it did)."""
    e2e.play(run.dir, name + ".mcr", records)
    time.sleep(wait)
    e2e.keys("Escape")
    time.sleep(0.5)


def table_done(what):
    """The table of attribute definitions opens; Enter presses its OK (the
    user is done with it) and names are typed on the prompt line."""
    check(e2e.wait_windows(TITLE, 2), what + ": the table of definitions opens")
    time.sleep(0.5)
    e2e.keys("Return")
    check(e2e.wait_windows(TITLE, 1), what + ": the table of definitions closes")
    time.sleep(0.8)


def typed_block(view):
    """The line from (100, 100) to (300, 100) of the view made into the block
    B1: base point (100, 60), no reference points, the line selected, the
    name attribute and a shown attribute Material 12345 placed at (150,
    150); the command left with Esc."""
    e2e.command("block")
    e2e.typed_point(100, 60)
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.click(view, 200, 100)
    e2e.keys("Return")
    time.sleep(0.3)
    table_done("block")
    # The catalogue's definitions: "Name" names the block, "Material" is a
    # text.
    for text in ("Name", "B1", "Material", "12345"):
        e2e.type_text(text)
        e2e.keys("Return")
        time.sleep(0.5)
    e2e.typed_point(150, 150)
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.type_text(".")
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")


def blocks():
    with e2e.running("blocks", TITLE, EXE) as run:
        if not run:
            return
        empty = e2e.Shot(os.path.join(WORK, "blocks_empty.png"))
        e2e.command("line")
        e2e.typed_point(100, 100)
        e2e.typed_point(300, 100)
        e2e.keys("Return", "Escape")
        e2e.park_pointer()
        one = e2e.Shot(os.path.join(WORK, "blocks_line.png"))
        hrun = e2e.longest_run(empty, one)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
        view = e2e.View(hrun, 200)

        typed_block(view)
        e2e.park_pointer()
        made = e2e.Shot(os.path.join(WORK, "blocks_made.png"))
        attr_at = [(150 + dx, 150 + dy) for dx in range(0, 30, 3) for dy in range(0, 8, 2)]
        check(near_any(one, made, view, attr_at, 1), "block: the attribute is drawn by (150, 150)")
        check(e2e.changed_near(empty, made, *view.at(250, 100), 1), "block: the line is drawn")

        # Opened: its line is a free entity, drawn as before, and so is its
        # attribute (an open block's attribute), in the selection colour.
        e2e.command("blkedit")
        e2e.click(view, 200, 100)
        e2e.keys("space")
        time.sleep(0.5)
        e2e.park_pointer()
        opened = e2e.Shot(os.path.join(WORK, "blocks_open.png"))
        check(e2e.changed_near(empty, opened, *view.at(250, 100), 1), "blkedit: the opened line is drawn")
        check(near_any(one, opened, view, attr_at, 1), "blkedit: the open attribute is drawn")

        # An extra line drawn while the block is open, and clicked into it
        # in the closing selection, besides the marked entities.
        e2e.command("line")
        e2e.typed_point(100, 200)
        e2e.typed_point(300, 200)
        e2e.keys("Return", "Escape")
        e2e.command("blkedit")
        e2e.click(view, 250, 200)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        e2e.park_pointer()
        closed = e2e.Shot(os.path.join(WORK, "blocks_closed.png"))
        check(not e2e.changed_near(made, closed, *view.at(250, 100), 1), "blkedit: the closed line as it was")
        check(e2e.changed_near(made, closed, *view.at(250, 200), 1), "blkedit: the extra line is drawn")
        check(near_any(one, closed, view, attr_at, 1), "blkedit: the attribute is drawn again")

        # Command 141 by the second way of its switch menu: the block
        # picked, its "Material" given a new value.
        e2e.command("blkattr")
        e2e.keys("1")               # every attribute
        time.sleep(0.5)
        e2e.keys("F4")              # the switch: the ways of choosing
        time.sleep(0.5)
        e2e.keys("2")               # a block or group
        time.sleep(0.5)
        e2e.click(view, 200, 100)
        time.sleep(0.5)
        table_done("blkattr")
        for text in ("Material", "777", "."):
            e2e.type_text(text)
            e2e.keys("Return")
            time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        # The attributes as a parts list in a text file, read back.
        rows = parts_list(run, "parts.txt")
        check(holds(rows, "777"), "blkexport: one row, with the block's new value: %r" % rows)

        # By played macros: a third line given the attribute "Material"
        # "steel" as a linked set, placed where the line starts.
        e2e.typed_line([(100, 250), (300, 250)])
        played(run, "attach", ["CmdN;+;205", "SegR;+;_;200;250", "RET;SegR", TABLE_DONE,
                               "Str;+;Material", "Str;+;steel", "RET;CoordP", "Str;+;.", "ESC;SegR"])
        rows = parts_list(run, "attached.txt")
        check(holds(rows, "777", "steel"), "attach: a row of the linked set besides the block's: %r" % rows)
        # The first way (after the switch menu, the second way being kept
        # from before): the block picked, its Material row chosen as it
        # shows 777, given 888.
        played(run, "first_way", ["CmdN;+;141", "Menu;+;1", SWITCH, "Menu;+;1", "Seg1R;+;_;200;100",
                                  chosen_row("Material", "777", True), "Str;+;888", TABLE_DONE, "Str;+;.",
                                  "ESC;Menu"])
        rows = parts_list(run, "first_way.txt")
        check(holds(rows, "888", "steel"), "blkattr, first way: the block's Material is 888: %r" % rows)
        # The third way: the set selected by its line, steel made copper.
        played(run, "third_way", ["CmdN;+;141", "Menu;+;1", SWITCH, "Menu;+;3", "SegR;+;_;200;250",
                                  "RET;SegR", chosen_row("Material", "steel", True), "Str;+;copper", TABLE_DONE,
                                  "Str;+;.", "ESC;Menu"])
        rows = parts_list(run, "third_way.txt")
        check(holds(rows, "888", "copper"), "blkattr, third way: the set's Material is copper: %r" % rows)
        # Each step undone, then redone.
        for name, values in (("undo_third", ("888", "steel")), ("undo_first", ("777", "steel")),
                             ("undo_attach", ("777",))):
            e2e.command("undo", wait=1.0)
            rows = parts_list(run, name + ".txt")
            check(holds(rows, *values), "%s: the parts list holds %r: %r" % (name, values, rows))
        for name, values in (("redo_attach", ("777", "steel")), ("redo_first", ("888", "steel")),
                             ("redo_third", ("888", "copper"))):
            e2e.command("redo", wait=1.0)
            rows = parts_list(run, name + ".txt")
            check(holds(rows, *values), "%s: the parts list holds %r: %r" % (name, values, rows))
        before = rows

        e2e.ran_cleanly(run)
        saved = os.path.join(run.dir, "b.dwb")
        e2e.play(run.dir, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "b.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(saved), 20), "the drawing is saved as b.dwb")
        e2e.quit_by_typing(run.prog)
        return empty, one, closed, view, attr_at, before


def reopened(shots):
    """The saved drawing on a new start's command line: the block as it was
    closed, its attribute drawn, and in the DXF export its INSERT with the
    attribute."""
    empty, one, closed, view, attr_at, before = shots
    with e2e.running("blocks", TITLE, EXE, args=(e2e.win_path(os.path.join(WORK, "blocks"), "b.dwb"),),
                     escape=False, prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "blocks_reopened_start.png"))
        again = e2e.Shot(os.path.join(WORK, "blocks_reopened.png"))
        check(e2e.changed_near(empty, again, *view.at(250, 100), 1), "reopened: the line is drawn")
        check(near_any(one, again, view, attr_at, 1), "reopened: the attribute is drawn by (150, 150)")
        dxf = os.path.join(run.dir, "b.dxf")
        e2e.play(run.dir, "dxf.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "b.dxf")])
        e2e.wait_for(lambda: os.path.exists(dxf), 20)
        time.sleep(1.0)
        got = inserts(dxf) if os.path.exists(dxf) else None
        check(got is not None and len(got) == 1 and got[0][3].get("Material") == "888",
              "reopened: the DXF holds the block's INSERT with its attribute: %r" % got)
        lines = [m for m in got[0][4] if m[0] == "LINE"] if got else []
        check(len(lines) == 2, "reopened: the block holds its line and the extra line clicked in: %r" % got)
        check(e2e.changed_near(empty, again, *view.at(250, 200), 1), "reopened: the extra line is drawn")
        # The program's own account of the members and attributes: the
        # parts list of the reopened drawing is the one written before.
        rows = parts_list(run, "reopened.txt")
        check(rows is not None and rows == before, "reopened: the same parts list: %r, before %r" % (rows, before))
        e2e.quit_by_typing(run.prog)


def main():
    e2e.register_install(IMAGE)
    shots = blocks()
    if shots:
        reopened(shots)
    return e2e.report("all block checks passed")


if __name__ == "__main__":
    sys.exit(main())
