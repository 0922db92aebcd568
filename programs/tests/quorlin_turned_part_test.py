#!/usr/bin/env python3
"""A turned part made by "revolve" in quorlin.exe as a user draws it, on
the test's own display: two half sections of a stepped shaft (diameter 20
for 40, then 10 for 20), one closed along the axis, one open with its ends
on the axis.  The closed one, with the axis typed along its bottom edge,
is refused at once: the message box "A point of the contour lies on the
axis" shows within a second of the last key, and Enter answers it.  The
open one, its axis starting at its left end, turned by 180 degrees and
placed with Enter, makes one closed solid of half the shaft's volume
(read back from the saved drawing and checked by manifold-3d).
Screenshots are kept in the test directory.

    quorlin_turned_part_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""

STEPS = [(0, 10), (40, 10), (40, 5), (60, 5), (60, 0)]
CLOSED = [(0, 0)] + STEPS + [(0, 0)]
OPEN = [(100 + x, y) for x, y in [(0, 0)] + STEPS]
HALF_VOLUME = math.pi * (10 ** 2 * 40 + 5 ** 2 * 20) / 2


shot = e2e.shots("turned")


def typed_point(x, y):
    """A point typed as coordinates (K) with Enter."""
    e2e.type_text("K")
    time.sleep(0.3)
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")


def turned(run):
    d = run.dir
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    empty = shot("empty")
    e2e.typed_line(CLOSED)
    e2e.typed_line(OPEN)
    drawn = shot("drawn")
    box = e2e.changed_box(empty, drawn, area)
    check(box is not None, "the two half sections are drawn")
    if not box:
        return
    # Drawing millimetres to pixels: the sections span x 0..160, y 0..10.
    def px(x, y):
        return (int(round(box[0] + x * (box[2] - box[0]) / 160.0)), int(round(box[3] - y * (box[3] - box[1]) / 10.0)))

    e2e.command("revolve", wait=0.8)
    e2e.click_at(*px(20, 10), wait=0.8)
    e2e.keys("Return")
    time.sleep(1.0)
    typed_point(0, 0)
    time.sleep(0.8)
    e2e.type_text("K")
    time.sleep(0.3)
    e2e.type_text("60,0")
    start = time.time()
    e2e.keys("Return")
    shown = e2e.waited(lambda: e2e.windows_titled("Quorlin") > 1, 10)
    after = time.time() - start
    shot("refused")
    check(shown and after < 1.0, "revolve: the closed section on the axis is refused within a second: %.2f s" % after)
    if shown:
        e2e.keys("Return")
        check(e2e.waited(lambda: e2e.windows_titled("Quorlin") == 1, 5), "revolve: Enter answers the refusal")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.8)

    e2e.command("revolve", wait=0.8)
    e2e.click_at(*px(120, 10), wait=0.8)
    e2e.keys("Return")
    time.sleep(1.0)
    typed_point(100, 0)
    time.sleep(0.8)
    e2e.type_text("180")
    e2e.keys("Return")
    time.sleep(2.0)
    shot("placing")
    e2e.keys("Return")
    time.sleep(1.5)
    shot("turned")
    dump = e2e.solids_dumped(d, "turned", DUMP)
    if not dump:
        return
    solids = e2e.manifold_answers(dump)
    check(len(solids) == 1 and solids[0].get("status") == "NoError",
          "revolve: the open section makes one closed solid: %r" % solids)
    if solids:
        v = solids[0].get("volume", 0)
        check(abs(v - HALF_VOLUME) < 0.02 * HALF_VOLUME,
              "revolve: half a turn holds half the shaft: %.1f for %.1f" % (v, HALF_VOLUME))


def main():
    if not DUMP:
        print("the dump program not built")
        return 77
    e2e.register_install(e2e.IMAGE)
    with e2e.running("turned") as run:
        if run:
            turned(run)
            e2e.ran_cleanly(run)
    return e2e.report("a turned part from an open half section, the closed one on the axis refused at once")


if __name__ == "__main__":
    sys.exit(main())
