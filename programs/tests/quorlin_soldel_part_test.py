#!/usr/bin/env python3
"""One part of a combined solid deleted, in quorlin.exe on the test's own
display: two boxes extruded across each other and joined by "union";
"soldel", S (single parts), a click on the second box, Enter: the second
box goes and the first stays, whole and alone.  The drawing saved by a
played macro before and after is read back (solidops_dwbsolids, checked by
manifold-3d).  Screenshots are kept.

    quorlin_soldel_part_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_combine_test as combine  # noqa: E402  (boxes extruded and picked)

WORK = e2e.WORK
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""


def saved(d, name):
    dump = e2e.solids_dumped(d, name, DUMP)
    if not dump:
        return []
    return e2e.manifold_answers(dump)


def soldel_part():
    with e2e.running("soldel_part") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        boxes = combine.two_boxes(area)
        if not boxes:
            return
        _, one, two, _, tool, target = boxes
        # Each box alone, as extruded: the first is a trapezoid of sides 100
        # and 80, 50 high, the second a rectangle 100 x 50, both of one length.
        apart = saved(d, "apart")
        check(len(apart) == 2, "two boxes: %r" % apart)
        volumes = sorted(s.get("volume", 0) for s in apart)
        length = volumes[-1] / (100 * 50) if len(apart) == 2 else 0
        first = (100 + 80) / 2 * 50 * length
        check(len(apart) == 2 and abs(volumes[0] - first) < 1e-6, "the first box holds %r: %r" % (first, volumes))
        e2e.command("union", wait=0.8)
        e2e.click_at(*tool, wait=0.6)
        e2e.click_at(*target, wait=0.6)
        united = e2e.shot_until(os.path.join(WORK, "soldel_part_united.png"), lambda s: e2e.differs(two, s, area) > 0)
        e2e.keys("Escape")
        time.sleep(0.5)
        joined = saved(d, "united")
        check(len(joined) == 1 and joined[0].get("parts") == 2, "union: one solid of two parts: %r" % joined)

        e2e.command("soldel", wait=0.8)
        e2e.type_text("s")
        time.sleep(0.5)
        e2e.click_at(*tool, wait=0.8)
        e2e.shot_until(os.path.join(WORK, "soldel_part_picked.png"), lambda s: e2e.differs(united, s, area) > 0, 10)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        left = e2e.shot_until(os.path.join(WORK, "soldel_part_deleted.png"),
                              lambda s: e2e.differs(one, s, area) == 0)
        check(e2e.differs(one, left, area) == 0, "soldel: the first box shows alone, as it was extruded")
        after = saved(d, "deleted")
        check(len(after) == 1 and after[0].get("parts") == 1 and after[0].get("status") == "NoError"
              and abs(after[0].get("volume", 0) - first) < 1e-6,
              "soldel: the first box alone, whole: %r, was %r" % (after, first))
        log = e2e.error_log(d)
        check("internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(soldel_part, "S deletes one part of a combined solid", dump=DUMP))
