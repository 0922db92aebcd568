#!/usr/bin/env python3
"""Copies of a rounded box in quorlin.exe, typed and pointed by a user on the
test's own display.  A box gets one edge rounded; "solmove" with '*' moves
it and leaves an identical copy where it stood; a second edge rounded on
that copy is carried over to the moved box; "solmove" with '+' moves the
copy and leaves a plain copy in its place; "soledit" makes the plain copy
longer.  The drawing is saved, opened again and saved once more, and each
file is read back with the independent decoder: every rounding of every
copy names the parts of its own combined solid, and no rounding is lost
(screenshots kept).

    quorlin_rounded_copies_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_fillet_test as rounding  # noqa: E402  (its pick helpers)

check = e2e.check
differs = rounding.differs

# The words of a rounding's edge reference that name parts.
PART_WORDS = (1, 3, 5, 7, 8)


shot = e2e.shots("rcopies")
shot_until = e2e.shots_until("rcopies")


def combinations(dump):
    """The combined solids of a saved drawing as the decoder reads them:
    combo number -> (ids of its parts, list of the part ids each rounding of
    it names).  The rounding lines follow the rounding tool bodies in order."""
    combos = {}
    tools = []
    for line in dump.get("solid", []) + dump.get("part", []):
        words = line.split()
        kind, sid, combo = int(words[1]), int(words[3]), int(words[4])
        combos.setdefault(combo, (set(), []))[0].add(sid)
        if 64 <= kind <= 67:
            tools.append(combo)
    for combo, line in zip(tools, dump.get("rounding", [])):
        records = [int(v) for v in line.split("|")[-1].split()]
        named = {records[10 * r + k] for r in range(len(records) // 10) for k in PART_WORDS}
        combos[combo][1].append(named - {0})
    return combos


def check_roundings(run, name, count):
    """The drawing saved as name: every rounding names parts of its own
    combination only, and there are count roundings in all."""
    what = name
    combos = combinations(e2e.saved_drawing(run, name))
    total = sum(len(r) for _, r in combos.values())
    check(total == count, "%s: %d roundings in the file, %d wanted: %r" % (what, total, count, combos))
    for combo, (ids, roundings) in combos.items():
        for named in roundings:
            check(named and named <= ids, "%s: a rounding of combination %d names parts %r of its own %r"
                  % (what, combo, sorted(named), sorted(ids)))
    return combos


def move_copying(point, mode, axis, distance):
    """solmove: the solid under point selected, the copy mode letter, a
    shift along the axis, Enter leaves the copy, Escape ends."""
    e2e.command("solmove", wait=0.8)
    e2e.xdotool("mousemove", str(point[0]), str(point[1]))
    time.sleep(0.5)
    e2e.keys("space")
    time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.6)
    e2e.type_text(mode)
    time.sleep(0.4)
    e2e.type_text(axis)
    time.sleep(0.5)
    e2e.type_text(distance)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Return")
    time.sleep(1.0)
    for _ in range(2):
        e2e.keys("Escape")
        time.sleep(0.6)


def copies():
    with e2e.running("rcopies") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty3d, box, first, second = rounding.box_in_view(area, shot_until)
        if not (first and second):
            return
        rounded = rounding.pick_edge_and_size("fillet", first, box, area)
        check(differs(box, rounded, area) > 10, "fillet: the edge is rounded")

        # The identical copy stays where the box stood, the box moves away.
        move_copying(second, "*", "x", "150")
        identical = shot_until("identical", lambda s: differs(rounded, s, area) > 10)
        # Rounding the copy's second edge rounds the moved box's too.
        carried = rounding.pick_edge_and_size("fillet", second, identical, area)
        check(differs(identical, carried, area) > 10, "fillet on the identical copy: the edge is rounded")
        third = rounding.vertical_edge(empty3d, carried, area)
        check(third is not None, "a third edge of the copy to pick")
        if not third:
            return
        # A plain copy stays in its place, the identical copy moves away.
        move_copying(third, "+", "z", "150")
        plain = shot_until("plain", lambda s: differs(carried, s, area) > 10)
        check_roundings(run, "copied.dwb", 6)

        # The plain copy made longer: its roundings follow its new edges.
        e2e.command("soledit", wait=0.8)
        e2e.xdotool("mousemove", str(third[0]), str(third[1]))
        time.sleep(0.5)
        e2e.keys("space")
        check(e2e.wait_windows("Quorlin", 2), "soledit: the box's dialog opens")
        time.sleep(0.5)
        e2e.keys("End", *["BackSpace"] * 6)
        check(rounding.close_dialog(["50"]), "soledit: the box's dialog takes the new length")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(1.0)
        longer = shot_until("longer", lambda s: differs(plain, s, area) > 10)
        check(differs(plain, longer, area) > 10, "soledit: the plain copy changes")
        check_roundings(run, "edited.dwb", 6)
        shutil.copyfile(os.path.join(run.dir, "edited.dwb"), os.path.join(run.dir, "again.dwb"))
        e2e.play(run.dir, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(run.dir, "again.dwb")])
        check(e2e.wait_for(lambda: e2e.window_geometry("AGAIN") is not None
                           or e2e.window_geometry("again") is not None, 60),
              "open: the saved drawing opens: %r %s" % (e2e.titles(), e2e.error_log(run.dir)))
        time.sleep(1.0)
        # The 3D view evaluates every combination again from its tree.
        e2e.command("view3d", wait=2.0)
        shot("reopened")
        check_roundings(run, "reopened.dwb", 6)

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the copies")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(copies, "all rounded-copy checks passed"))
