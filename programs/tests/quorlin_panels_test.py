#!/usr/bin/env python3
"""Graphic panels in quorlin.exe with two open drawings, as a user meets
them: the run's own path settings name a panel directory of the test's, and
in it two panels over one picture, a strip of 4 x 4 cells much wider than
the dialog's picture box (so the picture fills the box across only and
every click must be scaled by how much more the box shows up and down).
Panel "main" links its top right cell to panel "second"; "second" holds
the block "mark" in its bottom left cell.  Cells beside those hold a block
of another shape, which a wrongly scaled click would insert.

With a.dwb open and b.dwb opened beside it, "@main" typed shows the panel;
a click on an empty cell leaves it open, the link cell shows "second" in
the same dialog, and the block cell inserts "mark" at a typed point.  A
played macro then runs "@second" with the block's record and its point.
Both drawings are exported as DXF and read back with ezdxf: b holds its
own line and the two marks, a only its own line.  Screenshots kept.

    quorlin_panels_test.py
"""
import os
import struct
import sys
import time

import ezdxf

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "commands", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import gen_pictures  # noqa: E402
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing  # noqa: E402

WORK = e2e.WORK
check = e2e.check
SWITCH = "shift+F9"
PANEL = "Graphic panel"   # the dialog's title
COLS = ROWS = 4
# The block files: "mark" a cross, "wrong" one long line.
MARK = [(0, 0, 10, 10), (10, 0, 0, 10)]
WRONG = [(0, 0, 40, 0)]


shot = e2e.shots("panels")


def block_file(path, lines):
    """A binary block file: the entity chunks of the lines and the end chunk."""
    out = struct.pack("<i", 100146)
    for x0, y0, x1, y1 in lines:
        out += struct.pack("<9h", 2, 1, 1, 0, 0, 2, 0, 4, 0) + struct.pack("<2h", 2, 0)
        out += struct.pack("<4d", x0, y0, x1, y1)
    out += struct.pack("<9h", 0, 0, 0, 0, 0, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(out)


def strip_picture(path):
    """The panels' picture: a grid of 4 x 4 cells 100 wide and 10 high."""
    p = gen_pictures.Picture("strip", 0, 0, path)
    w, h = 100 * COLS, 10 * ROWS
    for i in range(COLS + 1):
        p.polyline([100.0 * i, 0.0, 100.0 * i, float(h)])
    for j in range(ROWS + 1):
        p.polyline([0.0, 10.0 * j, float(w), 10.0 * j])
    with open(path, "wb") as f:
        f.write(gen_pictures.dwb_bytes(p))


def panel_paths(d, panels):
    """The installed path settings with both panel directories and their
    block directories set to panels (the first start copies the file from
    the run's directory)."""
    with open(os.path.join(e2e.IMAGE, "lib", "paths.con"), "rb") as f:
        rows = f.read().decode("latin-1").splitlines()
    entry, out = 0, []
    for r in rows:
        if r.strip() and not r.startswith("#"):
            entry += 1
            if 20 <= entry <= 23:
                r = panels
        out.append(r)
    e2e.write_crlf(os.path.join(d, "paths.con"), out)


def prepare():
    d = e2e.fresh(WORK, "panels")
    panels = os.path.join(d, "panels")
    os.makedirs(panels)
    strip_picture(os.path.join(panels, "strip.dwb"))
    block_file(os.path.join(panels, "mark.bkb"), MARK)
    block_file(os.path.join(panels, "wrong.bkb"), WRONG)
    # Cells (column; row from the top); the wrong blocks stand where an
    # unscaled click on the wanted cell lands.
    e2e.write_crlf(os.path.join(panels, "main.glm"), [
        "# the first panel", "strip.dwb;4;4", "4;1;L;second", "4;2;B;wrong.bkb", "4;3;B;wrong.bkb"])
    e2e.write_crlf(os.path.join(panels, "second.glm"), [
        "strip.dwb;4;4", "1;4;B;mark.bkb", "1;3;B;wrong.bkb", "1;2;B;wrong.bkb"])
    panel_paths(d, e2e.win_path(d, "panels") + "\\")
    drawing(os.path.join(d, "a.dwb"), [(0, 0, 100, 0)])
    drawing(os.path.join(d, "b.dwb"), [(0, 0, 0, 100)])
    # Shift+F9 switches drawings (no shipped key has it).
    e2e.user_function_key(d, "s9", "drawings")
    return d


def current(name):
    return any(('%s.dwb' % name) in t.lower() or (' %s"' % name) in t.lower() for t in e2e.titles())


def longest(pixels):
    """(first, last) index of the longest run of one value in the list."""
    best, start = (0, -1), 0
    for i in range(1, len(pixels) + 1):
        if i == len(pixels) or pixels[i] != pixels[start]:
            if i - 1 - start > best[1] - best[0]:
                best = (start, i - 1)
            start = i
    return best


def grid_box(s, dialog):
    """The screen box (x0, y0, x1, y1) of the strip's lines in the panel
    dialog.  The picture's background is the longest run of one colour
    across the dialog's rows (a few looked at) and then down its first
    column; inside it, every other colour is the lines', and the box is
    where they stand."""
    w, h, x, y = dialog
    fractions = [k / 10 for k in range(2, 9)]
    px0, px1 = max((longest([s.px(xx, y + int(f * h)) for xx in range(x, x + w)]) for f in fractions),
                   key=lambda r: r[1] - r[0])
    px0, px1 = x + px0, x + px1
    py0, py1 = longest([s.px(px0, yy) for yy in range(y, y + h)])
    py0, py1 = y + py0, y + py1
    back = s.px(px0, py0)
    inside = [(xx, yy) for yy in range(py0 + 1, py1) for xx in range(px0 + 1, px1) if s.px(xx, yy) != back]
    if not inside:
        return None
    xs = [p[0] for p in inside]
    ys = [p[1] for p in inside]
    return min(xs), min(ys), max(xs), max(ys)


def cell_centre(box, column, row):
    """The screen point in the middle of a cell (row counted from the top)."""
    x0, y0, x1, y1 = box
    return (round(x0 + (column - 0.5) * (x1 - x0) / COLS), round(y0 + (row - 0.5) * (y1 - y0) / ROWS))


def exported(d, name):
    """The current drawing exported as name.dxf by a played macro: its lines
    as sorted rounded (x0, y0, x1, y1), or None."""
    path = os.path.join(d, name + ".dxf")
    e2e.play(d, name + ".mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dxf")])
    if not e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60):
        check(False, "%s: the drawing is exported: %s" % (name, e2e.error_log(d)))
        return None
    time.sleep(1.5)
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace().query("LINE"):
        a, b = sorted([tuple(round(v, 4) for v in e.dxf.start)[:2], tuple(round(v, 4) for v in e.dxf.end)[:2]])
        out.append(a + b)
    return sorted(out)


