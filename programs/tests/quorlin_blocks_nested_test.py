#!/usr/bin/env python3
"""Blocks taken into a new block in quorlin.exe, typed by a user on the
test's own display: two lines made into the blocks "B1" and "B2"; then
"block" again, B1 chosen by a click on its line and B2 by a window round
it, makes the block "OUTER".  Its DXF export, read back with ezdxf, holds
one INSERT of OUTER whose block holds the INSERTs of B1 and B2, each with
its line.  Undone, the drawing's export holds B1 and B2 on their own again.

    quorlin_blocks_nested_test.py
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"

check = e2e.check


def block(base, choose, name):
    """"block": the base point typed, no reference points, the entities
    chosen, the table of definitions left by Enter and the name given."""
    e2e.command("block")
    e2e.typed_point(*base)
    e2e.keys("Return")
    time.sleep(0.3)
    choose()
    e2e.keys("Return")
    time.sleep(0.3)
    check(e2e.wait_windows(TITLE, 2), name + ": the table of definitions opens")
    time.sleep(0.5)
    e2e.keys("Return")
    e2e.wait_windows(TITLE, 1)
    time.sleep(0.8)
    for text in ("Name", name, "."):
        e2e.type_text(text)
        e2e.keys("Return")
        time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)


def exported(run, name):
    """The drawing's DXF export read back: the names of the model space's
    INSERTs and {block name: [member types, an INSERT by its block's
    name]} of every block; None when it does not read or audit clean."""
    doc = e2e.dxf_saved(run.dir, name)
    if doc is None:
        return None

    def named(block):
        # The export numbers each block definition after its name.
        return re.sub(r"_+\d+$", "", block)
    top = sorted(named(e.dxf.name) for e in doc.modelspace() if e.dxftype() == "INSERT")
    blocks = {}
    for b in doc.blocks:
        if b.name.startswith("*"):
            continue
        blocks[named(b.name)] = sorted(named(e.dxf.name) if e.dxftype() == "INSERT" else e.dxftype() for e in b)
    return top, blocks


def nested():
    with e2e.running("blocks_nested", TITLE, EXE) as run:
        if not run:
            return
        empty = e2e.Shot(os.path.join(WORK, "nested_empty.png"))
        e2e.typed_line([(100, 100), (300, 100)])
        e2e.park_pointer()
        one = e2e.Shot(os.path.join(WORK, "nested_line.png"))
        hrun = e2e.longest_run(empty, one)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
        view = e2e.View(hrun, 200)
        e2e.typed_line([(100, 200), (300, 200)])
        block((100, 60), lambda: e2e.click(view, 200, 100), "B1")
        block((100, 160), lambda: e2e.click(view, 200, 200), "B2")

        def click_and_window():
            e2e.click(view, 200, 100)
            e2e.type_text("i")
            time.sleep(0.3)
            e2e.click(view, 80, 180, wait=0.4)
            e2e.click(view, 320, 220, wait=0.4)
        block((50, 50), click_and_window, "OUTER")
        got = exported(run, "outer.dxf")
        print("outer.dxf:", got)
        check(got is not None and got[0] == ["OUTER"], "block: one INSERT, of OUTER: %r" % (got,))
        blocks = got[1] if got else {}
        check(blocks.get("OUTER") == ["B1", "B2"], "block: OUTER holds B1 and B2: %r" % blocks)
        check(blocks.get("B1") == ["LINE"] and blocks.get("B2") == ["LINE"],
              "block: B1 and B2 each hold their line: %r" % blocks)
        e2e.command("undo", wait=1.0)
        got = exported(run, "undone.dxf")
        print("undone.dxf:", got)
        check(got is not None and got[0] == ["B1", "B2"], "undo: B1 and B2 on their own again: %r" % (got,))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(nested, "all nested block checks passed"))
