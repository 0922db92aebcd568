#!/usr/bin/env python3
"""The catalogue manager in quorlin.exe end to end, driven by played macro
files: "catalogue" makes a new catalogue, adds two drawings and a heading,
moves a drawing under the heading and saves the catalogue when closing;
reopened without a file question, an open pick closes the manager and the
command loop opens the drawing; "catfile" enters that drawing at the top and
exports the catalogue with the shipped column file, which python's csv
module reads; the export imported again gives the same tree.  The catalogue
files are decoded here from their layout.

    catalog_manager_test.py
"""
import csv
import os
import struct
import time
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "NONAME"
MAGIC = 100146

check = e2e.check

# The manager's active items: the list, then its buttons in form order.
LIST, MOVE, ADD, OPEN, SERVICES, CLOSE = 1, 3, 4, 8, 15, 18


def button(n):
    return "Panel;+;0;%d;0;" % n


def pick(row):
    return "Panel;+;0;%d;%d;" % (LIST, row)


def items(path):
    """(level, name) of each item of a catalogue file."""
    with open(path, "rb") as f:
        data = f.read()
    magic, count = struct.unpack_from("<ii", data, 0)
    check(magic == MAGIC, "%s is a catalogue file" % os.path.basename(path))
    out, at = [], 8
    for _ in range(count):
        length, level, _flags = struct.unpack_from("<iii", data, at)
        name = data[at + 12:data.index(b"\0", at + 12)].decode("latin-1")
        out.append((level, name))
        at += length
    check(at == len(data), "%s holds its %d items and nothing else" % (os.path.basename(path), count))
    return out


def answer_notices():
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    e2e.keys("BackSpace")
    time.sleep(0.3)


def base(name):
    return name.rsplit("\\", 1)[-1]


e2e.register_install(IMAGE)
d = e2e.fresh(WORK, "catalogue")
arc = os.path.join(d, "parts.arc")
exported = os.path.join(d, "parts.csv")
imported = os.path.join(d, "imported.arc")
w = lambda name: e2e.win_path(d, name)  # noqa: E731
prog = e2e.start(EXE, d)
try:
    check(e2e.wait_window(prog, TITLE) is not None, "the program starts")
    answer_notices()
    back = "BS;Panel"        # the values table left with a step back: no values
    e2e.play(d, "make.mcr", [
        "CmdN;+;118", "File;+;" + w("a.dwb"),
        "CmdN;+;118", "File;+;" + w("b.dwb"),
        "CmdN;+;150", "File;+;" + w("parts.arc"),
        # a drawing into the empty catalogue, then a step back out of the next add
        button(ADD), "Menu;+;1", "File;+;" + w("a.dwb"), back, "BS;Menu",
        # b behind a
        button(ADD), "Menu;+;1", "File;+;" + w("b.dwb"), back, pick(0), "Menu;+;1", "BS;Menu",
        # a heading at the very beginning
        button(ADD), "Menu;+;3", "Panel;+;0;1;0;Bearings", back, pick(1), "Menu;+;3", "BS;Menu",
        # b moved in as the heading's first child
        button(MOVE), pick(2), pick(0), "Menu;+;2",
        button(CLOSE), "Y-N;+;1", "File;+;" + w("parts.arc")])
    check(e2e.wait_for(lambda: os.path.exists(arc), 60), "closing saved parts.arc: %s" % e2e.error_log(d))
    if os.path.exists(arc):
        got = [(lvl, base(n)) for lvl, n in items(arc)]
        check(got == [(0, "*Bearings"), (1, "b"), (0, "a")], "the tree as built and moved: %r" % got)
    # Reopened without a question: an open pick ends the manager and the loop opens a.
    e2e.play(d, "open.mcr", ["CmdN;+;150", button(OPEN), "Menu;+;1", pick(2)])
    check(e2e.wait_for(lambda: e2e.window_geometry("Quorlin 6.2-0.3 a") is not None, 30),
          "the picked drawing a is open: %r" % e2e.titles())
    # "catfile" enters the current drawing, placed at the very beginning, and exports.
    e2e.play(d, "enter.mcr", [
        "CmdN;+;255", back, pick(0), "Menu;+;3",
        button(SERVICES), "Menu;+;7", "File;+;" + w("parts.csv"), "Wt;+",
        button(CLOSE), "Y-N;+;1", "File;+;" + w("parts.arc")])
    check(e2e.wait_for(lambda: os.path.exists(exported), 60), "the export wrote parts.csv: %s" % e2e.error_log(d))
    e2e.wait_for(lambda: os.path.exists(arc) and len(items(arc)) == 4, 30)
    if os.path.exists(arc):
        got = [(lvl, base(n)) for lvl, n in items(arc)]
        # The heading reopened keeps the case it was typed in.
        check(got == [(0, "a"), (0, "*Bearings"), (1, "b"), (0, "a")], "catfile entered a first: %r" % got)
    if os.path.exists(exported):
        with open(exported, newline="", encoding="latin-1") as f:
            rows = list(csv.reader(f, delimiter=";"))
        # A header, then the columns <i>, Name, Quantity, Drawing, Material,
        # Standard, Mass, Area, <o> in the order of the attribute
        # definitions, each followed by the separator: one empty field closes
        # every row.  A drawing's Drawing field is its name.
        header = ["#<i>", "Name", "Quantity", "Drawing", "Material", "Standard", "Mass", "Area", "<o>", ""]
        check(rows[:1] == [header], "the export's header: %r" % rows[:1])
        got = [(r[0], r[1:3], base(r[3]), r[4:8], r[8:]) for r in rows[1:-2] if len(r) == 10]
        want = [(lvl, ["", ""], n, [""] * 4, [o, ""])
                for lvl, n, o in (("0", "a", "1"), ("0", "", "0"), ("1", "b", "1"), ("0", "a", "1"))]
        check(got == want and rows[-2:] == [[], []], "csv reads the export: %r" % rows)
        e2e.play(d, "import.mcr", [
            "CmdN;+;150", button(SERVICES), "Menu;+;8", "File;+;" + w("parts.csv"),
            button(CLOSE), "Y-N;+;1", "File;+;" + w("imported.arc")])
        check(e2e.wait_for(lambda: os.path.exists(imported), 60), "the import saved as imported.arc: %s" % e2e.error_log(d))
        if os.path.exists(imported):
            got = [(lvl, base(n)) for lvl, n in items(imported)]
            check(got == [(0, "a"), (0, "*"), (1, "b"), (0, "a")], "the import gives the tree back: %r" % got)
    check(prog.poll() is None, "the program runs on")
finally:
    e2e.stop(prog)
sys.exit(e2e.report("catalogue manager: make, move, save, reopen, open, enter, export and import passed"))