def placed(lines, x, y):
    return sorted(tuple(v for v in (min((a, b), (c, d)) + max((a, b), (c, d))))
                  for a, b, c, d in [(x0 + x, y0 + y, x1 + x, y1 + y) for x0, y0, x1, y1 in lines])


def panels():
    d = prepare()
    with e2e.running("panels", prepared=True, args=("a.dwb",)) as run:
        if not run:
            return
        check(e2e.wait_for(lambda: current("a"), 60), "a.dwb opens: %r" % e2e.titles())
        e2e.play(d, "open.mcr", ["CmdN;+;217", "File;+;" + e2e.win_path(d, "b.dwb")])
        check(e2e.wait_for(lambda: current("b"), 60),
              "217: b.dwb opens beside a.dwb: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.0)

        e2e.command("@main", wait=0.5)
        check(e2e.wait_windows(PANEL, 1), "@main: the panel dialog opens: %s" % e2e.error_log(d))
        time.sleep(1.0)
        dialog = e2e.smallest_window(PANEL)
        s = shot("main")
        box = grid_box(s, dialog) if dialog else None
        check(box is not None and box[2] - box[0] > 4 * (box[3] - box[1]),
              "the strip shows across the picture box: %r in %r" % (box, dialog))
        if not box:
            return
        e2e.click_at(*cell_centre(box, 2, 2), wait=1.0)
        check(e2e.windows_titled(PANEL) == 1, "a click on an empty cell leaves the panel open")
        e2e.click_at(*cell_centre(box, 4, 1), wait=1.5)
        check(e2e.windows_titled(PANEL) == 1, "the link cell keeps the dialog, now with panel second")
        s, again = shot("second"), e2e.smallest_window(PANEL)
        check(again is not None and grid_box(s, again) == box, "panel second shows its picture in the same place")
        e2e.click_at(*cell_centre(box, 1, 4), wait=0.5)
        check(e2e.wait_windows(PANEL, 0), "the block cell closes the panel")
        time.sleep(1.0)
        e2e.typed_point(50, 50, wait=0.8)
        e2e.keys("Escape")
        time.sleep(1.0)
        shot("clicked")

        # The same by a played macro: the panel's record instead of a click.
        e2e.play(d, "panel.mcr", ["Cmd;+;@second", "Glib;+;B;mark.bkb;0", "CoordR;+;200;50"])
        time.sleep(3.0)
        e2e.keys("Escape")
        time.sleep(1.0)
        check(e2e.windows_titled(PANEL) == 0, "the played panel shows no dialog")
        shot("played")

        b_lines = exported(d, "b_out")
        want = sorted([(0, 0, 0, 100)] + placed(MARK, 50, 50) + placed(MARK, 200, 50))
        check(b_lines == want, "b holds its line and the two marks: %r, want %r" % (b_lines, want))
        e2e.keys(SWITCH)
        check(e2e.wait_for(lambda: current("a"), 30), "Shift+F9: back in a.dwb: %r" % e2e.titles())
        time.sleep(1.0)
        a_lines = exported(d, "a_out")
        check(a_lines == [(0, 0, 100, 0)], "a keeps only its own line: %r" % a_lines)
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(run.prog.poll() is None, "the program runs on")


def main():
    e2e.register_install(e2e.IMAGE)
    panels()
    return e2e.report("panels chosen by click and by macro insert into the current of two drawings")


if __name__ == "__main__":
    sys.exit(main())
