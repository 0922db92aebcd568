#!/usr/bin/env python3
"""Editing a smooth curve in quorlin.exe as a user types it, then undo and
redo.  A kind-1 curve through five points is drawn with "curve"; "curveedit"
takes it by a click on it, its kind message and the stored step count taken
with Enter, the middle point (100, 250) is chosen and moved to (100, 300),
and Enter twice ends the editing.  The drawing is saved by a played macro
after the edit, after "undo" and after "redo", and each file is read back by
the independent decoder: the edit leaves one curve with the moved point, one
undo brings back the curve as drawn, one redo the edited one.

    curve_edit_e2e_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
DRAWN = ((40, 250), (70, 280), (100, 250), (130, 280), (160, 250))
MOVED = ((40, 250), (70, 280), (100, 300), (130, 280), (160, 250))


def curves(got):
    """The defining points of every smooth curve of a decoded drawing: the
    block heads named "#S", their points after the base point."""
    out = []
    for line in got.get("entity", []):
        fields = [f.strip() for f in line.split("|")]
        if fields[2].startswith("2353"):
            reals = [float(v) for v in fields[3].split()]
            n = (len(reals) - 4) // 2
            out.append(tuple((round(reals[2 + 2 * k], 6), round(reals[3 + 2 * k], 6)) for k in range(n)))
    return out


def polylines(got):
    """How many sampled polylines (lines that are block members: type 2
    with the member bit 0x4000) the drawing holds."""
    return sum(1 for line in got.get("entity", []) if int(line.split()[1]) & 0x407F == 0x4002)


def session():
    with e2e.running("curve_edit") as run:
        if not run:
            return
        _, view = e2e.first_line_view("curve_edit")
        e2e.typed_curve(DRAWN)

        e2e.command("curveedit", wait=1.0)
        e2e.click(view, 40, 250, wait=0.8)
        e2e.keys("Return")                  # the kind of the picked curve
        time.sleep(0.5)
        e2e.keys("Return")                  # the stored step count
        time.sleep(0.5)
        e2e.typed_point(101, 251, wait=0.5)
        e2e.typed_point(100, 300, wait=0.5)
        e2e.keys("Return")                  # this point is placed
        time.sleep(0.5)
        e2e.keys("Return")                  # the editing ends
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.8)

        for name, undo, want in (("edited.dwa", None, MOVED), ("undone.dwa", "undo", DRAWN),
                                 ("redone.dwa", "redo", MOVED)):
            if undo:
                e2e.command(undo, wait=1.0)
            got = e2e.saved_drawing(run, name)
            found = curves(got)
            check(found == [want], "%s: one curve through %r: %r" % (name, want, found))
            check(polylines(got) == 1, "%s: one sampled polyline: %d" % (name, polylines(got)))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "a curve edit is one undo step"))
