#!/usr/bin/env python3
"""Dimension values of quorlin.exe as a user types them in a new drawing: a
100 mm line with a horizontal dimension and the slanted edge of a 10 x 10
chamfer with an aligned one.  Saved as ".dwa" (read back with the
project's decoder) and as DXF (read back with ezdxf), the values are "100"
and "14.1421", with a decimal point in the drawing, in the ".dwa", in the
DIMENSION's text and in the TEXT of its block.  The drawing is then
converted to inches (command "units", Enter takes the convert button): the
values are measured again, 3.93701 and 0.556777, in both files, and on the
screen, where the conversion leaves the picture in its place, the
horizontal value is drawn over twice as wide as "100" was.  Screenshots
kept.

    quorlin_dim_values_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check

LINE = ((20, 100), (120, 100))
CHAMFER = ((150, 100), (160, 110))
H_AT, A_AT = (70, 120), (148, 112)


shot = e2e.shots("dim_values")


def dwa_values(run, name):
    """The value lines of the dimensions of the drawing saved as name."""
    lines = e2e.saved_drawing(run, name).get("entity", [])
    values = []
    for line in lines:
        parts = line.split(" | ")
        if line.split()[1] == "8" and len(parts) > 2 and parts[2] != "-":
            values.append(bytes.fromhex(parts[2]).split(b"\0")[0].decode("latin-1"))
    return sorted(values)


def dxf_values(run, name):
    """The DIMENSION texts and the TEXTs of the "*D" blocks of the DXF."""
    doc = e2e.dxf_saved(run.dir, name)
    check(doc is not None, "%s is written, read and audits clean" % name)
    if doc is None:
        return [], []
    dims = sorted(d.dxf.get("text", "") for d in doc.modelspace() if d.dxftype() == "DIMENSION")
    texts = sorted(t.dxf.text for b in doc.blocks if b.name.upper().startswith("*D") for t in b
                   if t.dxftype() == "TEXT")
    return dims, texts


def files_hold(run, name, values):
    """The drawing saved as name.dwa and name.dxf: both hold the values."""
    want = sorted(values)
    got = dwa_values(run, name + ".dwa")
    check(got == want, "%s.dwa holds the values %r: %r" % (name, want, got))
    dims, texts = dxf_values(run, name + ".dxf")
    check(dims == want and texts == want, "%s.dxf: the dimensions and their blocks read %r: %r, %r"
          % (name, want, dims, texts))


def value_width(line, shot_, view):
    """The width in pixels of what stands on the screen above the dimension
    line of the horizontal dimension, between its extension lines."""
    (x0, y0), (x1, y1) = view.at(LINE[0][0] + 3, H_AT[1] + 0.5), view.at(LINE[1][0] - 3, H_AT[1] + 6)
    cols = [x for x in range(x0, x1) if any(line.px(x, y) != shot_.px(x, y) for y in range(y1, y0))]
    return cols[-1] - cols[0] + 1 if cols else 0


def values():
    with e2e.running("dim_values") as run:
        if not run:
            return
        empty = shot("empty")
        e2e.typed_line(LINE)
        line = shot("line")
        view = e2e.View(e2e.longest_run(empty, line), LINE[1][0] - LINE[0][0])
        view.x0 += (100 - LINE[0][0]) * view.s
        e2e.typed_line(CHAMFER)
        e2e.typed_dimension("dimhor", LINE[0], LINE[1], H_AT)
        e2e.typed_dimension("dimali", CHAMFER[0], CHAMFER[1], A_AT)
        mm = shot("mm")
        before = value_width(line, mm, view)
        files_hold(run, "mm", ["100", "14.1421"])

        e2e.command("units")
        check(e2e.wait_windows("Quorlin", 2), "units: the conversion dialog opens")
        time.sleep(0.6)
        shot("dialog")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "units: Return converts and closes the dialog")
        time.sleep(1.5)
        converted = shot("inch")
        # The conversion zooms to the sheet, which the new drawing showed:
        # the picture stands where it stood, and the value is drawn wider.
        after = value_width(line, converted, view)
        check(before and after and after > 1.8 * before,
              "on the screen the value 3.93701 is drawn, over twice as wide as 100: %r and %r pixels" % (before, after))
        files_hold(run, "inch", ["3.93701", "0.556777"])

        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(
        values, "dimension values written with a point and measured again after a unit conversion"))
