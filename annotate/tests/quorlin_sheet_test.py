#!/usr/bin/env python3
"""The drawing sheet in quorlin.exe, typed by a user on the test's own
display: the sheet border with its inner frame ("border") on the default
430 x 307 sheet, then two position labels ("poslabel": a point on the part,
the label point, Enter to take it and Enter to take the offered text; the
second label's text counts on).  The merging words "elmo" and "elmc", the
inquiries, the selection groups, the grid settings, the paper formats and
the format choice each start and end with Escape.  What the commands drew
is read from screenshots compared with the drawing before; the screenshot
of the border and the labels is kept as sheet_labels_kept.png.

    quorlin_sheet_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK

check = e2e.check


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, name + ".png"))


def label(p1, p2):
    """One position label: P1, P2, Enter takes P2, Enter the offered text."""
    e2e.typed_point(*p1, wait=0.4)
    e2e.typed_point(*p2, wait=0.4)
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.6)


def sheet():
    with e2e.running("sheet") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("sheet")
        before = shot("sheet_before")

        # The border: the paper edge and the frame 5 inside it.
        e2e.command("border", wait=1.0)
        bordered = shot("sheet_border")
        for (x, y), what in (((0, 150), "the left edge"), ((430, 150), "the right edge"),
                             ((215, 0), "the bottom edge"), ((215, 307), "the top edge"),
                             ((5, 150), "the inner frame's left side"), ((215, 302), "the inner frame's top")):
            check(e2e.changed_near(before, bordered, *view.at(x, y)), "border: %s drawn" % what)
        check(not e2e.changed_near(before, bordered, *view.at(215, 150), 1), "border: nothing inside")

        # Two labels with the default look: a dot at P1, a leader, a shelf
        # of 20 and the text on it.
        e2e.command("poslabel", wait=1.0)
        label((150, 150), (200, 180))
        label((150, 60), (200, 90))
        e2e.keys("Escape")
        time.sleep(0.6)
        labelled = shot("sheet_labels")
        for y0, which in ((180, "first"), (90, "second")):
            check(e2e.changed_near(bordered, labelled, *view.at(193, y0)), "label: the %s shelf's left part" % which)
            check(e2e.changed_near(bordered, labelled, *view.at(207, y0)), "label: the %s shelf's right part" % which)
            check(e2e.changed_near(bordered, labelled, *view.at(200, y0 + 4), 3), "label: the %s text" % which)
            check(e2e.changed_near(bordered, labelled, *view.at(170, y0 - 15)), "label: the %s leader" % which)
        check(not e2e.changed_near(bordered, labelled, *view.at(100, 250), 1), "label: nothing elsewhere")
        shutil.copy(labelled.path, os.path.join(WORK, "sheet_labels_kept.png"))

        # The hidden merging words on what is drawn, then the other
        # commands, each left with Escape.
        e2e.command("elmo", wait=0.8)
        e2e.command("elmc", wait=0.8)
        merged = shot("sheet_merged")
        check(not e2e.changed_near(labelled, merged, *view.at(215, 150), 1), "merging: nothing new inside")
        e2e.each_command_runs(run, ("coords", "dist", "angle", "list", "levels", "seladd", "selremove",
                                    "selclear", "selshow", "grid", "format", "formats"))


if __name__ == "__main__":
    sys.exit(e2e.run_test(sheet, "all sheet checks passed"))
