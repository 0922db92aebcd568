#!/usr/bin/env python3
"""Blocks of quorlin.exe, typed by a user on the test's own display: a line
made into a block ("block") with a typed base point, a name and a shown
attribute placed at a typed point; the block opened in place ("blkedit"),
its attribute still drawn, a second line drawn and clicked into it as it
is closed again, lines and attribute drawn as made.  Read from screenshots
of the drawing area.  Its attribute is given a new value by "blkattr",
the block picked by the second way of its switch menu, and the attributes
are exported as a parts list ("blkexport") and read back.  The block is
then saved as a drawing file and the program ended; started again with the
file on its command line it shows the same block, lines and attribute, and its DXF export (read back with ezdxf)
holds the block's INSERT with the new value and both lines.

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


def table_done(what):
    """The table of attribute definitions opens; Enter presses its OK (the
    user is done with it) and names are typed on the prompt line."""
    check(e2e.wait_windows(TITLE, 2), what + ": the table of definitions opens")
    time.sleep(0.5)
    e2e.keys("Return")
    check(e2e.wait_windows(TITLE, 1), what + ": the table of definitions closes")
    time.sleep(0.8)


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

        # The block: base point, no reference points, the line selected,
        # the name attribute and a shown attribute placed at (150, 150).
        e2e.command("block")
        e2e.typed_point(100, 60)
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.click(view, 200, 100)
        e2e.keys("Return")
        time.sleep(0.3)
        table_done("block")
        # The catalogue's definitions: "Name" names the block, "Material"
        # is a text.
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
        parts = os.path.join(run.dir, "parts.txt")
        e2e.command("blkexport")
        e2e.keys("2")               # a text file
        time.sleep(0.5)
        e2e.type_text("parts.txt")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(parts), 20), "blkexport: the parts list is written")
        time.sleep(0.5)
        listed = open(parts, encoding="latin-1").read() if os.path.exists(parts) else ""
        rows = [r for r in listed.splitlines() if r.strip()]
        check(len(rows) == 1 and "777" in rows[0], "blkexport: one row, with the block's new value: %r" % listed)

        e2e.ran_cleanly(run)
        saved = os.path.join(run.dir, "b.dwb")
        e2e.play(run.dir, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "b.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(saved), 20), "the drawing is saved as b.dwb")
        e2e.quit_by_typing(run.prog)
        return empty, one, closed, view, attr_at


def reopened(shots):
    """The saved drawing on a new start's command line: the block as it was
    closed, its attribute drawn, and in the DXF export its INSERT with the
    attribute."""
    empty, one, closed, view, attr_at = shots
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
        check(got is not None and len(got) == 1 and got[0][3].get("Material") == "777",
              "reopened: the DXF holds the block's INSERT with its attribute: %r" % got)
        lines = [m for m in got[0][4] if m[0] == "LINE"] if got else []
        check(len(lines) == 2, "reopened: the block holds its line and the extra line clicked in: %r" % got)
        check(e2e.changed_near(empty, again, *view.at(250, 200), 1), "reopened: the extra line is drawn")
        e2e.quit_by_typing(run.prog)


def main():
    e2e.register_install(IMAGE)
    shots = blocks()
    if shots:
        reopened(shots)
    return e2e.report("all block checks passed")


if __name__ == "__main__":
    sys.exit(main())
