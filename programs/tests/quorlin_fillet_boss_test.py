#!/usr/bin/env python3
"""The foot of a boss rounded in quorlin.exe by a user on the test's own
display: a 200 x 200 x 25 plate ("box"), a shaft of diameter 50 stood up
on it by the move tool (turned about its own y axis, its origin moved to
z 10) and united with the plate by pointer ("union"); "fillet" with the
pointer over the foot circle, Space, Enter and radius 10 in the size
dialog.  Then "soledit" with the pointer over the rounding's middle line:
the rounding's own dialog takes radius 6 and the solid is made anew;
"solmove" moves the whole solid 50 along x, its rounding with it.
After each step the drawing is saved by a played macro and read back
(solidops_dwbsolids), its mesh checked by manifold-3d: one closed solid
whose volume is the one the in-process test of the same solids finds.
A copy of the last drawing opened shows the same picture and, saved
again, the same solid.  Screenshots are kept.

    quorlin_fillet_boss_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import math
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""

PLATE = ["25", "200", "200"]
SHAFT = ["50", "65"]
# The plate and the boss above it: 200 * 200 * 25 and 32 sides of radius
# 25 standing 50 high.
UNITED = 1e6 + 50 * 16 * 625 * math.sin(math.pi / 16)
# What the in-process test finds for the same solids rounded with 10 and 6
# (solidops/tests/fillet_tool_test.cpp).
ROUNDED = {10: 1101552.238574433, 6: 1098938.013775507}


shot = e2e.shots("fillet_boss")
shot_until = e2e.shots_until("fillet_boss")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)]


def drawn_since(before, after, empty, area):
    """The pixels that differ from before and are not background in after."""
    return [p for p in changed(before, after, area) if after.px(*p) != empty.px(*p)]


def apart(points, others, r):
    """The points with none of others within r (in x and in y)."""
    taken = set(others)
    return [p for p in points
            if not any((p[0] + dx, p[1] + dy) in taken for dx in range(-r, r + 1) for dy in range(-r, r + 1))]


def centre(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


def runs_along(points, start, towards, length=400):
    """The runs of points met walking from start in the direction of towards
    (a point), each as its middle pixel."""
    dx, dy = towards[0] - start[0], towards[1] - start[1]
    n = (dx * dx + dy * dy) ** 0.5 or 1.0
    taken, runs, run = set(points), [], []
    for k in range(length):
        p = (round(start[0] + dx / n * k), round(start[1] + dy / n * k))
        if p in taken:
            if not run or run[-1] != p:
                run.append(p)
        elif run:
            runs.append(run[len(run) // 2])
            run = []
    return runs


def first_solid(dump):
    """The volume of the first solid of the dump, in double precision, and
    the least and greatest corners of its box."""
    lines = open(dump).read().splitlines()
    _, _, _, nv, nt = lines[0].split()
    v = [[float(x) for x in line.split()] for line in lines[1:1 + int(nv)]]
    corners = ([min(p[k] for p in v) for k in range(3)], [max(p[k] for p in v) for k in range(3)])
    total = 0.0
    for line in lines[1 + int(nv):1 + int(nv) + int(nt)]:
        a, b, c = (v[int(i)] for i in line.split())
        total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                  + a[2] * (b[0] * c[1] - b[1] * c[0]))
    return total / 6, corners


def holds(d, name, parts, expected, what):
    """The drawing saved as name and read back: one closed solid of the
    parts for manifold-3d, whose volume (in double precision) is expected;
    the corners of its box, or None."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return
    solids = e2e.manifold_answers(dump)
    check(len(solids) == 1, "%s: one solid in the drawing: %r" % (name, solids))
    if len(solids) != 1:
        return
    s = solids[0]
    check(s.get("status") == "NoError" and s.get("genus") == 0,
          "%s: the solid is closed for manifold-3d: %r" % (name, s))
    check(s["parts"] == parts, "%s: %d parts in the combination: %r" % (name, parts, s))
    volume, corners = first_solid(dump)
    check(abs(s.get("volume", 0) - volume) < 1e-6 * volume,
          "%s: manifold-3d finds the volume of the mesh: %r, %r" % (name, s, volume))
    check(abs(volume - expected) < 1e-6, "%s: %s holds %r, not %r" % (name, what, volume, expected))
    return corners


def radius_dialog(radius):
    """The size dialog: its field emptied, the radius typed, Enter, OK;
    whether it closed, and the dialog's geometry."""
    if not e2e.wait_windows("Quorlin", 2):
        return False, None
    time.sleep(0.5)
    geometry = e2e.smallest_window("Quorlin")
    e2e.keys("End", *["BackSpace"] * 8)
    e2e.type_text(str(radius))
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.keys("Return")
    closed = e2e.wait_windows("Quorlin", 1)
    time.sleep(0.8)
    return closed, geometry


