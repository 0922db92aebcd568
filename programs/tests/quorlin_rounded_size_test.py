#!/usr/bin/env python3
"""A box made longer after two roundings, in quorlin.exe on the test's own
display, as a user does it: box z 30, x 50, y 40 in the axonometric view in
wire frames; "fillet" with the pointer over a vertical edge, radius 8;
"fillet" again over the two top edges that meet at the far corner, radius
3; "soledit" over a plain edge of the box: its dialog, x 80, OK.  The
drawing saved by a played macro and read back (solidops_dwbsolids, the
mesh checked by manifold-3d) holds one closed solid of the three parts,
80 long, whose volume grew by what the longer box and the longer rounding
along it make.  Undo brings back the 50 long box, drawn as before the
edit.  Screenshots are kept.

    quorlin_rounded_size_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import solid_screen  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


shot = e2e.shots("rounded_size")
shot_until = e2e.shots_until("rounded_size")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)}


def saved(d, name):
    """The drawing saved as name and read back: manifold-3d's answer for each
    solid and the vertices of the first solid's triangles."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return [], []
    lines = open(dump).read().splitlines()
    _, _, _, nv, nt = lines[0].split()
    vertices = [[float(x) for x in line.split()] for line in lines[1:1 + int(nv)]]
    used = {int(i) for line in lines[1 + int(nv):1 + int(nv) + int(nt)] for i in line.split()}
    vertices = [vertices[i] for i in sorted(used)]
    return e2e.manifold_answers(dump), vertices


def size_dialog(value):
    """The size dialog of the rounding: its field emptied, the value typed,
    Enter and OK; whether it closed."""
    if not e2e.wait_windows("Quorlin", 2):
        return False
    time.sleep(0.5)
    e2e.keys("End", *["BackSpace"] * 8)
    e2e.type_text(str(value))
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.keys("Return")
    closed = e2e.wait_windows("Quorlin", 1)
    time.sleep(0.8)
    return closed


def round_edges(points, radius, before, area, name):
    """fillet with the pointer over each point in turn (Space), Enter and the
    radius; the view afterwards."""
    e2e.command("fillet", wait=0.8)
    for p in points:
        e2e.xdotool("mousemove", str(p[0]), str(p[1]))
        time.sleep(0.6)
        e2e.keys("space")
        time.sleep(0.8)
    e2e.keys("Return")
    check(size_dialog(radius), "%s: the size dialog takes radius %g" % (name, radius))
    after = shot_until(name, lambda s: e2e.differs(before, s, area) > 10)
    e2e.keys("Escape")
    time.sleep(0.6)
    return after


def rounded_size():
    with e2e.running("rounded_size") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.command("iso", wait=1.0)
        e2e.command("shademode", wait=1.0)
        empty = shot("empty")
        e2e.place_box(["30", "50", "40"], empty, area, os.path.join(WORK, "rounded_size_placing.png"))
        box = shot_until("box", lambda s: e2e.differs(empty, s, area) > 10, seconds=5)
        drawn = changed(empty, box, area)
        lo, hi = (-25, -20, 0), (25, 20, 30)
        screen = solid_screen.ScreenOf(drawn, lo, hi)
        on = [(p, q, solid_screen.near_drawn(drawn, screen.along(p, q, 0.5))) for p, q in solid_screen.box_edges(lo, hi)]
        check(all(m for _, _, m in on), "box: each of its edges on the screen where the view puts it: %r" % on)
        if not all(m for _, _, m in on):
            return

        def edge(p, q):
            return solid_screen.near_drawn(drawn, screen.along(p, q, 0.5))
        first = round_edges([edge((25, -20, 0), (25, -20, 30))], 8, box, area, "first")
        second = round_edges([edge((-25, 20, 30), (25, 20, 30)), edge((-25, -20, 30), (-25, 20, 30))], 3, first,
                             area, "second")
        solids, _ = saved(d, "rounded")
        check(len(solids) == 1 and solids[0].get("parts") == 3 and solids[0].get("status") == "NoError",
              "fillet: the box and its two roundings make one closed solid: %r" % solids)
        if len(solids) != 1 or "volume" not in solids[0]:
            return
        rounded = solids[0]["volume"]

        # Shaded: the box is picked on its face.
        e2e.command("shademode", wait=1.0)
        shaded = e2e.settled_shot(os.path.join(WORK, "rounded_size_shaded.png"), second, area)
        e2e.command("soledit", wait=0.8)
        p = screen.at((0, 0, 15))
        e2e.xdotool("mousemove", str(p[0]), str(p[1]))
        time.sleep(0.6)
        e2e.keys("space")
        check(e2e.wait_windows("Quorlin", 2), "soledit: the box's dialog opens")
        time.sleep(0.5)
        shot("dialog")
        # z kept, x 80, y kept, OK.
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.keys("End", *["BackSpace"] * 6)
        e2e.type_text("80")
        for _ in range(3):
            e2e.keys("Return")
            time.sleep(0.3)
        check(e2e.wait_windows("Quorlin", 1), "soledit: the box's dialog takes x 80 and closes")
        time.sleep(1.0)
        check(e2e.windows_titled("Quorlin") == 1, "soledit: no message: the box takes its new size")
        edited = e2e.settled_shot(os.path.join(WORK, "rounded_size_edited.png"), shaded, area)
        e2e.keys("Escape")
        solids, vertices = saved(d, "edited")
        ok = len(solids) == 1 and solids[0].get("parts") == 3 and solids[0].get("status") == "NoError" \
            and solids[0].get("genus") == 0
        check(ok, "soledit: one closed solid of the box and its two roundings: %r" % solids)
        if ok:
            xs = [v[0] for v in vertices]
            check(abs(max(xs) - min(xs) - 80) < 1e-9, "soledit: the box is 80 long: %r" % (max(xs) - min(xs)))
            # Segments of a rounding: a circle of 16 below the reference
            # radius 21 at 32 a circle; a quarter of it.
            quarter = 16 // 4
            section = 3 * 3 * (1 - quarter / 2 * math.sin(math.pi / (2 * quarter)))
            grown = 30 * (40 * 30 - section)
            check(abs(solids[0]["volume"] - rounded - grown) < 1e-3,
                  "soledit: the solid grew by %r, not %r" % (solids[0]["volume"] - rounded, grown))

        # Undo: the old box, shaded as before the edit.
        e2e.command("undo", wait=1.5)
        undone = shot_until("undone", lambda s: e2e.differs(shaded, s, area) == 0)
        check(e2e.differs(shaded, undone, area) == 0, "undo: the rounded box shaded as before the edit")
        e2e.command("redraw", wait=1.0)
        redrawn = shot_until("redrawn", lambda s: e2e.differs(shaded, s, area) == 0)
        check(e2e.differs(shaded, redrawn, area) == 0, "redraw: the rounded box shaded as before the edit")
        solids, _ = saved(d, "undone")
        check(len(solids) == 1 and abs(solids[0].get("volume", 0) - rounded) < 1e-6,
              "undo: the 50 long rounded box again: %r, was %r" % (solids, rounded))
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the edit and its undo")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(rounded_size, "a rounded box made longer is rebuilt at its new size", dump=DUMP))
