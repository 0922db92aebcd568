#!/usr/bin/env python3
"""Opening and inserting other programs' files in quorlin.exe, by typed
commands and played macros, with the installed dxfin.exe and igesin.exe.

A folder holds house.dxf beside house.dwb (another drawing) and a file of
the user's named "err"; File > Open of house.dxf converts it without
touching either, tells in a box of its own what the converter left out (two
3DSOLID, one IMAGE) and shows the drawing whole: the view saved with it
frames its lines, far from where a new drawing looks.  Saving it under its
own name asks first, and Enter (the default, no) keeps house.dwb.  The same
for part.igs beside part.dwb, read-only.  A file the converter refuses is
told with the converter's reason.  Insert of a DXF file as a block places
one block of the file's name holding its lines, and writes no block file
beside it.  The saved drawings are read back by the independent decoder.

    quorlin_foreign_open_test.py
"""
import os
import stat
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402
import drawing_files  # noqa: E402
from dxfin_test import doc, dxf, entities, iges_file, line_ents  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# Far from the origin, where a new drawing's view does not reach.
HOUSE_LINES = [(5000, 5000, 5040, 5020), (5000, 5020, 5040, 5000)]
HOUSE = doc(ents=line_ents(HOUSE_LINES)
            + [[(0, "3DSOLID"), (8, "0")], [(0, "3DSOLID"), (8, "0")], [(0, "IMAGE"), (8, "0")]])
PIN = doc(ents=line_ents([(0, 0, 10, 0), (0, 0, 0, 5)]))
# A line and a surface, which igesin does not read.
PART = iges_file([(110, [0, 0, 0, 30, 0, 0], 0, {}), (128, [1, 1, 1, 1, 0, 0, 1, 0, 0], 0, {})], 2)
REPORT_TITLE = e2e.message(7634)
USERS_ERR = b"the user's own notes\r\n"


def content(path):
    with open(path, "rb") as f:
        return f.read()


shot = e2e.shots("foreign_open")


def report_shown(what):
    """The box of what the converter left out comes; Enter closes it."""
    came = e2e.wait_shown(REPORT_TITLE, 30)
    check(came, "%s: a box tells what was not converted: %r" % (what, e2e.window_titles()))
    if came:
        time.sleep(0.5)
        shot("report_" + what)
        e2e.keys("Return")
        check(e2e.gone(REPORT_TITLE), "%s: Enter closes the box" % what)
    return came


def opened(name):
    """name typed into the Open dialog; whether the main window names it."""
    e2e.open_drawing(name)
    return e2e.wait_for(lambda: e2e.current_drawing(os.path.splitext(name)[0]), 30)


def view_of(path):
    """The requested view rectangle a drawing file was saved with."""
    for line in dwg_decode.decode(path):
        if line.startswith("view "):
            v = [float(x) for x in line.split()[1:5]]
            return min(v[0], v[2]), min(v[1], v[3]), max(v[0], v[2]), max(v[1], v[3])
    return None


def saved_as(d, name):
    """The drawing saved as name by a played macro; its path once written."""
    path = os.path.join(d, name)
    e2e.play(d, "save_%s.mcr" % name[:-4], ["CmdN;+;118", "File;+;" + e2e.win_path(d, name)])
    check(e2e.wait_for(lambda: os.path.exists(path), 30), "%s is saved: %s" % (name, e2e.error_log(d)))
    time.sleep(1)
    return path


