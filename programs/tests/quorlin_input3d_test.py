#!/usr/bin/env python3
"""The 3D inputs in quorlin.exe, typed by a user on the test's own display:
"extrude" places its box with the move tool (x, a distance, Enter); the
edge under the pointer is highlighted and the highlight goes when the
pointer leaves; "solmove" selects the box with a space over an edge and
Enter, the tool shifts it, '=' takes the step back and gives it again,
Escape puts it back; a move of the box selected with A (X, a space and the
step-back key taking nothing away) is committed and taken back by one
undo; "normal" takes the top face, which the view already shows face-on;
a rotating drag about the box's upright frame axis (5 and w), from a
drag point beside its frame origin to a point a quarter turn round, turns
the box as the typed turn of 90 degrees about that axis (w) does; a shift
drag begun while another runs (4x, 4y) and Escape leave no marker of either.
Screenshots are kept in the test directory.

    quorlin_input3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def shot(name, park=True):
    if park:
        e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "input3d_%s.png" % name))


def shot_until(name, cond, seconds=20, park=True):
    deadline = time.time() + seconds
    while True:
        s = shot(name, park)
        if cond(s) or time.time() > deadline:
            return s
        time.sleep(0.3)


differs = e2e.differs
edge_pixel = e2e.edge_pixel


def pointer(x, y):
    e2e.xdotool("mousemove", str(x), str(y))
    time.sleep(0.4)


def select(ex, ey, by_all=False):
    """solmove's selection: a space over the box's edge (or with by_all A,
    then X and a space that takes the box out again, and the step-back key
    F12 that takes the space back) and Enter."""
    pointer(ex, ey)
    if by_all:
        for k in ("a", "x", "space", "F12"):
            e2e.keys(k)
            time.sleep(0.4)
    else:
        e2e.keys("space")
    time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.6)


def select_and_shift(ex, ey, distance, by_all=False):
    """The selection, then the tool's x with a distance."""
    select(ex, ey, by_all)
    e2e.type_text("x")
    time.sleep(0.5)
    e2e.type_text(distance)
    e2e.keys("Return")


def typed_offset(dx, dy, dz):
    e2e.type_text("%g,%g,%g" % (dx, dy, dz))
    e2e.keys("Return")
    time.sleep(0.5)


