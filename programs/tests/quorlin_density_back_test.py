#!/usr/bin/env python3
"""The density dialog left after Enter, in quorlin.exe on the test's own
display: a 10 mm cube; command 315 (played by a macro), Enter takes the
accuracy, "a" and Enter select the cube and the volume dialog opens.  Its
material button (Enter) opens the density dialog, where the density 2.7 is
typed into the field and taken with Enter; then the dialog is left with
its Back button, twice: each time the volume dialog shows the lines it
had, no mass.  The third time OK takes the density and the volume dialog
shows the mass.  Screenshots kept.

    quorlin_density_back_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("density_back")


def density_typed():
    """In the volume dialog: Enter opens the density dialog; the field (the
    item before OK) takes 2.7 with Enter.  Whether the dialog opened."""
    e2e.keys("Return")
    opened = e2e.wait_windows("Quorlin", 3)
    time.sleep(0.5)
    e2e.keys("shift+Tab")
    time.sleep(0.3)
    e2e.keys("End", *["BackSpace"] * 8)
    e2e.type_text("2.7")
    e2e.keys("Return")
    time.sleep(0.5)
    return opened


def density_back():
    with e2e.running("density_back") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        whole = (0, 0, w, h)
        e2e.command("view3d", wait=1.5)
        empty3d = shot("empty3d")
        e2e.place_box(["10", "10", "10"], empty3d, (20, 70, w - 170, h - 80),
                      os.path.join(WORK, "density_back_placing.png"))
        time.sleep(1.0)
        e2e.play(d, "volume.mcr", ["CmdN;+;315"])
        check(e2e.wait_windows("Quorlin", 2), "315: the accuracy dialog opens")
        time.sleep(0.5)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "315: Enter takes the accuracy")
        time.sleep(0.5)
        e2e.type_text("a")
        time.sleep(0.5)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2, 60), "315: the volume dialog opens for the cube")
        time.sleep(0.8)
        volume = shot("volume")

        # Back (the button after OK, which has the focus after Enter), twice.
        for name, leave in (("back", ["Tab", "Return"]), ("back again", ["Tab", "Return"])):
            check(density_typed(), "%s: the density dialog opens" % name)
            shot("typed_" + name.replace(" ", "_"))
            e2e.keys(*leave)
            check(e2e.wait_windows("Quorlin", 2), "%s: the density dialog closes" % name)
            time.sleep(0.8)
            after = shot("left_" + name.replace(" ", "_"))
            check(e2e.differs(volume, after, whole) == 0,
                  "%s: the volume dialog keeps its lines, no mass from the density taken by Enter" % name)

        # OK: the density is taken and the mass shown.
        check(density_typed(), "ok: the density dialog opens")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2), "ok: OK closes the density dialog")
        time.sleep(0.8)
        weighed = shot("weighed")
        check(e2e.differs(volume, weighed, whole) > 20, "ok: the volume dialog shows the mass")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "OK closes the volume dialog")
        time.sleep(0.5)
        e2e.keys("Escape")
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(density_back, "a density left by Back is not taken"))
