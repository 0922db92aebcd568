#!/usr/bin/env python3
"""The two ways of the part dialog in the 3D view of quorlin.exe, the
dialog answered by played macro files and the rest by real keys: a box
placed and the drawing saved, so that its title bears no change mark.
"part" with the ISO 15 bearing 6204-2RS and the replacing button: the
selection of the solids to replace is asked, and Esc leaves the model as
it was and the drawing unchanged (no "*" in the title, the box alone in
the saved drawing).  "part" with OK: the bearing comes with the move
tool, Enter places it, and the saved drawing holds the box and the
bearing.  Screenshots are kept.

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


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "part_choice3d_%s.png" % name))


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


def choices(run):
    d = run.dir
    w, h = run.geometry[0], run.geometry[1]
    e2e.command("view3d", wait=1.5)
    check(e2e.place_box(["10", "60", "40"], shot("empty"), (20, 70, w - 170, h - 80),
                        os.path.join(WORK, "part_choice3d_placing.png")), "box: placed")
    time.sleep(1.5)
    check(len(roots_saved(d, "boxed")) == 1, "boxed: the box is saved")
    time.sleep(1.0)
    check(e2e.waited(lambda: "*" not in title(), 10), "boxed: the saved drawing bears no change mark: %r" % title())

    part_dialog(d, "replace", lib3d.OK_3D)
    shot("replace_asks")
    e2e.keys("Escape")
    time.sleep(1.5)
    shot("replace_escaped")
    check("*" not in title(), "replace: Esc leaves the drawing unchanged: %r" % title())
    check(len(roots_saved(d, "escaped")) == 1, "replace: Esc leaves the box alone in the model")

    part_dialog(d, "place", lib3d.OK)
    shot("place_moving")
    e2e.keys("Return")
    time.sleep(2.0)
    shot("placed")
    check(len(roots_saved(d, "placed")) == 2, "place: OK puts the bearing into the model beside the box")


def main():
    if not os.path.exists(lib3d.LIBRARY):
        print("the part library is not installed")
        return 77
    e2e.register_install(e2e.IMAGE)
    with e2e.running("part_choice3d") as run:
        if run:
            choices(run)
            e2e.ran_cleanly(run)
    return e2e.report("the part dialog's OK places a part in 3D, its replacing button changes nothing on Esc")


if __name__ == "__main__":
    sys.exit(main())