def boss():
    with e2e.running("fillet_boss") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.command("iso", wait=1.0)
        # Wire frames: the pick points are found on the edges.
        e2e.command("shademode", wait=1.0)
        empty = shot("empty3d")
        e2e.place_box(PLATE, empty, area, os.path.join(WORK, "fillet_boss_plate_placing.png"))
        plate = shot_until("plate", lambda s: e2e.differs(empty, s, area) > 10, seconds=5)

        # The shaft lies along x from its origin: turned about its own y
        # axis and moved up it stands sunk 15 into the plate.
        e2e.command("shaftprim", wait=0.8)
        check(e2e.fill_dialog(SHAFT), "shaftprim: its dialog takes the values")
        time.sleep(0.5)
        e2e.type_text("v")
        time.sleep(0.5)
        e2e.type_text("270")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.type_text("k")
        time.sleep(0.5)
        e2e.type_text("0,0,10")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")
        both = shot_until("both", lambda s: e2e.differs(plate, s, area) > 10)
        plate_px = changed(empty, plate, area)
        shaft_px = changed(plate, both, area)
        tool, target = apart(shaft_px, plate_px, 8), apart(plate_px, shaft_px, 12)
        check(tool and target, "pick points on the shaft and the plate: %d and %d" % (len(tool), len(target)))
        if not (tool and target):
            return

        e2e.command("union", wait=0.8)
        e2e.click_at(*tool[len(tool) // 2], wait=0.6)
        e2e.click_at(*target[len(target) // 2], wait=0.6)
        united = shot_until("united", lambda s: e2e.differs(both, s, area) > 10)
        e2e.keys("Escape")
        time.sleep(0.5)
        holds(d, "united", 2, UNITED, "the plate and the boss above it")

        # The foot circle: what the union draws anew, away from the rest.
        foot = drawn_since(both, united, empty, area)
        rest = [p for p in changed(empty, united, area) if p not in set(foot)]
        on_foot = apart(foot, rest, 15)
        check(on_foot, "union: a pick point on the foot circle alone (%d pixels drawn)" % len(foot))
        if not on_foot:
            return
        e2e.command("fillet", wait=0.8)
        pick = on_foot[len(on_foot) // 2]
        e2e.xdotool("mousemove", str(pick[0]), str(pick[1]))
        time.sleep(0.6)
        e2e.keys("space")
        time.sleep(0.8)
        e2e.keys("Return")
        closed, sized = radius_dialog(10)
        check(closed, "fillet: the size dialog takes radius 10")
        rounded = shot_until("rounded", lambda s: e2e.differs(united, s, area) > 10)
        e2e.keys("Escape")
        time.sleep(0.6)
        holds(d, "rounded", 3, ROUNDED[10], "the foot rounded with 10")

        # The rounding draws three circles about the foot: its tangent lines
        # on the boss and on the plate and the line half-way round between
        # them, which belongs to the rounding alone.
        lines = drawn_since(united, rounded, empty, area)
        f, s = centre(foot), centre(shaft_px)
        crossings = runs_along(lines, f, (2 * f[0] - s[0], 2 * f[1] - s[1]))
        check(len(crossings) == 3, "fillet: three lines of the rounding outside the foot: %r" % crossings)
        if len(crossings) != 3:
            return
        middle = crossings[1]
        e2e.command("soledit", wait=0.8)
        e2e.xdotool("mousemove", str(middle[0]), str(middle[1]))
        time.sleep(0.6)
        e2e.keys("space")
        check(e2e.wait_windows("Quorlin", 2), "soledit: a dialog opens for the rounding")
        time.sleep(0.5)
        shot("edit_dialog")
        closed, dialog = radius_dialog(6)
        check(closed, "soledit: the rounding's dialog takes radius 6")
        # The rounding's size dialog without the colour: its three rows as
        # high as the command's (the box's own dialog is far higher).
        check(dialog is not None and sized is not None and dialog[1] == sized[1],
              "soledit: the rounding's own size dialog, laid out as the command's: %r, %r" % (dialog, sized))
        edited = shot_until("edited", lambda s: e2e.differs(rounded, s, area) > 10)
        e2e.keys("Escape")
        time.sleep(0.6)
        before = holds(d, "edited", 3, ROUNDED[6], "the rounding made anew with 6")

        # The whole solid moved 50 along its x axis: the rounding's kept
        # mesh goes with it.
        e2e.command("solmove", wait=0.8)
        e2e.click_at(*target[len(target) // 2], wait=0.6)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.type_text("x")
        time.sleep(0.5)
        e2e.type_text("50")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        moved = shot_until("moved", lambda s: e2e.differs(edited, s, area) > 10)
        after = holds(d, "moved", 3, ROUNDED[6], "the moved solid")
        if before and after:
            shift = [after[0][k] - before[0][k] for k in range(3)]
            check(abs(shift[0] - 50) < 1e-9 and abs(shift[1]) < 1e-9 and abs(shift[2]) < 1e-9 and
                  all(abs(after[1][k] - before[1][k] - shift[k]) < 1e-9 for k in range(3)),
                  "solmove: the rounded solid moved 50 along x: %r" % shift)

        # A copy opened shows the same and, saved again, holds the same.
        shutil.copyfile(os.path.join(d, "moved.dwb"), os.path.join(d, "copy.dwb"))
        e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "copy.dwb")])
        check(e2e.wait_for(lambda: e2e.window_geometry("COPY") is not None or e2e.window_geometry("copy") is not None,
                           60), "open: the copy opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.0)
        e2e.command("view3d", wait=1.5)
        reopened = shot_until("reopened", lambda s: e2e.differs(moved, s, area) == 0, 10)
        if e2e.differs(moved, reopened, area):
            e2e.command("shademode", wait=1.0)
            reopened = shot_until("reopened", lambda s: e2e.differs(moved, s, area) == 0, 30)
        check(e2e.differs(moved, reopened, area) == 0, "open: the rounded boss shows as it was saved")
        holds(d, "reopened", 3, ROUNDED[6], "the reopened drawing saved again")

        log = e2e.error_log(d)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the roundings")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(boss, "all boss-rounding checks passed"))
