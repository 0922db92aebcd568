#!/usr/bin/env python3
"""Booleans of solids that touch, in quorlin.exe on the test's own display:
a box, then "blockon" placed on its face picked with a space over an edge
(the block's face lies in the box's face), then "slot" placed the same way
(a cut flush with that face).  After each placement, undo and redo are
played from macros; after every step the drawing is saved by a played
macro and read back (solidops_dwbsolids), its meshes checked by
manifold-3d: one closed solid whose volume moves by the block, is the box's
again after undo and the block's again after redo; the slot likewise.
Screenshots are kept in the test directory, the last in a wire-frame
view from below.

    quorlin_touching_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_place_on_test as place  # noqa: E402

check = e2e.check

BLOCK = ["5", "8", "8"]
SLOT = ["4", "2", "15", "5"]
UNDO, REDO = "235", "234"


shot = e2e.shots("touching")
shot_until = e2e.shots_until("touching")


def played(d, name, number):
    """The command of that number played from a macro of its own."""
    e2e.play(d, name + ".mcr", ["CmdN;+;" + number])
    time.sleep(1.5)


def touching():
    with e2e.running("touching") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        area, _, before, edge = e2e.box_to_pick(run, place.BOX, shot, shot_until)
        if not edge:
            return
        volume = place.one_closed_solid("box", place.solids_saved(d, "box"), 1)
        check(volume is not None and abs(volume - 24000) < 1e-3, "box: 30 x 40 x 20 holds 24000: %r" % volume)

        parts = 1
        for name, values in (("blockon", BLOCK), ("slot", SLOT)):
            _, placed = e2e.placed_on_face(name, values, edge, before, area, shot_until)
            parts += 1
            made = place.one_closed_solid(name, place.solids_saved(d, name), parts)
            if name == "blockon":
                check(made is not None and volume is not None and abs(abs(made - volume) - 320) < 1e-3,
                      "blockon: the block of 5 x 8 x 8 on the face: %r after %r" % (made, volume))
            else:
                check(made is not None and volume is not None and made < volume - 1,
                      "slot: the box is cut flush with its face: %r after %r" % (made, volume))
            played(d, name + "_undo", UNDO)
            undone_shot = shot_until("%s_undone" % name, lambda s: e2e.differs(placed, s, area) > 0, seconds=5)
            undone = place.one_closed_solid(name + " undone", place.solids_saved(d, name + "_undone"), parts - 1)
            check(undone is not None and volume is not None and abs(undone - volume) < 1e-3,
                  "%s: undo gives the solid back as it was: %r, was %r" % (name, undone, volume))
            played(d, name + "_redo", REDO)
            before = shot_until("%s_redone" % name, lambda s: e2e.differs(undone_shot, s, area) > 0, seconds=5)
            redone = place.one_closed_solid(name + " redone", place.solids_saved(d, name + "_redone"), parts)
            check(redone is not None and made is not None and abs(redone - made) < 1e-3,
                  "%s: redo makes it again: %r, was %r" % (name, redone, made))
            volume = redone if redone is not None else volume

        # The block and the slot as a person would look at them.
        e2e.command("bottom", wait=1.0)
        e2e.command("shademode", wait=1.0)
        shot("iso_wire")

        log = e2e.error_log(d)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the Booleans")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(touching, "all touching-Boolean checks passed"))
