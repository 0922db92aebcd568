#!/usr/bin/env python3
"""Where quorlin.exe puts a new solid, typed by a user on the test's own
display in a fresh installation:

- turns do not carry over: a shaft turned by "v" 270 in the move tool,
  placed and undone, then a box 20 / 60 / 40 moved to K 0,100,0: the box
  read back from the saved drawing lies unturned (60 along x, 40 along y,
  20 along z) around (0, 100);
- a hole on a plate that is not the last solid placed: the plate moved
  aside with K, a shaft placed at the centre of the view, "hole" 6 / 20 /
  5 on the plate picked by a click on its edge; the hole, which comes to
  the centre of the view, is brought onto the plate's top by K and Enter
  cuts it: the plate's volume read back shrinks and manifold-3d finds it
  closed; undo takes the cut back and the plate and the shaft are as they
  were;
- a hole comes to the view centre, the point the view turns about: with
  the plate at x 150 shown by zoomall, a hole placed at once comes to the
  origin and cuts nothing (the message of a Boolean that failed); after
  centrept 150,0,10 the next hole placed at once cuts the plate.

Each drawing is saved by a played macro and its solids generated and
evaluated from the file by solidops_dwbsolids.  Screenshots are kept.

    quorlin_new_solid_place_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("new_solid")


def typed(text, wait=0.8):
    e2e.type_text(text)
    e2e.keys("Return")
    time.sleep(wait)


def moved_to(point):
    """In the move tool: K and the typed coordinates, then Enter places."""
    e2e.type_text("K")
    time.sleep(0.6)
    typed(point)
    e2e.keys("Return")
    time.sleep(1.5)


def saved(d, name):
    """The solids of the drawing saved as name and read back: per root
    solid its box (min and max corners) and manifold-3d's answer."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return []
    boxes = e2e.dumped_boxes(dump)
    answers = e2e.manifold_answers(dump)
    return [dict(a, box=b) for a, b in zip(answers, boxes)]


def spans(box):
    return [round(box[1][k] - box[0][k], 3) for k in range(3)]


def centre(box):
    return [round((box[0][k] + box[1][k]) / 2, 3) for k in range(3)]


def unturned(d):
    e2e.command("view3d", wait=1.5)
    e2e.command("shaftprim", wait=0.8)
    check(e2e.fill_dialog(["10", "100"]), "shaftprim: its dialog takes the values")
    time.sleep(1.0)
    e2e.type_text("v")
    time.sleep(0.8)
    typed("270", 1.0)
    e2e.keys("Return")
    time.sleep(1.5)
    shot("turned_shaft")
    typed("undo", 1.5)
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(["20", "60", "40"]), "box: its dialog takes the values")
    time.sleep(1.0)
    moved_to("0,100,0")
    shot("box_after_turn")
    solids = saved(d, "unturned")
    check(len(solids) == 1, "unturned: the box alone is in the model: %r" % solids)
    if solids:
        box = solids[0]["box"]
        check(spans(box) == [60, 40, 20], "unturned: the new box lies unturned, 60 x 40 x 20: %r" % (box,))
        check(centre(box)[:2] == [0, 100], "unturned: the box stands at x 0, y 100: %r" % (box,))


def plate_aside():
    """The 3D view and a plate 100 x 80 x 10 moved with K to x 150."""
    e2e.command("view3d", wait=1.5)
    e2e.command("box", wait=0.8)
    check(e2e.fill_dialog(["10", "100", "80"]), "box: its dialog takes the values of the plate")
    time.sleep(1.0)
    moved_to("150,0,0")


def hole_on_plate(name):
    """hole 6 / 20 / 5 on the plate, picked where it shows: the middle of
    its right edge; the move tool then holds the hole."""
    e2e.command("hole", wait=0.8)
    check(e2e.fill_dialog(["6", "20", "5"]), "%s: the hole's dialog takes the values" % name)
    time.sleep(1.0)
    w, h = e2e.window_geometry("Quorlin")[:2]
    area = (20, 70, w - 170, h - 80)
    shown = shot(name + "_pick")
    mid = (area[1] + area[3]) // 2
    right = max(x for x in range(area[0], area[2], 2) if shown.px(x, mid) != shown.px(area[0], area[1]))
    e2e.click_at(right, mid, wait=1.0)
    shot(name + "_at_centre")