def inputs():
    with e2e.running("input3d") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty = shot("empty")
        e2e.typed_line([(100, 100), (200, 100), (200, 150), (100, 150), (100, 100)])
        rectangle = shot("rectangle")
        hrun = e2e.longest_run(empty, rectangle)
        view = e2e.View(hrun, 100)
        e2e.command("view3d", wait=1.5)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)

        # Extrude: the box waits in the move tool; x 30 shifts it along its
        # frame's x axis, Enter places it.
        e2e.extrude_window(view, (80, 40), (220, 170), (100, 100), "20")
        placing = shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        check(differs(empty3d, placing, area) > 20, "extrude: the tool shows the new box")
        e2e.type_text("x")
        time.sleep(0.5)
        e2e.type_text("30")
        e2e.keys("Return")
        shifted = shot_until("shifted", lambda s: differs(placing, s, area) > 20)
        check(differs(placing, shifted, area) > 20, "tool: x and a distance shift the box")
        e2e.keys("Return")
        placed = shot_until("placed", lambda s: differs(shifted, s, area) > 0)
        check(differs(empty3d, placed, area) > 20, "tool: Enter places the box")

        # Hover: an edge under the pointer is drawn highlighted; the pointer
        # leaving takes the highlight away again.
        found = edge_pixel(empty3d, placed, area)
        check(found is not None and found[0] >= 10, "the placed box has a straight edge: %r" % (found,))
        if not found:
            e2e.quit_by_typing(prog)
            return
        _, ex, ey = found
        e2e.command("solmove", wait=0.8)
        pointer(ex, ey)
        hovered = shot_until("hovered", lambda s: e2e.changed_near(placed, s, ex, ey, 3), park=False)
        check(e2e.changed_near(placed, hovered, ex, ey, 3), "solmove: the box under the pointer is highlighted")
        pointer(area[0] + 5, area[3] - 5)
        left = shot_until("left", lambda s: not e2e.changed_near(placed, s, ex, ey, 3), park=False)
        check(not e2e.changed_near(placed, left, ex, ey, 3), "the highlight goes with the pointer")

        # Select the box (space over its edge, Enter), shift it, '=' twice,
        # Escape: it stands where it stood.
        select_and_shift(ex, ey, "40")
        moved = shot_until("moved", lambda s: differs(placed, s, area) > 20)
        check(differs(placed, moved, area) > 20, "solmove: the selected box moves")
        e2e.type_text("=")
        back = shot_until("step_back", lambda s: differs(moved, s, area) > 20)
        e2e.type_text("=")
        again = shot_until("step_again", lambda s: differs(back, s, area) > 20)
        check(differs(moved, again, area) == 0, "'=' twice gives the step again")
        e2e.keys("Escape")
        time.sleep(0.8)
        cancelled = shot_until("cancelled", lambda s: differs(placed, s, area) == 0)
        check(differs(placed, cancelled, area) == 0, "Escape: the box stands where it stood")
        e2e.keys("Escape")
        time.sleep(0.6)

        # A committed move and one undo.
        e2e.command("solmove", wait=0.8)
        select_and_shift(ex, ey, "40", by_all=True)
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.6)
        committed = shot_until("committed", lambda s: differs(placed, s, area) > 20)
        check(differs(placed, committed, area) > 20, "solmove: Enter commits the move")
        e2e.command("undo", wait=0.5)
        undone = shot_until("undone", lambda s: differs(placed, s, area) == 0)
        check(differs(placed, undone, area) == 0, "undo: the move is taken back")

        # The face-on view of the box's top face, which the view already
        # shows face-on: the command takes the face and the view stays.
        e2e.command("normal", wait=0.8)
        pointer(ex, ey)
        e2e.keys("space")
        time.sleep(0.8)
        face_on = shot("face_on")
        check(differs(undone, face_on, area) == 0, "normal: a face already seen face-on keeps the view")

        # A rotating drag about the box's upright frame axis: the drag point
        # 20 along x from the frame origin (D, the origin of the picked box
        # P, the offset), then the tool's D from the origin to a point a
        # quarter turn round (and higher up); Enter ends the drag, Enter
        # commits.  The same turn typed as 90 degrees gives the same picture.
        e2e.command("solmove", wait=0.8)
        select(ex, ey)
        e2e.type_text("5w")
        time.sleep(0.5)
        e2e.type_text("d")
        time.sleep(0.4)
        e2e.type_text("p")
        time.sleep(0.4)
        pointer(ex, ey)
        e2e.keys("space")
        time.sleep(0.5)
        typed_offset(20, 0, 0)
        e2e.type_text("d")
        time.sleep(0.4)
        typed_offset(0, 30, 5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.keys("Escape")
        time.sleep(0.6)
        dragged = shot_until("dragged", lambda s: differs(undone, s, area) > 20)
        check(differs(undone, dragged, area) > 20, "the rotating drag turns the box")
        check(differs(empty3d, dragged, area) > 20, "the turned box is in view")
        e2e.command("undo", wait=0.5)
        shot_until("drag_undone", lambda s: differs(undone, s, area) == 0)
        e2e.command("solmove", wait=0.8)
        select(ex, ey)
        e2e.type_text("w")
        time.sleep(0.5)
        e2e.type_text("90")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.keys("Escape")
        time.sleep(0.6)
        turned = shot_until("turned", lambda s: differs(undone, s, area) > 20)
        check(differs(dragged, turned, area) == 0, "the drag to a quarter turn round is a turn by 90 degrees")
        e2e.command("undo", wait=0.5)
        shot_until("turn_undone", lambda s: differs(undone, s, area) == 0)

        # A shift drag begun while another runs (4x, then 4y) ends the
        # other first: Escape leaves the box where it stood and no marker
        # of either drag on the screen.
        e2e.command("solmove", wait=0.8)
        select(ex, ey)
        e2e.type_text("4x")
        time.sleep(0.5)
        e2e.type_text("4y")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.8)
        ended = shot_until("drags_ended", lambda s: differs(undone, s, area) == 0)
        check(differs(undone, ended, area) == 0, "a drag begun during another leaves no marker of the other")
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.command("solmove", wait=0.8)
        e2e.keys("Escape")
        time.sleep(0.5)

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log, "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the 3D inputs")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(inputs, "all 3D input checks passed"))
