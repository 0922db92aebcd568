#!/usr/bin/env python3
"""Rounding and chamfering solid edges in quorlin.exe, typed and pointed by a
user on the test's own display: a box primitive; "fillet" with the pointer
over one of its edges, Space and Enter, OK in the size dialog: the edge is
rounded; "fillet1" chamfers another edge the same way; "soledit" makes the
box longer and the rounding follows it; the drawing saved and a copy opened
shows the same picture (screenshots kept).

    quorlin_fillet_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def differs(a, b, box):
    """How many pixels of the box differ between two shots (every row:
    the lines a rounding adds may all fall on odd rows)."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y))


def vertical_edge(empty, drawn, area):
    """The middle of the longest vertical run of changed pixels."""
    x0, y0, x1, y1 = area
    best = None
    for x in range(x0, x1):
        run = 0
        for y in range(y0, y1):
            if empty.px(x, y) != drawn.px(x, y):
                run += 1
                if best is None or run > best[0]:
                    best = (run, x, y - run // 2)
            else:
                run = 0
    return (best[1], best[2]) if best and best[0] >= 10 else None


def shot(name, park=True):
    if park:
        e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "fillet_%s.png" % name))


shot_until = e2e.shots_until("fillet")


def close_dialog(values=()):
    """The dialog over the main window: each value typed with Enter, then
    Enter until it closes; whether it closed."""
    if not e2e.wait_windows("Quorlin", 2):
        return False
    time.sleep(0.5)
    for v in values:
        e2e.type_text(v)
        e2e.keys("Return")
        time.sleep(0.3)
    for _ in range(10):
        if e2e.windows_titled("Quorlin") < 2:
            break
        e2e.keys("Return")
        time.sleep(0.4)
    closed = e2e.wait_windows("Quorlin", 1)
    time.sleep(0.8)
    return closed


def edges_apart(empty, drawn, area, taken, apart=12):
    """The middle of the longest horizontal run of changed pixels whose row
    lies apart from the rows already taken."""
    x0, y0, x1, y1 = area
    best = None
    for y in range(y0, y1):
        if any(abs(y - t[1]) < apart for t in taken):
            continue
        run = 0
        for x in range(x0, x1):
            if empty.px(x, y) != drawn.px(x, y):
                run += 1
                if best is None or run > best[0]:
                    best = (run, x - run // 2, y)
            else:
                run = 0
    return (best[1], best[2]) if best and best[0] >= 10 else None


def pick_edge_and_size(name, edge, before, area):
    """The command, the pointer over the edge, Space, Enter and OK in the
    size dialog; Escape ends the next pick.  The view afterwards."""
    e2e.command(name, wait=0.8)
    e2e.xdotool("mousemove", str(edge[0]), str(edge[1]))
    time.sleep(0.6)
    e2e.keys("space")
    time.sleep(0.8)
    e2e.keys("Return")
    check(close_dialog(), "%s: the size dialog opens and OK closes it" % name)
    after = shot_until(name, lambda s: differs(before, s, area) > 10)
    e2e.keys("Escape")
    time.sleep(0.6)
    return after


def box_in_view(area, shot_until):
    """The 3D view seen from below in wire frames and a 30 x 40 x 20 box
    placed in it: the shots of the empty view and of the box, and two of its
    edges on the screen (None when they were not found)."""
    e2e.command("view3d", wait=1.5)
    # Seen from below, the box's edges lie apart on the screen.
    e2e.command("bottom", wait=1.0)
    # Wire frames: the pick points are found on the box's edges.
    e2e.command("shademode", wait=1.0)
    empty3d = shot_until("empty3d", lambda s: True)
    e2e.command("box", wait=0.8)
    check(close_dialog(["30", "40", "20"]), "box: its dialog takes the values")
    placing = shot_until("placing", lambda s: differs(empty3d, s, area) > 10)
    e2e.keys("Return")
    box = shot_until("box", lambda s: differs(placing, s, area) > 0, seconds=5)
    first = edges_apart(empty3d, box, area, [])
    second = edges_apart(empty3d, box, area, [first]) if first else None
    check(first and second, "box: two edges to pick: %r %r" % (first, second))
    return empty3d, box, first, second


def fillet():
    with e2e.running("fillet") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty3d, box, first, second = box_in_view(area, shot_until)
        if not (first and second):
            return

        rounded = pick_edge_and_size("fillet", first, box, area)
        check(differs(box, rounded, area) > 10, "fillet: the edge is rounded")
        chamfered = pick_edge_and_size("fillet1", second, rounded, area)
        check(differs(rounded, chamfered, area) > 10, "fillet1: the edge is chamfered")

        # The box made longer: its first value 30 becomes 50 and the
        # rounding and chamfer are made anew along the new edges.
        third = vertical_edge(empty3d, chamfered, area)
        check(third is not None, "a third edge of the box to pick")
        if third:
            e2e.command("soledit", wait=0.8)
            e2e.xdotool("mousemove", str(third[0]), str(third[1]))
            time.sleep(0.5)
            e2e.keys("space")
            # The field shows the old length with the cursor after it.
            check(e2e.wait_windows("Quorlin", 2), "soledit: the box's dialog opens")
            time.sleep(0.5)
            e2e.keys("End", *["BackSpace"] * 6)
            check(close_dialog(["50"]), "soledit: the box's dialog takes the new length")
            time.sleep(1.0)
            e2e.keys("Escape")
            time.sleep(1.0)
            longer = shot_until("longer", lambda s: differs(chamfered, s, area) > 10)
            check(differs(chamfered, longer, area) > 10, "soledit: the box and its features change")
            # The longer box stays in the view: nothing drawn at its edges.
            x0, y0, x1, y1 = area
            edge = [(x, y) for x in range(x0, x1) for y in (y0, y0 + 1, y1 - 2, y1 - 1)
                    if empty3d.px(x, y) != longer.px(x, y)]
            edge += [(x, y) for y in range(y0, y1) for x in (x0, x0 + 1, x1 - 2, x1 - 1)
                     if empty3d.px(x, y) != longer.px(x, y)]
            check(not edge, "soledit: the longer box shows whole in the view: %r" % edge[:4])
        else:
            longer = chamfered

        d = run.dir
        path = os.path.join(d, "rounded.dwb")
        e2e.play(d, "saveas.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "rounded.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(path), 60), "saveas: the drawing is written: %s" % e2e.error_log(d))
        time.sleep(1.0)
        shutil.copyfile(path, os.path.join(d, "copy.dwb"))
        e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "copy.dwb")])
        opened = e2e.wait_for(lambda: e2e.window_geometry("COPY") is not None or e2e.window_geometry("copy") is not None,
                              60)
        if not opened:
            shot("open_waits", park=False)
        check(opened, "open: the copy opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.0)
        e2e.command("view3d", wait=1.5)
        reopened = shot_until("reopened", lambda s: differs(longer, s, area) == 0, 10)
        if differs(longer, reopened, area):
            e2e.command("shademode", wait=1.0)
            reopened = shot_until("reopened", lambda s: differs(longer, s, area) == 0, 30)
        check(differs(longer, reopened, area) == 0, "open: the rounded box shows as it was saved")

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the roundings")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    fillet()
    return e2e.report("all rounding checks passed")


if __name__ == "__main__":
    sys.exit(main())
