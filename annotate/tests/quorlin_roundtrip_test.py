#!/usr/bin/env python3
"""Entities of every kind of the 2D view drawn in quorlin.exe by a user on
the test's own display, saved and opened again: a line, a circle, a text,
a horizontal and a radius dimension, a hatch, a smooth curve, an ellipse
and a point, with construction lines ("conhvpt", "conhvpt1"), in a view
zoomed with "zoomwin".  The drawing saved as a binary and as a text
drawing, the text drawing opened and saved as a binary one, the binary
one opened and saved as text: the files, read back by the independent
decoder of the drawing files, hold the same entities
in the same order (to the six digits of the text form), the same header,
drawing values and construction lines and the zoomed view.

    quorlin_roundtrip_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# Header word 11 is 1 after every read and 0 in a text drawing.
READ_FLAG = 11


def dump(path):
    try:
        return list(dwg_decode.decode(path))
    except Exception as err:  # noqa: BLE001
        return ["unreadable %s" % err]


def rows(lines, read_flag):
    """The lines that a reopened drawing must repeat: the view's state
    block (written from the window of the moment) cut off, header word
    read_flag and the 3D section left out."""
    out = []
    for line in lines:
        words = line.split()
        if words[0] == "header":
            words[1 + read_flag] = "-"
        elif words[0] == "view":
            words = words[:1 + 44]
        elif words[0] in ("3d", "end"):
            continue
        out.append(words)
    return out


def same_number(x, y):
    try:
        a, b = float(x), float(y)
    except ValueError:
        return x == y
    return abs(a - b) <= 1e-5 * max(1.0, abs(a), abs(b))


def alike(x, y):
    """Whether two dumps agree, reals to the six digits of the text form;
    the first difference is printed."""
    if len(x) != len(y):
        print("%d lines against %d" % (len(x), len(y)))
        return False
    for lx, ly in zip(x, y):
        if len(lx) != len(ly) or not all(same_number(a, b) for a, b in zip(lx, ly)):
            print("< %s\n> %s" % (" ".join(lx)[:300], " ".join(ly)[:300]))
            return False
    return True


def save(d, name, cmd=118):
    path = os.path.join(d, name)
    if os.path.exists(path):
        os.remove(path)
    e2e.play(d, "s_%s.mcr" % name.replace(".", "_"), ["CmdN;+;%d" % cmd, "File;+;" + e2e.win_path(d, name)])
    check(e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30), "saved " + name)
    time.sleep(1.0)


def opened(d, name):
    e2e.play(d, "o_%s.mcr" % name.replace(".", "_"), ["CmdN;+;119", "File;+;" + e2e.win_path(d, name)])
    time.sleep(4.0)
    e2e.Shot(os.path.join(WORK, "rt_open_%s.png" % name.replace(".", "_")))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("rt") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        _, view = e2e.first_line_view("rt")
        e2e.command("circle3p")
        e2e.typed_point(240, 270, wait=0.4)
        e2e.typed_point(270, 240, wait=0.4)
        e2e.typed_point(240, 210, wait=0.4)
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        e2e.command("text")
        e2e.type_text("Hello")
        e2e.keys("Return", "Return")
        time.sleep(0.5)
        e2e.typed_point(120, 150)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        e2e.typed_dimension("dimhor", (100, 100), (320, 100), (200, 60))
        e2e.command("dimrad")
        e2e.click(view, 240, 270)
        e2e.typed_point(300, 300, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        e2e.typed_line([(330, 150), (420, 150), (420, 250), (330, 250), (330, 150)])
        e2e.command("hatchpick")
        time.sleep(0.5)
        e2e.type_text("45,10")
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.click(view, 375, 150, wait=0.6)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.typed_curve([(100, 300), (150, 350), (200, 300), (250, 350)])
        e2e.command("ellipse")
        for x, y in ((300, 40), (310, 40), (340, 40), (300, 60), (340, 40), (340, 40)):
            e2e.typed_point(x, y, wait=0.4)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.command("point")
        e2e.typed_point(50, 250, wait=0.4)
        e2e.keys("Escape")
        time.sleep(0.5)
        for name, points in (("conhvpt", ((0, 150), (0, 250))), ("conhvpt1", ((150, 0),))):
            e2e.command(name)
            for px, py in points:
                e2e.typed_point(px, py, wait=0.4)
            e2e.keys("Escape")
            time.sleep(0.5)
        _, _, x, y = run.geometry
        e2e.command("zoomwin")
        e2e.click_at(x + 200, y + 200)
        e2e.click_at(x + 700, y + 600)
        time.sleep(1.0)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "rt_drawn.png"))
        save(d, "a.dwb")
        save(d, "a.dwa")
        opened(d, "a.dwa")
        save(d, "b.dwb")
        opened(d, "a.dwb")
        save(d, "c.dwa")
        e2e.ran_cleanly(run)
    a, b = dump(os.path.join(d, "a.dwb")), dump(os.path.join(d, "b.dwb"))
    ta, tc = dump(os.path.join(d, "a.dwa")), dump(os.path.join(d, "c.dwa"))
    kinds = [int(line.split()[1]) & 0x7F for line in a if line.startswith("entity ")]
    for kind, n, what in ((2, 3, "lines (the line, the rectangle, the ellipse)"), (3, 1, "a circle"),
                          (7, 1, "a text"), (8, 2, "two dimensions"), (6, 1, "a hatch"),
                          (11, 1, "the curve's block"), (1, 1, "a point")):
        check(kinds.count(kind) >= n, "the binary drawing holds %s: kinds %r" % (what, kinds))
    cons = [line.split()[2:] for line in a if line.startswith("cons ")]
    check(len(cons) == 4 and sorted(float(v) for v in cons[0]) == [150.0] and
          sorted(float(v) for v in cons[1]) == [150.0, 250.0],
          "the construction lines x 150 and y 150, 250 are saved: %r" % cons)
    view = [float(v) for v in next(line for line in a if line.startswith("view")).split()[1:5]]
    check(view[0] > 1 and view[2] < 429, "the zoomed view is saved: %r" % view)
    check(alike(rows(a, READ_FLAG), rows(b, READ_FLAG)),
          "the text drawing opened and saved as a binary one equals the binary drawing")
    check(alike(rows(a, READ_FLAG), rows(ta, READ_FLAG)), "the text drawing holds what the binary one holds")
    check(alike(rows(ta, READ_FLAG), rows(tc, READ_FLAG)), "the binary drawing opened and saved as text equals the text drawing")
    return e2e.report("every kind of entity is kept by both forms of the drawing file")


if __name__ == "__main__":
    sys.exit(main())
