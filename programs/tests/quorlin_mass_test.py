#!/usr/bin/env python3
"""The mass properties in quorlin.exe, on the test's own display: a 10 mm
cube made in the 3D view; command 315, played by a macro: Enter takes the
accuracy, "a" and Enter select every solid, the volume dialog opens with
the material button as its default: Enter opens the density dialog, whose
steel density OK takes at Enter; the mass lines of the volume
dialog change, OK closes it and Esc ends the next selection.  Command 378,
played, shows the area dialog for all solids, which Esc (Cancel) closes and
the command ends.  Screenshots kept.

    quorlin_mass_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("mass")


def select_all():
    e2e.type_text("a")
    time.sleep(0.5)
    e2e.keys("Return")


def mass():
    with e2e.running("mass") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        area, empty3d = e2e.box_in_view3d(run, ["10", "10", "10"], shot, "mass", "empty3d")
        time.sleep(1.0)

        e2e.play(d, "volume.mcr", ["CmdN;+;315"])
        check(e2e.wait_windows("Quorlin", 2), "315: the accuracy dialog opens")
        time.sleep(0.5)
        shot("accuracy")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "315: Enter takes the accuracy")
        time.sleep(0.5)
        select_all()
        check(e2e.wait_windows("Quorlin", 2, 60), "315: the volume dialog opens for the selection")
        time.sleep(0.8)
        volume = shot("volume")
        e2e.steel_taken("315", volume, shot, "the mass lines show the mass")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.8)

        e2e.play(d, "area.mcr", ["CmdN;+;378"])
        time.sleep(0.8)
        select_all()
        check(e2e.wait_windows("Quorlin", 2, 60), "378: the area dialog opens for the selection")
        time.sleep(0.8)
        shot("area")
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 1), "378: Esc cancels the area dialog")
        time.sleep(0.8)
        after = shot("after")
        e2e.command("regen", wait=0.5)
        check(e2e.wait_windows("Quorlin", 2, 30), "the command has ended: the next one runs (regen's timing box)")
        e2e.keys("Escape")
        e2e.wait_windows("Quorlin", 1)
        check(e2e.differs(empty3d, after, area) > 10, "the cube is still shown")
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(mass, "all mass property checks passed"))
