#!/usr/bin/env python3
"""The dimension and text settings of quorlin.exe kept with the drawing, end
to end: a new millimetre drawing converted to inches ("units", Return
converts) dimensions a 4 inch line with the inch sizes (text height 3/25.4,
dimension step 7/25.4 in the saved values); saved as a text drawing, opened
again in a new run and dimensioned once more, the second dimension has
the same inch sizes.  The drawings are read back by the independent decoder.

    quorlin_inch_dims_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
INCH = 1 / 25.4


def dimension(y):
    """A horizontal dimension of the line at height y, placed above it."""
    e2e.command("dimhor")
    e2e.typed_point(0, y, wait=0.4)
    e2e.typed_point(4, y, wait=0.4)
    e2e.typed_point(2, y + 1, wait=0.4)
    e2e.keys("Return")
    time.sleep(0.4)
    e2e.keys("Escape")
    time.sleep(0.4)
    time.sleep(0.4)


def heights(saved):
    """The text heights (real 2) of the saved dimensions."""
    dims = [line.split("|")[3].split() for line in saved.get("entity", []) if line.startswith("entity 8 ")]
    return [float(r[2]) for r in dims if len(r) > 2]


def values(saved):
    return [float(v) for v in saved["values"][0].split()[1:]] if saved.get("values") else []


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("inch_dims", "NONAME") as run:
        if not run:
            return e2e.report("")
        e2e.command("units", wait=1.0)
        check(e2e.wait_windows("Quorlin", 2), "units: the conversion dialog opens")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "units: Return converts and closes the dialog")
        time.sleep(1.0)
        e2e.command("line")
        e2e.typed_point(0, 0, wait=0.4)
        e2e.typed_point(4, 0, wait=0.4)
        e2e.keys("Return", "Escape")
        time.sleep(0.4)
        dimension(0)
        first = e2e.saved_drawing(run, "inch.dwa")
        v = values(first)
        check(first.get("header") and first["header"][0].split()[5] == "0", "the drawing is in inches")
        check(len(v) > 24 and abs(v[24] - 3 * INCH) < 1e-4 and abs(v[22] - 7 * INCH) < 1e-4,
              "the saved dimension sizes are in inches: %r" % (v[22:27],))
        h = heights(first)
        check(len(h) == 1 and abs(h[0] - 3 * INCH) < 1e-4, "the dimension has the inch text height: %r" % h)

        saved_path = os.path.join(run.dir, "inch.dwa")
    # Opened again by a new run.
    d = e2e.fresh(e2e.WORK, "inch_dims_again")
    if os.path.exists(saved_path):
        shutil.copy(saved_path, os.path.join(d, "inch.dwa"))
    with e2e.running("inch_dims_again", "NONAME", prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.open_drawing("inch.dwa")
        dimension(2)
        again = e2e.saved_drawing(run, "again.dwa")
        h = heights(again)
        check(len(h) == 2 and all(abs(x - 3 * INCH) < 1e-4 for x in h),
              "reopened, the drawing dimensions with the inch sizes: %r" % h)
    return e2e.report("the dimension settings are kept in the drawing's units")


if __name__ == "__main__":
    sys.exit(main())
