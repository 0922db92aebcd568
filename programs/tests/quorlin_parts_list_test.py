#!/usr/bin/env python3
"""The parts list and the attribute editor of quorlin.exe as a new user
meets them, on the test's own display.  Three standard nuts are placed from
a small library by a played macro (two "Hexagon nut ISO 4032 - M10", one
"- M1.6"), and a line is made into the block "B1" with the attribute
Material 12345, typed.

"blkattr", "Edit the existing attributes only": the block picked, its
Material row chosen in the table, 777 typed, OK in the table, then Esc at
"Name of the attribute ...": the value confirmed in the table is kept.

The parts list is written as a text file with Block > Parts list... (the
menu's last item, clicked): the prompt names a "file" (not an archive), the
file begins with a line of the column names, and has a row a part, named
by the block with its size (the point of M1.6 kept), with its quantity:
two M10 nuts make one row of quantity 2.  The drawing is saved as ".dwa"
and read back with the project's decoder (B1's Material is 777); opened
by a new start, its parts list is the same.  Screenshots kept.

    quorlin_parts_list_test.py
"""
import os
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "mech", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "programs", "tests"))
import quorlin_e2e as e2e  # noqa: E402
from quorlin_parts_test import LIBRARY, HEIGHTS, OK, ROWS, panel  # noqa: E402
from quorlin_blocks_test import TABLE_DONE, chosen_row, typed_block  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# The test library with an M1.6 row in place of M12.
NUTS = LIBRARY.replace("M10 M12", "M10 M1.6").replace(
    "M12\n12 10 11 <> 18 19 <> 17 1 2 <>", "M1.6\n1.6 1.3 <> 3.2 <> 3 1 2 <>")
NUT_AT = [(60, 200), (120, 200), (180, 200)]


shot = e2e.shots("parts_list")


def prompt_reads(shot_, text):
    """Whether the prompt area of the shot shows the line of text."""
    return e2e.prompt_reads(shot_, ["Command:", text])


def menu_parts_list(run, name):
    """Block > Parts list..., the text file, the name typed: the rows of
    the file (None when it is not written) and whether the prompt for the
    name read as it should."""
    w, h, x, y = run.geometry
    before = shot("before_menu")
    e2e.click_at(x + 450, y + 40, wait=0.8)
    opened = shot("block_menu")
    changed = [(px, py) for py in range(y + 50, min(h, y + 900), 2) for px in range(x + 380, x + 760, 2)
               if before.px(px, py) != opened.px(px, py)]
    check(changed, "the Block menu opens")
    if not changed:
        e2e.keys("Escape")
        return None, False
    bottom = max(py for _, py in changed)
    e2e.click_at(x + 470, bottom - 12, wait=0.8)
    e2e.keys("2")                  # a text file
    time.sleep(0.8)
    asked = prompt_reads(shot("name_prompt"), "Name of the parts list file")
    e2e.type_text(name)
    e2e.keys("Return")
    path = os.path.join(run.dir, name)
    written = e2e.wait_for(lambda: os.path.exists(path), 20)
    check(written, "Block > Parts list...: the parts list %s is written" % name)
    time.sleep(0.5)
    if not written:
        return None, asked
    return [r.rstrip() for r in open(path, encoding="latin-1").read().splitlines() if r.strip()], asked


def cells(row):
    return [c.strip() for c in row.split("|")]


def check_list(rows, what):
    check(rows and len(rows) == 4, "%s: a head line and a row a part: %r" % (what, rows))
    if not rows or len(rows) != 4:
        return
    head = cells(rows[0])
    check(head[:2] == ["Name", "Quantity"] and "Material" in head, "%s: the head line names the columns: %r"
          % (what, rows[0]))
    by_name = {c[0]: c for c in map(cells, rows[1:])}
    want = {"Hexagon nut ISO 4032 - M10": "2", "Hexagon nut ISO 4032 - M1.6": "1", "B1": "1"}
    check(sorted(by_name) == sorted(want), "%s: the rows are named by their parts, with the size: %r"
          % (what, sorted(by_name)))
    for name, quantity in want.items():
        if name in by_name:
            check(by_name[name][1] == quantity, "%s: %s, quantity %s: %r" % (what, name, quantity, by_name[name]))
    if "Material" in head and "B1" in by_name:
        check(by_name["B1"][head.index("Material")] == "777", "%s: B1's Material is 777: %r" % (what, by_name["B1"]))


def session():
    with e2e.running("parts_list") as run:
        if not run:
            return
        d = run.dir
        library = os.path.join(d, "nuts.pdt")
        with open(library, "wb") as f:
            f.write(NUTS.replace("\n", "\r\n").encode("ascii"))
        records = ["CmdN;+;124", "File;+;" + e2e.win_path(d, "nuts.pdt")]
        records += [panel(ROWS, 0, "M10"), panel(HEIGHTS, 1, "9"), panel(OK, 1, ";")]
        for p in NUT_AT[:2]:
            records += ["CoordR;+;%g;%g" % p, "RET;CoordP"]
        records += ["BS;CoordP", panel(ROWS, 1, "M1.6"), panel(HEIGHTS, 0, "1.3"), panel(OK, 1, ";")]
        records += ["CoordR;+;%g;%g" % NUT_AT[2], "RET;CoordP", "ESC;CoordP"]
        e2e.play(d, "nuts.mcr", records)
        time.sleep(6)
        e2e.keys("Escape")
        time.sleep(0.5)

        # The block B1 of a line, its Material 12345, as a user types it.
        empty = shot("empty")
        e2e.typed_line([(100, 100), (300, 100)])
        line = shot("line")
        view = e2e.View(e2e.longest_run(empty, line), 200)
        typed_block(view)
        time.sleep(0.5)

        # Existing attributes only: the Material row chosen, 777, OK in the
        # table; the macro ends at the name prompt, where Esc is pressed.
        e2e.play(d, "edit.mcr", ["CmdN;+;141", "Menu;+;2", "Seg1R;+;_;200;100",
                                 chosen_row("Material", "12345", False), "Str;+;777", TABLE_DONE])
        time.sleep(4)
        shot("name_after_ok")
        e2e.keys("Escape")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)

        rows, asked = menu_parts_list(run, "parts.txt")
        check(asked, "the prompt asks the name of the parts list file")
        check_list(rows, "parts list")
        saved = e2e.saved_drawing(run, "parts.dwa")
        texts = [e.split("|")[2].strip() for e in saved.get("entity", []) if e.count("|") >= 3]
        values = [bytes.fromhex(t).split(b"\0")[:2] for t in texts if t != "-"]
        check([b"777", b"Material"] in values, "parts.dwa: the block's Material attribute is 777: %r" % values)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    with e2e.running("parts_list", args=(e2e.win_path(d, "parts.dwa"),), escape=False, prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "parts_list_reopened.png"))
        again, _ = menu_parts_list(run, "reopened.txt")
        check(again == rows, "the reopened drawing has the same parts list: %r" % again)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(
        session, "the parts list names its parts, and an attribute edit confirmed in the table is kept"))
