#!/usr/bin/env python3
"""DXF files opened in quorlin.exe as a user opens them.  In the Open
dialog with the file type "*.dxf" chosen, the bare name "house" typed opens
house.dxf (converted), not the drawing house.dwb beside it.  A DXF file of
ezdxf holding a hatch of 300 pattern lines and a solid fill opens with
every line: the drawing saved and read back by the independent decoder
holds as many lines of the pattern hatch as ezdxf draws, each where ezdxf
draws it, and the solid fill's lines reach across its whole area.
Screenshots are kept as dxf_open_*.png.

    quorlin_dxf_open_test.py
"""
import os
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import drawing_files  # noqa: E402
from dxfin_test import doc, entities, line_ents  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

HOUSE_LINES = [(10, 10, 50, 30), (10, 30, 50, 10)]
HOUSE = doc(ents=line_ents(HOUSE_LINES))
# The pattern hatch: lines every 1 from y 0.5 across a strip of 40 by 300;
# the solid fill: a square of 50 beside it.
STRIP = [(0, 0), (40, 0), (40, 300), (0, 300)]
SQUARE = [(100, 0), (150, 0), (150, 50), (100, 50)]
HATCH_TYPE = 6


def shot(name):
    return e2e.named_shot("dxf_open", name)


def hatches_dxf(path):
    """The DXF file of the two hatches; the pattern lines ezdxf draws of the
    first, as (x0, y0, x1, y1) rounded to a thousandth."""
    import ezdxf
    from ezdxf import units
    from ezdxf.render import hatching
    d = ezdxf.new("R2000")
    d.units = units.MM
    msp = d.modelspace()
    pattern = msp.add_hatch(color=1)
    pattern.set_pattern_fill("USER", definition=[[0, (0, 0.5), (0, 1), []]])
    pattern.paths.add_polyline_path(STRIP, is_closed=True)
    solid = msp.add_hatch(color=3)
    solid.set_solid_fill()
    solid.paths.add_polyline_path(SQUARE, is_closed=True)
    d.saveas(path)
    lines = []
    for start, end in hatching.hatch_entity(pattern):
        a, b = sorted([(round(start.x, 3), round(start.y, 3)), (round(end.x, 3), round(end.y, 3))])
        lines.append(a + b)
    return sorted(lines)


def hatch_lines(path):
    """The segments of every hatch of a drawing file, each (x0, y0, x1, y1)
    with its ends in order, rounded to a thousandth."""
    out = []
    for t, _c, _lt, _lev, _ints, _text, reals in entities(path):
        if t != HATCH_TYPE:
            continue
        for k in range(0, len(reals) - 3, 4):
            a, b = sorted([(round(reals[k], 3), round(reals[k + 1], 3)), (round(reals[k + 2], 3), round(reals[k + 3], 3))])
            out.append(a + b)
    return out


def saved_as(d, name):
    """The drawing saved as name by a played macro; its path once written."""
    path = os.path.join(d, name)
    e2e.play(d, "save_%s.mcr" % name[:-4], ["CmdN;+;118", "File;+;" + e2e.win_path(d, name)])
    check(e2e.wait_for(lambda: os.path.exists(path), 30), "%s is saved: %s" % (name, e2e.error_log(d)))
    e2e.written(path, 5)
    return path


def bare_name(d):
    """Open with the type *.dxf and the bare name house: house.dxf's lines."""
    e2e.named_in_file_dialog("house", "open", ".dxf", os.path.join(WORK, "dxf_open_typed.png"))
    check(e2e.wait_for(lambda: e2e.current_drawing("house"), 30),
          "the main window names the drawing house: %r %s" % (e2e.titles(), e2e.error_log(d)))
    time.sleep(1.0)
    shot("house")
    seen = saved_as(d, "seen.dwb")
    if os.path.exists(seen):
        got = sorted(drawing_files.line_entities(seen))
        check(got == sorted(tuple(float(c) for c in l) for l in HOUSE_LINES),
              "the lines of house.dxf are shown, not house.dwb's: %r" % got)


def every_hatch_line(d, want):
    e2e.play(d, "open_hatches.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "hatches.dxf")])
    check(e2e.wait_for(lambda: e2e.current_drawing("hatches"), 60),
          "hatches.dxf opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
    time.sleep(1.0)
    shot("hatches")
    saved = saved_as(d, "hatches_seen.dwb")
    if not os.path.exists(saved):
        return
    got = hatch_lines(saved)
    pattern = sorted(l for l in got if l[2] <= 40.001)
    check(len(want) == 300, "ezdxf draws the 300 lines of the pattern: %d" % len(want))
    check(pattern == want, "the drawing holds every line of the pattern hatch where ezdxf draws it: %d of %d, %r"
          % (len(pattern), len(want), sorted(set(want) ^ set(pattern))[:5]))
    solid = [l for l in got if l[0] >= 99.999]
    check(len(solid) + len(pattern) == len(got), "no other hatch lines: %d" % len(got))
    # Lines at 45 degrees from corner to corner: both corners off the
    # diagonal are reached within two of their steps.
    along = sorted(round((l[1] - l[0] + 100) / 2 ** 0.5, 3) for l in solid)
    pitch = (along[-1] - along[0]) / (len(along) - 1) if len(along) > 1 else 0
    half = 50 / 2 ** 0.5
    check(len(solid) > 20 and along[0] < -half + 2 * pitch and along[-1] > half - 2 * pitch,
          "the solid fill's lines reach across its square: %d lines from %r to %r" % (len(solid), along[:1], along[-1:]))


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "dxf_open")
    with open(os.path.join(d, "house.dxf"), "wb") as f:
        f.write(HOUSE)
    drawing_files.drawing(os.path.join(d, "house.dwb"), [(0.0, 0.0, 100.0, 0.0)])
    want = hatches_dxf(os.path.join(d, "hatches.dxf"))
    with e2e.running("dxf_open", prepared=True) as run:
        if not run:
            return e2e.report("")
        bare_name(d)
        every_hatch_line(d, want)
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)
    return e2e.report("a bare name opens the DXF of the type chosen, and a DXF's hatches keep every line")


if __name__ == "__main__":
    sys.exit(main())
