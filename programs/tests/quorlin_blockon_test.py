#!/usr/bin/env python3
"""A block placed on a solid, in quorlin.exe on the test's own display, as
a user places it: box z 20, x 60, y 40 moved to the origin with K; then
"blockon" c 10, a 20, b 10, the box picked, K to the middle of the box's
top face, so that the block stands on the face, Enter: the block only
touches the box and cuts nothing, so the Boolean is refused with its
message and the model holds the box alone, no operand more.  Again, K 5
lower: the block cuts a pocket 20 x 10 x 5 from the box.  Each time the
drawing is saved by a played macro and read back (solidops_dwbsolids, the
mesh checked by manifold-3d).  Screenshots are kept.

    quorlin_blockon_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""
BOX = 60 * 40 * 20


shot = e2e.shots("blockon")


def saved(d, name):
    """manifold-3d's answer for each solid of the drawing saved as name, and
    the box of the first solid's vertices."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return [], None
    boxes = e2e.dumped_boxes(dump)
    return e2e.manifold_answers(dump), boxes[0] if boxes else None


def to_point(x, y, z):
    """The move tool: K and the coordinates of the origin, then Enter
    commits."""
    e2e.type_text("k")
    time.sleep(0.5)
    e2e.type_text("%g,%g,%g" % (x, y, z))
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Return")


def blockon():
    with e2e.running("blockon") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.command("iso", wait=1.0)
        empty = shot("empty")
        e2e.command("box", wait=0.8)
        check(e2e.fill_dialog(["20", "60", "40"]), "box: its dialog takes the values")
        e2e.shot_until(os.path.join(WORK, "blockon_placing.png"), lambda s: e2e.differs(empty, s, area) > 10)
        to_point(0, 0, 0)
        box = e2e.settled_shot(os.path.join(WORK, "blockon_box.png"), empty, area)
        solids, corners = saved(d, "box")
        check(len(solids) == 1 and corners is not None, "box: one solid: %r" % solids)
        if not corners:
            return
        lo, hi = corners
        check([round(hi[k] - lo[k], 9) for k in range(3)] == [60, 40, 20], "box: 60 x 40 x 20: %r" % (corners,))
        # The box runs from its origin along z one way or the other; the block
        # the same way: its origin is the end of its 10 where that goes.
        up = hi[2] > 1e-9
        top = hi[2]
        stand = top if up else top + 10

        x0, y0, x1, y1 = area
        pick = e2e.changed_box(empty, box, area)
        for name, z, expect in (("standing", stand, None), ("sunk", stand - 5, BOX - 20 * 10 * 5)):
            e2e.command("blockon", wait=0.8)
            check(e2e.fill_dialog(["10", "20", "10"]), "%s: blockon's dialog takes the values" % name)
            # The box picked on its face.
            e2e.click_at((pick[0] + pick[2]) // 2, (pick[1] + pick[3]) // 2, wait=1.0)
            time.sleep(0.5)
            shot("placing_" + name)
            to_point(0, 0, z)
            if expect is None:
                check(e2e.wait_windows("Quorlin", 2), "%s: a message says the block cuts nothing" % name)
                shot("message_" + name)
                e2e.keys("Return")
                check(e2e.wait_windows("Quorlin", 1), "%s: the message is closed" % name)
            time.sleep(1.0)
            e2e.keys("Escape")
            time.sleep(0.8)
            e2e.keys("Escape")
            time.sleep(0.8)
            shot(name)
            solids, _ = saved(d, name)
            if expect is None:
                check(len(solids) == 1 and solids[0].get("parts") == 1 and abs(solids[0].get("volume", 0) - BOX) < 1e-6,
                      "%s: the box alone as it was, no operand more: %r" % (name, solids))
            else:
                check(len(solids) == 1 and solids[0].get("parts") == 2 and solids[0].get("status") == "NoError"
                      and abs(solids[0].get("volume", 0) - expect) < 1e-6,
                      "%s: the box with a pocket of 20 x 10 x 5, %g: %r" % (name, expect, solids))
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(
        blockon, "a block that only touches the solid is refused, one sunk into it cuts a pocket", dump=DUMP))
