#!/usr/bin/env python3
"""Primitives placed on a solid in quorlin.exe cut it, on the test's own
display: a box, then "hole", "slot" and "blockon", each on the box picked
with a space over one of its edges and placed with Enter.  After each one
the drawing is saved by a played macro and read back: every solid
generated and evaluated from the file (solidops_dwbsolids), the meshes
checked by manifold-3d: the box is one closed solid whose volume shrinks by
each cut, and the same cuts made again by manifold-3d from the parts alone
give the same volume.  Undo takes the last cut back, redo makes it again
(both saved and read back).  In a wire-frame view from below the block is
then picked alone ("s") and moved 5 along an axis by "solmove": only its
part moves and the box is cut where it went; "soldel" picks it alone ("n")
and deletes it: the box keeps the other two cuts.  "solmirror" with the
frame plane of the box picked (the first choices of both dialogs) and every
solid selected makes its mirror image: a second solid of the same volume,
mirrored across the box's own frame plane.  Screenshots are kept in the
test directory.

    quorlin_place_on_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""

BOX = ["30", "40", "20"]
ON_BOX = [("hole", ["6", "10", "3"]), ("slot", ["4", "2", "15", "5"]), ("blockon", ["5", "8", "8"])]


def shot(name, park=True):
    if park:
        e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "place_on_%s.png" % name))


shot_until = e2e.shots_until("place_on")


def solids_saved(d, name):
    """The drawing saved by a played macro under name and read back: one
    record a root solid (manifold-3d's answers), or None."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return None
    return e2e.manifold_answers(dump)


def part_boxes(d, name):
    """The boxes (min and max corners) of the parts of the drawing's
    combination, in chain order, from the dump of name."""
    lines = open(os.path.join(d, name + ".txt")).read().splitlines()
    boxes, at = [], 0
    while at < len(lines) and not lines[at].startswith("end"):
        what, _, _, nv, nt = lines[at].split()
        pts = [[float(x) for x in lines[at + 1 + i].split()] for i in range(int(nv))]
        at += 1 + int(nv) + int(nt)
        if what == "part":
            boxes.append(([min(p[k] for p in pts) for k in range(3)], [max(p[k] for p in pts) for k in range(3)]))
    return boxes


def drawn_pixel(before, after, area):
    """A pixel drawn in after where before shows the background."""
    return e2e.edge_pixel(before, after, area, on_background=True)


def first_choice(s):
    """Where the first radio button of the dialog in the top left corner
    of the screen shows: the text "Plane of the x and y axes" ends left of
    it on the first line of choices (about 85 pixels down)."""
    for y in range(75, 100):
        xs = [x for x in range(200, 420) if s.px(x, y) != s.px(420, y)]
        if xs:
            return (xs[-1] - 3, y + 3)
    return None


def pick_alone(command, mode_key, pixel):
    """The command's selection in the mode of the key, the solid under the
    pixel picked, Enter."""
    e2e.command(command, wait=0.8)
    e2e.type_text(mode_key)
    time.sleep(0.3)
    e2e.click_at(pixel[1], pixel[2], wait=0.6)
    e2e.keys("Return")
    time.sleep(0.8)


def one_closed_solid(name, solids, parts):
    """The single root of the drawing, closed, with its parts; its volume."""
    ok = solids is not None and len(solids) == 1
    check(ok, "%s: one solid in the drawing: %r" % (name, solids))
    if not ok:
        return None
    s = solids[0]
    check(s.get("status") == "NoError" and s.get("genus") is not None,
          "%s: the solid is closed for manifold-3d: %r" % (name, s))
    check(s["parts"] == parts, "%s: %d parts in the combination: %r" % (name, parts, s))
    if parts > 1:
        check(abs(s["volume"] - s["remade"]) < 1e-3 * s["remade"],
              "%s: the cuts made again from the parts give the same volume: %r" % (name, s))
    return s["volume"]


def place_on():
    with e2e.running("place_on") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        area, empty3d, before, edge = e2e.box_to_pick(run, BOX, shot, shot_until)
        if not edge:
            return
        volume = one_closed_solid("box", solids_saved(d, "box"), 1)
        check(volume is not None and abs(volume - 24000) < 1e-3, "box: 30 x 40 x 20 holds 24000: %r" % volume)

        parts = 1
        for name, values in ON_BOX:
            placing, placed = e2e.placed_on_face(name, values, edge, before, area, shot_until)
            check(e2e.differs(before, placing, area) > 10, "%s: the move tool shows the new solid" % name)
            before = placed
            parts += 1
            cut = one_closed_solid(name, solids_saved(d, name), parts)
            check(cut is not None and volume is not None and cut < volume - 1,
                  "%s: the box is cut: %r after %r" % (name, cut, volume))
            volume = cut if cut is not None else volume

        cut_all = volume
        e2e.command("undo", wait=1.0)
        shot("undone")
        undone = one_closed_solid("undo", solids_saved(d, "undone"), parts - 1)
        check(undone is not None and cut_all is not None and undone > cut_all + 1,
              "undo: the last cut is taken back: %r, was %r" % (undone, cut_all))
        e2e.command("redo", wait=1.0)
        shot("redone")
        redone = one_closed_solid("redo", solids_saved(d, "redone"), parts)
        check(redone is not None and cut_all is not None and abs(redone - cut_all) < 1e-3,
              "redo: the cut is made again: %r, was %r" % (redone, cut_all))

        # The block alone, in a wire-frame view from below: its edges are
        # what redo drew again.
        e2e.command("bottom", wait=1.0)
        e2e.command("shademode", wait=1.0)
        e2e.command("undo", wait=1.0)
        without = shot("wire_without_block")
        e2e.command("redo", wait=1.0)
        with_block = shot_until("wire_with_block", lambda s: e2e.differs(without, s, area) > 0)
        pick = drawn_pixel(without, with_block, area)
        check(pick is not None and pick[0] >= 3, "wire: an edge of the block to pick: %r" % (pick,))
        boxes = part_boxes(d, "redone")
        if pick and len(boxes) == 4:
            pick_alone("solmove", "s", pick)
            e2e.type_text("x")
            time.sleep(0.5)
            e2e.type_text("5")
            e2e.keys("Return")
            time.sleep(0.8)
            e2e.keys("Return")
            time.sleep(1.0)
            e2e.keys("Escape")
            moved = shot_until("block_moved", lambda s: e2e.differs(with_block, s, area) > 0)
            after = part_boxes(d, "moved") if one_closed_solid("solmove", solids_saved(d, "moved"), 4) else []
            if len(after) == 4:
                shifts = [round(after[3][0][k] - boxes[3][0][k], 6) for k in range(3)]
                check(sorted(abs(v) for v in shifts) == [0, 0, 5] and
                      all(abs(after[3][1][k] - boxes[3][1][k] - shifts[k]) < 1e-6 for k in range(3)),
                      "solmove: the block alone moved 5 along an axis: %r" % shifts)
                check(after[:3] == boxes[:3], "solmove: the box and the other cuts stay: %r" % after[:3])
            gone = drawn_pixel(without, moved, area)
            check(gone is not None, "solmove: an edge of the moved block to pick: %r" % (gone,))
            if gone:
                pick_alone("soldel", "n", gone)
                e2e.keys("Escape")
                shot("block_deleted")
                left = one_closed_solid("soldel", solids_saved(d, "deleted"), 3)
                check(left is not None and undone is not None and abs(left - undone) < 1e-3,
                      "soldel: the box keeps the hole and the slot: %r, with them alone %r" % (left, undone))

        # A mirror image across the box's own frame plane.
        before_mirror = shot("before_mirror")
        found = e2e.edge_pixel(empty3d, before_mirror, area)
        e2e.command("solmirror", wait=0.8)
        check(e2e.wait_windows("Quorlin", 2), "solmirror: the plane kinds are offered")
        shot("mirror_kinds", park=False)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "solmirror: the frame plane of a part is taken")
        time.sleep(0.5)
        if found:
            e2e.click_at(found[1], found[2], wait=0.8)
        check(e2e.wait_windows("Quorlin", 2), "solmirror: the planes of the frame are offered")
        planes = shot("mirror_planes", park=False)
        # The first choice's button: the dialog's first marked pixel right
        # of its first line of choices.
        spot = first_choice(planes)
        check(spot is not None, "solmirror: the first plane's button is seen")
        if spot:
            e2e.click_at(spot[0], spot[1], wait=0.8)
        check(e2e.wait_windows("Quorlin", 1), "solmirror: the x-y plane is taken")
        time.sleep(0.8)
        e2e.type_text("a")
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.keys("Escape")
        mirrored = shot_until("mirrored", lambda s: e2e.differs(before_mirror, s, area) > 0)
        solids = solids_saved(d, "mirrored")
        ok = solids is not None and len(solids) == 2
        check(ok, "solmirror: the box and its mirror image: %r" % solids)
        if ok:
            a, b = solids
            check(a.get("status") == b.get("status") == "NoError", "solmirror: both are closed: %r" % solids)
            check(a["parts"] == b["parts"] and abs(a["volume"] - b["volume"]) < 1e-3,
                  "solmirror: the image has the parts and the volume of the box: %r" % solids)
            check(abs(b["volume"] - b.get("remade", b["volume"])) < 1e-3, "solmirror: the image's cuts: %r" % b)
        check(e2e.differs(before_mirror, mirrored, area) > 0, "solmirror: the view shows the image")

        log = e2e.error_log(d)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the cuts")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(place_on, "all placing-on-a-solid checks passed"))
