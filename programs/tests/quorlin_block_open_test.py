#!/usr/bin/env python3
"""A block opened in place in quorlin.exe, as a user types it.  A line from
(100, 100) to (320, 100) is made the block B1; B1 and a line at y 200 are
made the block B2 with the shown attribute Material 777 placed at
(150, 250), so that B1 is nested in B2.  "blkedit":

- a click on B1's line opens the block around it, B2: its line and the
  nested block's line are drawn in the selection colour, and the status
  panel's mode letters show "E" in their third place (the row and the
  first place found by the constraint letter of "cursmode1");
- closing with X and a click on the attribute leaves the attribute out,
  and the "E" goes away.

The drawing saved by a played macro and read back by the independent
decoder holds B2 again with its line and the nested block, and the
attribute left out as a free entity of an open block's attribute kind (14).

    quorlin_block_open_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402
from quorlin_blocks_test import table_done  # noqa: E402

check = e2e.check


shot = e2e.shots("block_open")


def make_block(view, picks, texts, place=None):
    """"block" with the base point (100, 60), no reference points, the
    entities under the picks, and the attribute names and values typed;
    place: where the shown attribute goes."""
    e2e.command("block")
    e2e.typed_point(100, 60)
    e2e.keys("Return")
    time.sleep(0.3)
    for x, y in picks:
        e2e.click(view, x, y)
    e2e.keys("Return")
    time.sleep(0.3)
    table_done("block")
    for text in texts:
        e2e.type_text(text)
        e2e.keys("Return")
        time.sleep(0.5)
    if place:
        e2e.typed_point(*place)
        e2e.keys("Return")
        time.sleep(0.3)
    e2e.type_text(".")
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)


def letter_row(w):
    """The box of the status panel's first mode letter: the constraint
    letter that "cursmode1" shows and "cursmode0" takes away."""
    panel = (w - 165, 60, w - 5, 160)
    before = shot("letters_before")
    e2e.command("cursmode1", wait=0.8)
    box = e2e.changed_box(before, shot("letter_o"), panel, step=1)
    e2e.command("cursmode0", wait=0.8)
    check(box is not None, "cursmode1: a mode letter shows")
    return box


def letters_band(first, w):
    """The mode letters' row from the first letter's place to the panel's end."""
    return (first[0], first[1], w - 5, first[3] + 1)


def session():
    with e2e.running("block_open") as run:
        if not run:
            return
        empty, view = e2e.first_line_view("block_open")
        make_block(view, [(200, 100)], ("Name", "B1"))
        e2e.typed_line([(100, 200), (300, 200)])
        make_block(view, [(200, 100), (200, 200)], ("Name", "B2", "Material", "777"), (150, 250))
        first = letter_row(run.geometry[0])
        made = shot("made")

        # The click on the nested block's line opens the block around it.
        e2e.command("blkedit")
        e2e.click(view, 200, 100, wait=0.8)
        e2e.keys("space")
        time.sleep(0.5)
        opened = shot("opened")
        for y in (100, 200):
            box = (view.at(120, y)[0], view.at(120, y)[1] - 3, view.at(280, y)[0], view.at(280, y)[1] + 4)
            n = e2e.new_colour_pixels(made, opened, box)
            check(n > 100, "blkedit: the line at y %d is drawn in the selection colour (%d pixels)" % (y, n))
        if first:
            band = letters_band(first, run.geometry[0])
            e = e2e.changed_box(made, opened, band, step=1)
            width = first[2] - first[0] + 1
            check(e is not None and e[0] > first[0] + width, "blkedit: the third mode letter shows the open block: %r"
                  % (e,))

        e2e.command("blkedit")
        e2e.type_text("x")
        time.sleep(0.3)
        e2e.click(view, 153, 251, wait=0.5)
        shot("attribute_out")
        e2e.keys("Return")
        time.sleep(0.8)
        if first:
            closed = shot("closed")
            check(e2e.changed_box(made, closed, letters_band(first, run.geometry[0]), step=1) is None,
                  "blkedit: closing takes the mode letter away")
        e2e.keys("Escape")
        time.sleep(0.5)
        got = e2e.saved_drawing(run, "closed.dwa")
        entities = got.get("entity", [])
        kinds = [int(e.split()[1]) for e in entities]
        check(sum(1 for k in kinds if k == 11) == 1 and sum(1 for k in kinds if k & 0x7F == 11) == 2,
              "blkedit: B2 is closed again around the nested B1: %r" % kinds)
        free = [e for e in entities if int(e.split()[1]) == 14]
        check(len(free) == 1 and "373737" in free[0],
              "blkedit: the attribute left out stays an open block's attribute: %r" % free)
        check(not any(int(e.split()[2]) & 0x40 for e in entities),
              "blkedit: nothing keeps the open colour: %r" % [e.split()[:3] for e in entities])
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "a block opens in place and closes again"))