def asked_before_replacing(d, name, kept):
    """"save" typed: the question about the drawing of that name comes, and
    Enter keeps the file; Esc leaves the dialog that offers another name."""
    e2e.command("save", wait=0.3)
    asked = e2e.wait_shown(e2e.message(3542), 20)
    check(asked, "save of %s asks before it replaces %s.dwb: %r" % (name, name, e2e.window_titles()))
    if asked:
        time.sleep(0.5)
        shot("asked_" + name)
        e2e.keys("Return")
        check(e2e.gone(e2e.message(3542)), "Enter answers the question")
        check(e2e.wait_shown("Files", 20), "no: another name is offered")
        time.sleep(0.5)
        e2e.keys("Escape")
        check(e2e.gone("Files"), "Esc leaves the dialog")
    time.sleep(1)
    check(content(os.path.join(d, name + ".dwb")) == kept, "Enter (no) keeps %s.dwb as it was" % name)


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "foreign_open")
    drawing_files.drawing(os.path.join(d, "house.dwb"), [(0.0, 0.0, 100.0, 0.0)])
    drawing_files.drawing(os.path.join(d, "part.dwb"), [(0.0, 0.0, 0.0, 100.0)])
    files = {"house.dxf": HOUSE, "pin.dxf": PIN, "part.igs": PART, "err": USERS_ERR,
             "refused.dxf": dxf([(0, "LINE"), (8, "0")])}
    for name, data in files.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
    house, part = content(os.path.join(d, "house.dwb")), content(os.path.join(d, "part.dwb"))
    os.chmod(os.path.join(d, "part.dwb"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    before = set(os.listdir(d))
    with e2e.running("foreign_open", prepared=True) as run:
        if not run:
            return e2e.report("")
        check(opened("house.dxf"), "Open of house.dxf shows the drawing house: %r %s"
              % (e2e.titles(), e2e.error_log(d)))
        report_shown("house")
        log = e2e.error_log(d)
        check("2 of the kind 3DSOLID" in log and "1 of the kind IMAGE" in log,
              "the left-out kinds are counted in the user's words: %r" % log)
        check(content(os.path.join(d, "house.dwb")) == house, "house.dwb beside it is untouched")
        check(content(os.path.join(d, "err")) == USERS_ERR, "the user's file err is untouched")
        shot("house")
        seen = saved_as(d, "seen.dwb")
        if os.path.exists(seen):
            v = view_of(seen)
            check(v is not None and v[0] <= 5000 and v[1] <= 5000 and v[2] >= 5040 and v[3] >= 5020
                  and v[2] - v[0] < 200 and v[3] - v[1] < 200,
                  "the opened drawing is shown whole, its lines filling the view: %r" % (v,))
            check(sorted(drawing_files.line_entities(seen)) == sorted(tuple(float(c) for c in l) for l in HOUSE_LINES),
                  "the lines came in: %r" % drawing_files.line_entities(seen))
        # Under its own name again: the save asks before it replaces house.dwb.
        check(opened("house.dxf"), "house.dxf opens again")
        report_shown("house_again")
        asked_before_replacing(d, "house", house)

        check(opened("part.igs"), "Open of part.igs shows the drawing part: %r %s" % (e2e.titles(), e2e.error_log(d)))
        report_shown("part")
        check(content(os.path.join(d, "part.dwb")) == part, "the read-only part.dwb beside it is untouched")

        e2e.open_drawing("refused.dxf")
        told = e2e.wait_shown(e2e.message(2852), 30)
        check(told, "the refused file is told: %r" % e2e.window_titles())
        shot("refused")
        log = e2e.error_log(d)
        check("does not begin with a SECTION" in log, "the converter's reason is told: %r" % log)
        for _ in range(3):          # the box, then the Open dialog offered again
            e2e.keys("Escape")
            time.sleep(0.5)
        check(e2e.wait_for(lambda: e2e.current_drawing("part"), 10), "the drawing part stays shown")

        # Insert of a DXF file as a block: one block named after the file.
        e2e.play(d, "insert.mcr", ["CmdN;+;130", "File;+;" + e2e.win_path(d, "pin.dxf"), "CoordR;+;200;100",
                                   "ESC;CoordP"])
        time.sleep(2)
        inserted = saved_as(d, "inserted.dwb")
        shot("inserted")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)
    if os.path.exists(inserted):
        got = entities(inserted)
        heads = [g for g in got if g[0] == 11]
        check(len(heads) == 1 and heads[0][5] == b"pin\0" and heads[0][4][1] == 2,
              "one block pin of two members: %r" % got)
        # The drawing part's own line stays a line of its own.
        members = sorted(tuple(g[6]) for g in got if g[0] == 2 | 0x4800)
        check(members == [(200.0, 100.0, 200.0, 105.0), (200.0, 100.0, 210.0, 100.0)],
              "the DXF file's lines, placed at (200, 100), are the block's members: %r" % got)
        check([g for g in got if g[0] == 2] == [(2, 1, 1, "0", [2, 0], b"", [0.0, 0.0, 30.0, 0.0])],
              "the drawing's own line is no member: %r" % got)
    os.chmod(os.path.join(d, "part.dwb"), stat.S_IRUSR | stat.S_IWUSR)
    left = sorted(set(os.listdir(d)) - before - {"seen.dwb", "inserted.dwb", "errors", "cfg", "backup"})
    check(not [n for n in left if not n.endswith(".mcr") and not n.endswith(".con")],
          "nothing else is written beside the foreign files: %r" % left)
    return e2e.report("foreign files open and insert without touching the drawings beside them")


if __name__ == "__main__":
    sys.exit(main())
