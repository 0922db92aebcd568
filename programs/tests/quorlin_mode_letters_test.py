#!/usr/bin/env python3
"""The mode letters of the status panel in quorlin.exe, typed by a user on
the test's own display: "cursmode1" four times shows the cursor constraint's
letter, a new one each time until the fourth, which shows the second's
again; "cursmode0" takes it away; "stepset" with its dialog taken as it
stands adds the cursor step's letter in the next place, "stepoff" takes it
away.  Screenshots of the status panel kept in the test directory.

    quorlin_mode_letters_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def changed_box(a, b, box):
    """The box (x0, y0, x1, y1) of the pixels that differ; None without any."""
    x0, y0, x1, y1 = box
    pts = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)]
    if not pts:
        return None
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def mode_letters():
    with e2e.running("mode_letters") as run:
        if not run:
            return
        w = run.geometry[0]
        # The status panel's upper part: the level, readout and mode rows.
        panel = (w - 165, 60, w - 5, 160)
        n = [0]

        def shot(name):
            e2e.park_pointer()
            time.sleep(0.3)
            n[0] += 1
            return e2e.Shot(os.path.join(WORK, "mode_letters_%d_%s.png" % (n[0], name)))

        start = shot("start")
        states = []
        for name in ("O", "H", "V", "H_again"):
            e2e.command("cursmode1", wait=0.8)
            states.append(shot(name))
        o, h, v, h2 = states
        box_o = changed_box(start, o, panel)
        check(box_o is not None, "cursmode1: a letter shows in the status panel")
        check(e2e.differs(o, h, panel, step=1) > 0, "cursmode1 again: another letter")
        check(e2e.differs(h, v, panel, step=1) > 0 and e2e.differs(o, v, panel, step=1) > 0,
              "cursmode1 a third time: a third letter")
        check(e2e.differs(h, h2, panel, step=1) == 0, "cursmode1 a fourth time: the second letter again")
        for s in (h, v):
            b = changed_box(start, s, panel)
            check(b is not None and abs(b[0] - box_o[0]) < 4 and abs(b[1] - box_o[1]) < 4,
                  "each constraint letter in the same place: %r, %r" % (b, box_o))
        e2e.command("cursmode0", wait=0.8)
        off = shot("off")
        check(e2e.differs(start, off, panel, step=1) == 0, "cursmode0: no letter")

        e2e.command("stepset", wait=0.3)
        check(e2e.wait_windows("Quorlin", 2, seconds=15), "stepset: its dialog opens")
        time.sleep(0.5)
        for _ in range(3):
            e2e.keys("Return")
            time.sleep(0.4)
        check(e2e.wait_windows("Quorlin", 1, seconds=15), "stepset: the dialog closes")
        step = shot("S")
        box_s = changed_box(start, step, panel)
        check(box_s is not None and box_o is not None and box_s[0] > box_o[2] and abs(box_s[3] - box_o[3]) < 4,
              "stepset: a letter shows in the place after the constraint's: %r, %r" % (box_s, box_o))
        e2e.command("stepoff", wait=0.8)
        check(e2e.differs(start, shot("step_off"), panel, step=1) == 0, "stepoff: no letter")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(mode_letters, "all mode letter checks passed"))
