#!/usr/bin/env python3
"""The moment of inertia (command 379) in quorlin.exe, on the test's own
display, on a 10 mm cube made in the 3D view; the drawing is saved before
and after and both files read back.  Played from a macro and then answered
by typed keys:
- the accuracy dialog: Enter takes it;
- the first axis point is typed; the step-back key (F12) at the second
  point steps back to the first, and there back to the accuracy dialog;
- both points typed, the step-back key in the selection steps back to the second
  point, which is typed again; "a" and Enter select the cube and the
  moment dialog opens with the material button as its default;
- Back in the moment dialog returns to the accuracy dialog;
- the next pass: the material button opens the density dialog, whose OK
  takes the steel density and the moment lines change; OK, now the
  default, closes the moment dialog and the next selection with the same
  axis opens the moment dialog again, where Esc (Cancel) ends the command.
The solid's vertices, moved into the axis frame for every integration, are
read back from the saved drawing exactly as they were.  Screenshots kept.

    quorlin_inertia_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("inertia")


def point(x, y, z):
    """A 3D point typed as coordinates (the K option)."""
    e2e.type_text("k")
    time.sleep(0.3)
    e2e.type_text("%g,%g,%g" % (x, y, z))
    e2e.keys("Return")
    time.sleep(0.6)


def step_back():
    """The step-back key (F12)."""
    e2e.keys("F12")
    time.sleep(0.6)


def select_all():
    e2e.type_text("a")
    time.sleep(0.5)
    e2e.keys("Return")


def axis_and_all(what, first=True):
    """The axis from the origin up z typed (from its second point without
    first), every solid selected: the moment dialog opens."""
    if first:
        point(0, 0, 0)
    point(0, 0, 10)
    select_all()
    check(e2e.wait_windows("Quorlin", 2, 60), what)


def dialog_size():
    box = e2e.smallest_window("Quorlin")
    return box[:2] if box else None


def inertia():
    with e2e.running("inertia") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        area, empty3d = e2e.box_in_view3d(run, ["10", "10", "10"], shot, "inertia", "empty3d")
        time.sleep(1.0)
        before = e2e.solid_vertices(d, "before", DUMP)
        check(before and len(before) >= 8, "the cube is in the saved drawing: %r" % (before and len(before)))

        e2e.play(d, "inertia.mcr", ["CmdN;+;379"])
        check(e2e.wait_windows("Quorlin", 2), "379: the accuracy dialog opens")
        time.sleep(0.5)
        accuracy = dialog_size()
        shot("accuracy")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "379: Enter takes the accuracy")
        time.sleep(0.6)
        point(0, 0, 0)
        check(e2e.windows_titled("Quorlin") == 1, "379: the first axis point is taken")
        step_back()
        step_back()
        check(e2e.wait_windows("Quorlin", 2), "379: the step-back key at the second point, then at the first, "
                                              "steps back to the accuracy dialog")
        time.sleep(0.5)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "379: Enter takes the accuracy again")
        time.sleep(0.6)
        point(0, 0, 0)
        point(0, 0, 10)
        step_back()
        check(e2e.windows_titled("Quorlin") == 1, "379: the step-back key in the selection asks for the second point")
        axis_and_all("379: the moment dialog opens for the selection", first=False)
        time.sleep(0.8)
        moment = dialog_size()
        check(moment != accuracy, "379: the moment dialog is not the accuracy dialog: %r %r" % (moment, accuracy))
        plain = shot("moment")
        # Focus on the material button; Back is two buttons further on.
        e2e.keys("Tab", "Tab", "Return")
        check(e2e.wait_for(lambda: dialog_size() == accuracy, 30),
              "379: Back in the moment dialog returns to the accuracy dialog: %r" % (dialog_size(),))
        time.sleep(0.5)
        shot("back_to_accuracy")

        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "379: the accuracy is taken for the next pass")
        time.sleep(0.6)
        axis_and_all("379: the moment dialog opens again")
        time.sleep(0.8)
        e2e.steel_taken("379", plain, shot, "the moment lines show the density's moment")
        time.sleep(0.6)
        select_all()
        check(e2e.wait_windows("Quorlin", 2, 60), "379: the next selection about the same axis opens the moment dialog")
        time.sleep(0.8)
        check(dialog_size() == moment, "379: the dialog is the moment dialog: %r" % (dialog_size(),))
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 1), "379: Esc cancels the moment dialog")
        time.sleep(0.8)
        shot("after")
        e2e.command("regen", wait=0.5)
        check(e2e.wait_windows("Quorlin", 2, 30), "379 has ended: the next command runs (regen's timing box)")
        e2e.keys("Escape")
        e2e.wait_windows("Quorlin", 1)
        time.sleep(0.5)

        after = e2e.solid_vertices(d, "after", DUMP)
        check(after and before and len(after) == len(before), "the cube is in the drawing saved after 379")
        if after and before and len(after) == len(before):
            worst = max(abs(q[k] - p[k]) for p, q in zip(before, after) for k in range(3))
            check(worst == 0, "every vertex of the cube is back where it was: off by %g" % worst)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(inertia, "all moment of inertia checks passed"))
