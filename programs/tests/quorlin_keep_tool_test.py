#!/usr/bin/env python3
"""A difference that keeps its tool, in quorlin.exe on the test's own
display, with a standard part stored at several levels as the tool: a box
is placed, a bearing of the part library is inserted across it (its dialog
answered by a played macro), "subtractk" with the bearing picked as the
tool and the box as the target, the first choice of the variant menu
taken.  The drawing is saved before and after and read back with the
independent decoder: the box has become a combined solid and the bearing
stands as it was, with its stored levels (screenshots kept).

    quorlin_keep_tool_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "mech", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_library3d_test as library  # noqa: E402  (the part dialog's items)

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("keeptool")
shot_until = e2e.shots_until("keeptool")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2) if a.px(x, y) != b.px(x, y)]


def model(run, name):
    """The drawing saved as name, as the decoder reads it: the ids and
    combination numbers of its top-level solids, and the number of parts
    stored at other levels."""
    dump = e2e.saved_drawing(run, name)
    return [(int(w[3]), int(w[4])) for w in (l.split() for l in dump.get("solid", []))], len(dump.get("part", []))


def apart(pixels, others, r=12):
    return [p for p in pixels if all(abs(p[0] - q[0]) > r or abs(p[1] - q[1]) > r for q in others)]


def box_and_bearing(run, prefix, area, shot, shot_until):
    """A 60 mm box placed in the view from below in wire frames and the
    bearing of the part library inserted across its front (its dialog
    answered by a played macro): (the model before as model() reads it, the
    number of parts at other levels, the shots of the empty view, of the
    box and of both, points on the bearing and on the box away from the
    other), or None."""
    e2e.command("view3d", wait=1.5)
    e2e.command("bottom", wait=1.0)
    # Wire frames: the picks are made on the solids' edges.
    e2e.command("shademode", wait=1.0)
    empty = shot("empty")
    e2e.place_box(["60", "60", "60"], empty, area, os.path.join(WORK, prefix + "_placing.png"))
    box = shot_until("box", lambda s: e2e.differs(empty, s, area) > 20)
    e2e.play(run.dir, "bearing.mcr", ["CmdN;+;124", "File;+;" + library.win(library.LIBRARY),
                                      library.panel(library.ROWS, 4, "6204-2RS"),
                                      library.panel(library.OK, 1, ";")])
    time.sleep(6.0)
    e2e.keys("Return")
    both = shot_until("both", lambda s: e2e.differs(box, s, area) > 20, 30)
    before, levels = model(run, "before.dwb")
    check(len(before) == 2 and levels > 0, "the box and the bearing with its levels are in the model: %r, %d"
          % (before, levels))
    if len(before) != 2 or not levels:
        return None
    box_px = changed(empty, box, area)
    bearing_px = [p for p in changed(box, both, area) if box.px(*p) == empty.px(*p)]
    tool, target = apart(bearing_px, box_px), apart(box_px, bearing_px)
    check(tool and target, "pick points on the bearing and the box: %d and %d" % (len(tool), len(target)))
    if not (tool and target):
        return None
    return before, levels, empty, box, both, tool, target


def subtract_keeping(tool, target, before, area, shot, shot_until):
    """subtractk with the tool and the target clicked, the first choice of
    the variant menu taken; the view afterwards."""
    e2e.command("subtractk", wait=0.8)
    e2e.click_at(*tool, wait=0.8)
    e2e.click_at(*target, wait=1.0)
    # The bearing's level 8 is marked: the menu asks what to subtract.
    shot("menu")
    e2e.type_text("1")
    time.sleep(0.5)
    e2e.keys("Return")
    after = shot_until("difference", lambda s: e2e.differs(before, s, area) > 0, 30)
    for _ in range(2):
        e2e.keys("Escape")
        time.sleep(0.6)
    return after


def keep_tool():
    with e2e.running("keeptool") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        made = box_and_bearing(run, "keeptool", area, shot, shot_until)
        if not made:
            return
        before, levels, _, _, both, tool, target = made
        subtract_keeping(tool[len(tool) // 2], target[len(target) // 2], both, area, shot, shot_until)
        after, kept_levels = model(run, "after.dwb")
        ids = [s[0] for s in after]
        check(all(s[0] in ids for s in before) and kept_levels == levels,
              "the bearing stays with its stored levels: %r, %d parts at other levels, %d before"
              % (after, kept_levels, levels))
        # The list is newest first: the box, placed first, is the last.
        box_id = before[-1][0]
        check(any(s[0] == box_id and s[1] for s in after), "the box is now a combined solid: %r" % after)

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the difference")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(keep_tool, "all keep-the-tool checks passed"))
