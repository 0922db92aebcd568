#!/usr/bin/env python3
"""The two ways of the part dialog in the 3D view of quorlin.exe, the
dialog answered by played macro files and the rest by real keys, in a
model made as a new user makes one: a box, a shaft turned by the move tool
and undone, a hole drilled into the box; the drawing saved, so that its
title bears no change mark.  "part" with the ISO 15 bearing 6204-2RS and
the replacing button, in the shaded and the wire display: the selection of
the solids to replace is asked with nothing in the model marked (the
drawing area as it was before the command), Enter with nothing picked
goes on asking and changes nothing, and Esc leaves the model as it was and
the drawing unchanged (no "*" in the title, the model alone in the saved
drawing).  "part" with OK: the bearing comes with the move tool, is shifted
40 along x and Enter places it; the saved drawing holds the model and the
bearing, and opened again in a new start of the program the bearing is
still there, in its place and with its stored levels.  Screenshots are
kept.

    quorlin_part_choice3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_library3d_test as lib3d  # noqa: E402  (the part dialog's items, the 3D section)

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("part_choice3d")


def title():
    return next((t for t in e2e.titles() if "Quorlin 6" in t), "")


def part_dialog(d, name, button):
    """The part command with the bearing's row chosen and the button."""
    e2e.play(d, name + ".mcr", ["CmdN;+;124", "File;+;" + lib3d.win(lib3d.LIBRARY),
                                lib3d.panel(lib3d.ROWS, 4, "6204-2RS"), lib3d.panel(button, 1, ";")])
    time.sleep(6)


def roots_saved(d, name):
    path = os.path.join(d, name + ".dwb")
    e2e.play(d, name + "_save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dwb")])
    if not e2e.wait_for(lambda: os.path.exists(path), 60):
        check(False, "%s: the drawing is written: %s" % (name, e2e.error_log(d)))
        return []
    time.sleep(1.0)
    return lib3d.roots(lib3d.solids_of(path))


def drawn_area(run):
    w, h = run.geometry[0], run.geometry[1]
    return (20, 70, w - 170, h - 80)


def reporters_model(run):
    """A box 20 x 60 x 40, a shaft 10 x 100 turned by 270 degrees about v in
    the move tool and undone, and a hole 6 / 20 / 5 drilled into the box."""
    d = run.dir
    e2e.command("view3d", wait=1.5)
    check(e2e.place_box(["20", "60", "40"], shot("empty"), drawn_area(run),
                        os.path.join(WORK, "part_choice3d_placing.png")), "box: placed")
    time.sleep(1.5)
    boxed = shot("boxed")
    e2e.command("shaftprim", wait=0.8)
    check(e2e.fill_dialog(["10", "100"]), "shaft: its dialog takes the values")
    e2e.park_pointer()
    e2e.shot_until(os.path.join(WORK, "part_choice3d_shaft.png"), lambda s: e2e.differs(boxed, s, drawn_area(run)) > 10)
    e2e.type_text("v")
    time.sleep(0.8)
    e2e.type_text("270")
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.keys("Return")
    time.sleep(2.0)
    e2e.command("undo", wait=2.0)
    e2e.command("hole", wait=0.8)
    check(e2e.fill_dialog(["6", "20", "5"]), "hole: its dialog takes the values")
    w, h = run.geometry[0], run.geometry[1]
    e2e.click_at(20 + (w - 190) // 2, 70 + (h - 150) // 2, wait=2.0)
    e2e.keys("Return")
    time.sleep(3.0)
    return roots_saved(d, "boxed")


def replace_given_up(run, model, name):
    """The replacing button asks the solids with nothing marked, Enter with
    nothing picked goes on asking and Esc changes nothing."""
    area = drawn_area(run)
    before = shot(name + "_before")
    part_dialog(run.dir, name, lib3d.OK_3D)
    asks = shot(name + "_asks")
    check(e2e.prompt_reads(asks, ["Select the solids to replace by the part, Enter ends"]),
          "%s: the selection of the solids to replace is asked" % name)
    check(e2e.differs(before, asks, area, step=1) == 0,
          "%s: the selection starts with nothing marked and no part shown: %d pixels differ"
          % (name, e2e.differs(before, asks, area, step=1)))
    e2e.keys("Return")
    time.sleep(1.5)
    entered = shot(name + "_entered")
    check(e2e.prompt_reads(entered, ["Select the solids to replace by the part, Enter ends"]),
          "%s: Enter with nothing picked goes on asking" % name)
    check(e2e.differs(before, entered, area, step=1) == 0, "%s: Enter with nothing picked changes nothing" % name)
    e2e.keys("Escape")
    time.sleep(1.5)
    shot(name + "_escaped")
    check("*" not in title(), "%s: Esc leaves the drawing unchanged: %r" % (name, title()))
    after = roots_saved(run.dir, name + "_escaped")
    check([x["id"] for x in after] == [x["id"] for x in model], "%s: Esc leaves the model as it was: %r" % (name, after))


def choices(run):
    """The saved drawing with the bearing placed, and its solids."""
    d = run.dir
    model = reporters_model(run)
    check(len(model) == 1, "the model saved is the box with its hole, the shaft undone: %r" % model)
    time.sleep(1.0)
    check(e2e.waited(lambda: "*" not in title(), 10), "boxed: the saved drawing bears no change mark: %r" % title())

    replace_given_up(run, model, "replace_shaded")
    e2e.command("shademode", wait=2.0)
    replace_given_up(run, model, "replace_wire")

    part_dialog(d, "place", lib3d.OK)
    shot("place_moving")
    e2e.type_text("x")
    time.sleep(0.8)
    e2e.type_text("40")
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.keys("Return")
    time.sleep(2.0)
    shot("placed")
    placed = roots_saved(d, "placed")
    new = [x for x in placed if x["id"] not in {y["id"] for y in model}]
    check(len(placed) == len(model) + 1 and len(new) == 1,
          "place: OK puts the bearing into the model beside the box: %r" % placed)
    if len(new) == 1:
        check(new[0]["alternatives"], "place: the bearing keeps its stored levels: %r" % new[0])
        check(abs(new[0]["x"] - 40) < 1e-6, "place: the move tool shifted it 40 along x: %r" % new[0])
    return placed


def placed_as(solids):
    return sorted((x["level"], round(x["x"], 6), round(x["y"], 6), round(x["z"], 6), tuple(x["alternatives"]))
                  for x in solids)


def reopened(placed):
    """The saved drawing opened by a new start of the program: saved again,
    it holds the same solids in the same places."""
    with e2e.running("part_choice3d", args=("placed.dwb",), escape=False, prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "part_choice3d_reopened_start.png"))
        shot("reopened")
        again = roots_saved(run.dir, "reopened")
        # Reading gives the solids new numbers, and the list turns round
        # on every save and load.
        check(placed_as(again) == placed_as(placed),
              "reopened: the bearing is still there, in its place: %r against %r" % (again, placed))
        e2e.ran_cleanly(run)


def main():
    if not os.path.exists(lib3d.LIBRARY):
        print("the part library is not installed")
        return 77
    e2e.register_install(e2e.IMAGE)
    placed = None
    with e2e.running("part_choice3d") as run:
        if run:
            placed = choices(run)
            e2e.ran_cleanly(run)
    if placed:
        reopened(placed)
    return e2e.report("the part dialog's OK places a part in 3D to stay after reopening, "
                      "its replacing button starts with nothing marked and changes nothing on Esc")


if __name__ == "__main__":
    sys.exit(main())
