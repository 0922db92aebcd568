#!/usr/bin/env python3
"""A rounded standard part stored at several levels, kept as the tool of a
difference, then the target edited, in quorlin.exe on the test's own
display: a 60 mm box and the bearing of the part library across its front
(as the keep-the-tool run makes them); "fillet" radius 0.5 on an edge of
the bearing's outer ring; "subtractk" with the bearing as the tool and the
box as the target, the first choice of the variant menu; "soledit" on the
box, its first size 70.  Each drawing is saved by a played macro and read
back with the independent decoder: every rounding names parts of its own
combined solid (the copy in the box's combination rounds its own edges,
not the bearing's), none is lost, and solidops_dwbsolids evaluates every
combination from the file, the bearing closed for manifold-3d.
Screenshots are kept.

    quorlin_rounded_tool_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_keep_tool_test as keeping  # noqa: E402  (the box and the bearing)
import quorlin_rounded_copies_test as copies  # noqa: E402  (the roundings read back)
import quorlin_rounded_size_test as sizes  # noqa: E402  (the size dialog)

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""
# The bearing at level 4 with its rounding, and the box cut by a copy of it.
BEARING_PARTS = 13


def shot(name):
    e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "rtool_%s.png" % name))


def shot_until(name, cond, seconds=20):
    e2e.park_pointer()
    return e2e.shot_until(os.path.join(WORK, "rtool_%s.png" % name), cond, seconds)


def closed_solids(d, name):
    """manifold-3d's answer for each solid of the drawing saved as name."""
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return []
    return e2e.manifold_answers(dump)


def saved_checked(run, name, count, parts):
    """The drawing saved as name: its roundings (count of them) name parts of
    their own combination, and the solids evaluated from the file are
    combinations of the parts counts given.  The
    bearing alone is closed (its balls are shells of their own); the box
    cut by it touches the balls and is not checked for that."""
    combos = copies.check_roundings(run, name + ".dwb", count)
    solids = closed_solids(run.dir, name + "_solids")
    check(sorted(s.get("parts") for s in solids) == sorted(parts),
          "%s: the combinations evaluated from the file: %r, parts %r wanted" % (name, solids, parts))
    bearing = [s for s in solids if s.get("parts") == BEARING_PARTS]
    check(bearing and bearing[0].get("status") == "NoError", "%s: the bearing is closed: %r" % (name, bearing))
    return combos, solids


def rounded_tool():
    with e2e.running("rtool") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        made = keeping.box_and_bearing(run, "rtool", area, shot, shot_until)
        if not made:
            return
        _, _, empty, box, both, tool, target = made
        # The bearing at level 4, whose rings have plain edges.
        e2e.play(run.dir, "switch4.mcr", ["CmdN;+;393", keeping.library.panel(keeping.library.TARGET_LEVEL_4, 1),
                                          keeping.library.panel(keeping.library.SWITCH_ALL, 1)])
        both = e2e.settled_shot(os.path.join(WORK, "rtool_level4.png"), both, area)
        tool = [p for p in keeping.changed(box, both, area) if box.px(*p) == empty.px(*p)]
        tool = keeping.apart(tool, keeping.changed(empty, box, area))
        check(tool, "level 4: the bearing shows beside the box")
        if not tool:
            return
        # An edge of the outer ring: the outer side lines of the bearing
        # below the box, seen edge-on, near the bearing's lowest point.
        low = max(p[1] for p in tool)
        below = [p for p in tool if p[1] > max(q[1] for q in target) + 10]
        left, right = min(p[0] for p in below), max(p[0] for p in below)
        candidates = [(x, y) for y in (low - 4, low - 8, low - 14) for x in (left, right)]
        # The first point where Space takes an edge and Enter opens the size
        # dialog (Enter with no edge taken ends the command).
        asked = False
        for c in candidates:
            e2e.command("fillet", wait=0.8)
            e2e.xdotool("mousemove", str(c[0]), str(c[1]))
            time.sleep(0.6)
            e2e.keys("space")
            time.sleep(0.8)
            shot("edge_%d_%d" % c)
            e2e.keys("Return")
            if e2e.wait_windows("Quorlin", 2, 5):
                asked = True
                break
            e2e.keys("Escape")
            time.sleep(0.6)
        check(asked, "fillet: an edge of the bearing's outer ring is taken: %r" % candidates)
        if not asked:
            return
        check(sizes.size_dialog(0.5), "fillet: the size dialog takes radius 0.5")
        rounded = shot_until("rounded", lambda s: e2e.differs(both, s, area) > 0)
        e2e.keys("Escape")
        time.sleep(0.6)
        saved_checked(run, "rounded", 1, [1, BEARING_PARTS])
        before_difference = rounded

        # The rounded bearing kept as the tool of a difference.
        keeping.subtract_keeping(tool[len(tool) // 2], target[len(target) // 2], before_difference, area, shot,
                                 shot_until)
        saved_checked(run, "kept", 2, [BEARING_PARTS, BEARING_PARTS + 1])

        # The box edited: its combination is evaluated again with the
        # rounded copy of the bearing.
        e2e.command("soledit", wait=0.8)
        p = target[len(target) // 2]
        e2e.xdotool("mousemove", str(p[0]), str(p[1]))
        time.sleep(0.6)
        e2e.keys("space")
        check(e2e.wait_windows("Quorlin", 2), "soledit: the box's dialog opens")
        time.sleep(0.5)
        e2e.keys("End", *["BackSpace"] * 8)
        e2e.type_text("70")
        for _ in range(4):
            e2e.keys("Return")
            time.sleep(0.3)
        check(e2e.wait_windows("Quorlin", 1), "soledit: the box's dialog takes 70 and closes")
        time.sleep(1.0)
        check(e2e.windows_titled("Quorlin") == 1, "soledit: no message: the combination is evaluated again")
        e2e.keys("Escape")
        time.sleep(0.6)
        shot("edited")
        saved_checked(run, "edited", 2, [BEARING_PARTS, BEARING_PARTS + 1])

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the edit")
        e2e.quit_by_typing(prog)


def main():
    if not DUMP:
        print("the dump program is not built")
        return 77
    e2e.register_install(e2e.IMAGE)
    rounded_tool()
    return e2e.report("a rounded tool with its levels, kept by a difference and edited, rounds its own edges")


if __name__ == "__main__":
    sys.exit(main())