def hole_brought_onto(d):
    """The plate moved aside, a shaft placed last at the centre of the view;
    the hole on the plate comes to the centre and is brought onto the
    plate's top with K before Enter."""
    plate_aside()
    e2e.command("shaftprim", wait=0.8)
    check(e2e.fill_dialog(["10", "100"]), "shaftprim: its dialog takes the values")
    time.sleep(1.0)
    e2e.keys("Return")
    time.sleep(1.5)
    before = saved(d, "before")
    check(len(before) == 2, "before: the plate and the shaft: %r" % before)
    plate = next((b for b in before if spans(b["box"]) == [100, 80, 10]), None)
    check(plate is not None and centre(plate["box"])[:2] == [150, 0], "before: the plate stands at x 150: %r" % before)
    if not plate:
        return
    hole_on_plate("hole")
    moved_to("150,0,10")
    shot("hole_cut")
    cut = saved(d, "cut")
    # The plate's record holds the hole's vertices too: it is known by the
    # place of its middle.
    holed = next((c for c in cut if centre(c["box"])[0] == 150), None)
    check(len(cut) == 2 and holed is not None, "cut: the plate and the shaft: %r" % cut)
    if holed:
        check(holed["status"] == "NoError" and holed["volume"] < plate["volume"] - 100,
              "cut: the hole is cut into the plate, which stays closed: %r" % holed)
    typed("undo", 2.0)
    back = saved(d, "undone")
    again = next((c for c in back if spans(c["box"]) == [100, 80, 10] and centre(c["box"])[0] == 150), None)
    check(len(back) == 2 and again is not None and abs(again["volume"] - plate["volume"]) < 1e-3,
          "undo: the cut is taken back, the plate and the shaft stay: %r" % back)


def plate_holed(d, name, plate):
    """The plate of the drawing saved as name, known by the place of its
    middle, and whether a hole is cut into it (closed, smaller)."""
    solids = saved(d, name)
    found = next((s for s in solids if centre(s["box"])[:2] == [150, 0]), None)
    return found, bool(found and found["status"] == "NoError" and found["volume"] < plate["volume"] - 100)


def hole_at_turning_point(d):
    """Where a hole comes: the view centre, the point the view turns
    about.  The plate stands at x 150 and zoomall shows it in the middle of
    the window; a hole placed there at once (Enter) comes to the model
    origin, which zoomall did not move, and cuts nothing.  Once centrept
    has made the plate's top the view centre, the next hole placed at once
    cuts the plate."""
    plate_aside()
    e2e.command("zoomall", wait=1.5)
    plate, _ = plate_holed(d, "plate", {"volume": 0})
    check(plate is not None and spans(plate["box"]) == [100, 80, 10], "zoomall: the plate at x 150: %r" % plate)
    if not plate:
        return

    def hole_placed_at_once(name):
        hole_on_plate(name)
        e2e.keys("Return")
        time.sleep(1.5)

    hole_placed_at_once("hole_origin")
    # The hole at the origin does not meet the plate: the message, answered.
    failed = e2e.wait_windows("Quorlin", 2, 20)
    shot("hole_origin_message")
    check(failed, "hole after zoomall: the hole comes to the origin, away from the plate, and cuts nothing")
    if failed:
        e2e.keys("Return")
        e2e.wait_windows("Quorlin", 1)
        time.sleep(0.8)
    found, holed = plate_holed(d, "origin", plate)
    check(found is not None and not holed and abs(found["volume"] - plate["volume"]) < 1e-3,
          "hole after zoomall: the plate is as it was: %r" % found)

    e2e.command("centrept", wait=0.8)
    e2e.type_text("K")
    time.sleep(0.6)
    typed("150,0,10")
    time.sleep(1.0)
    hole_placed_at_once("hole_centre")
    check(e2e.windows_titled("Quorlin") == 1, "hole after centrept: no message")
    found, holed = plate_holed(d, "centred", plate)
    check(holed, "hole after centrept: the hole comes to the new view centre on the plate's top and cuts it: %r"
          % found)


def main():
    if not DUMP:
        print("the dump program not built")
        return 77
    e2e.register_install(e2e.IMAGE)
    with e2e.running("unturned") as run:
        if run:
            unturned(run.dir)
            e2e.ran_cleanly(run)
    with e2e.running("hole") as run:
        if run:
            hole_brought_onto(run.dir)
            e2e.ran_cleanly(run)
    with e2e.running("hole_centre") as run:
        if run:
            hole_at_turning_point(run.dir)
            e2e.ran_cleanly(run)
    return e2e.report("new solids are placed unturned, a hole cuts the plate it is brought onto, and comes"
                      " to the view centre")


if __name__ == "__main__":
    sys.exit(main())
