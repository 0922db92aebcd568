#!/usr/bin/env python3
"""Hatching in quorlin.exe, typed and clicked by a user on the test's own
display.  A rectangle is drawn as a line and a polyline, and a square as
one closed polyline beside it.  "hatchpick" hatches the rectangle at 45
degrees (its two entities picked with the mouse, Enter hatches) and then,
in the same command, the square; "pattpick" shows the pattern preview,
steps through every shipped pattern (a picture of each is kept as
hatch_pattern_NN.png) and hatches a third region with the pattern chosen;
"sectprops" measures the rectangle found from a point inside and shows
its results; "hatchpat"
redefines the first pattern, which the user's "hatch.con" then holds.
What the commands drew is read from screenshots compared with the drawing
before; the last screenshot is kept as hatch_regions.png.

    quorlin_hatch_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
PATTERNS = 11

check = e2e.check


def changed_count(a, b, view, y, x0, x1):
    return e2e.changed_count(a, b, view, y, x0, x1)


def wait_for_change(before, what, seconds=20):
    return e2e.wait_for_change(before, os.path.join(WORK, what), seconds)


def hatching():
    with e2e.running("hatch") as run:
        if not run:
            return
        d, prog = run.dir, run.prog
        empty = e2e.Shot(os.path.join(WORK, "hatch_empty.png"))
        e2e.typed_line([(100, 100), (300, 100)])
        e2e.park_pointer()
        first = e2e.Shot(os.path.join(WORK, "hatch_first_line.png"))
        hrun = e2e.longest_run(empty, first)
        check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
        view = e2e.View(hrun, 200)
        e2e.typed_line([(300, 100), (300, 200), (100, 200), (100, 100)])
        e2e.typed_line([(315, 100), (395, 100), (395, 180), (315, 180), (315, 100)])
        e2e.typed_line([(100, 230), (300, 230), (300, 290), (100, 290), (100, 230)])
        e2e.typed_line([(315, 230), (395, 230), (395, 290), (315, 290), (315, 230)])
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "hatch_drawn.png"))

        # Plain hatching: angle 45, spacing 10; the rectangle from its two
        # entities, then the square in the same command.
        e2e.command("hatchpick")
        time.sleep(0.5)
        e2e.type_text("45,10")
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.click(view, 200, 100, wait=0.6)
        e2e.click(view, 300, 150, wait=0.6)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.click(view, 355, 100, wait=0.6)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.park_pointer()
        plain = e2e.Shot(os.path.join(WORK, "hatch_plain.png"))
        inside = changed_count(drawn, plain, view, 150, 105, 295)
        check(inside >= 10, "hatchpick: %d pixels of hatch lines across the rectangle" % inside)
        square = changed_count(drawn, plain, view, 150, 320, 390)
        check(square >= 3, "hatchpick: %d pixels of hatch lines across the square" % square)
        outside = changed_count(drawn, plain, view, 215, 100, 400) + changed_count(drawn, plain, view, 150, 303, 312)
        check(outside == 0, "hatchpick: %d pixels changed outside the regions" % outside)
        third = changed_count(drawn, plain, view, 260, 105, 295)
        check(third == 0, "hatchpick: the third region is left alone (%d)" % third)

        # Cross hatching: the switch key F4 at the settings turns it on; at
        # 0 degrees, 10 apart, the fourth region gets lines both ways.
        e2e.command("hatchpick")
        time.sleep(0.5)
        e2e.keys("F4")
        time.sleep(0.5)
        e2e.type_text("0,10")
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.click(view, 355, 230, wait=0.6)
        e2e.keys("Return")
        e2e.park_pointer()

        def across(shot):
            return (changed_count(plain, shot, view, 265, 320, 390),
                    sum(1 for y in range(235, 286) if e2e.changed_near(plain, shot, *view.at(357, y), 0)))
        crossed = e2e.shot_until(os.path.join(WORK, "hatch_cross.png"), lambda s: min(across(s)) >= 3)
        vertical, horizontal = across(crossed)
        check(vertical >= 3 and horizontal >= 3,
              "hatchpick with F4: cross hatching, %d vertical and %d horizontal lines met" % (vertical, horizontal))
        e2e.keys("Escape")
        time.sleep(0.6)
        plain = e2e.Shot(os.path.join(WORK, "hatch_plain_cross.png"))

        # Pattern hatching: the preview shows every pattern in turn (focus
        # on "Next", Enter), the last one before the first comes back; OK.
        e2e.command("pattpick", wait=0)
        preview = wait_for_change(plain, "hatch_preview.png")
        check(preview is not None, "pattpick: the preview opened")
        if preview is not None:
            shutil.copy(preview.path, os.path.join(WORK, "hatch_pattern_01.png"))
            e2e.keys("shift+Tab", "shift+Tab")
            time.sleep(0.4)
            last, second = preview, None
            for n in range(2, PATTERNS + 3):
                e2e.keys("Return")
                shot = wait_for_change(last, "hatch_pattern_%02d.png" % n, 10)
                check(shot is not None, "pattpick: the preview shows pattern %d" % n)
                if shot is None:
                    break
                second = second or shot
                last = shot
            # Next on the last pattern shows the first: one more gives the
            # second again, exactly as it was shown the first time.
            check(last.data == second.data, "pattpick: Next after the last pattern shows the first again")
            for n in (PATTERNS + 1, PATTERNS + 2):
                if os.path.exists(os.path.join(WORK, "hatch_pattern_%02d.png" % n)):
                    os.remove(os.path.join(WORK, "hatch_pattern_%02d.png" % n))
            # On to the first pattern again (Next wraps), then OK.
            for _ in range(PATTERNS - 1):
                e2e.keys("Return")
                last = wait_for_change(last, "hatch_pattern_chosen.png", 10) or last
            e2e.keys("Tab", "Tab")
            time.sleep(0.3)
            e2e.Shot(os.path.join(WORK, "hatch_pattern_chosen.png"))
            e2e.keys("Return")
            time.sleep(1.0)
            e2e.click(view, 200, 230, wait=0.6)
            e2e.keys("Return")
            time.sleep(1.5)
            e2e.keys("Escape")
            time.sleep(0.6)
        e2e.park_pointer()
        regions = e2e.Shot(os.path.join(WORK, "hatch_regions.png"))
        third = changed_count(plain, regions, view, 260, 105, 295)
        check(third >= 5, "pattpick: %d pixels of the pattern across the third region" % third)
        check(changed_count(plain, regions, view, 215, 100, 400) == 0, "pattpick: nothing outside the region")
        shutil.copy(regions.path, os.path.join(WORK, "hatch_regions_kept.png"))

        # Section properties of the rectangle: the strips dialog (OK), the
        # picks, Enter, the results; Cancel ends.
        e2e.command("sectprops", wait=0)
        dialog = wait_for_change(regions, "hatch_sect_dialog.png")
        check(dialog is not None, "sectprops: the strips dialog opened")
        e2e.keys("Return")
        time.sleep(1.0)
        # The region from a point inside: its bottom edge, then the point.
        e2e.click(view, 200, 100, wait=0.6)
        e2e.click(view, 200, 150, wait=1.0)
        e2e.park_pointer()
        before = e2e.Shot(os.path.join(WORK, "hatch_sect_picked.png"))
        e2e.keys("Return")
        results = wait_for_change(before, "hatch_sect_results.png", 30)
        check(results is not None, "sectprops: the results are shown")
        e2e.keys("Escape")
        time.sleep(1.0)
        e2e.keys("Escape", "Escape")
        time.sleep(1.0)

        # The pattern editor: the first pattern becomes one family at 30
        # degrees of dashes 2 and 0.5, checked in the preview and saved.
        e2e.command("hatchpat", wait=0)
        e2e.park_pointer()
        time.sleep(2.0)
        e2e.keys("Return")   # the first pattern
        time.sleep(0.8)
        for answer in ("1", "30", "1", "1", "2", "1", "2", "0.5"):
            e2e.type_text(answer)
            e2e.keys("Return")
            time.sleep(0.5)
        time.sleep(1.0)
        e2e.keys("Return")   # the check: OK saves
        time.sleep(1.5)
        e2e.keys("Escape")
        time.sleep(1.0)
        try:
            with open(os.path.join(d, "cfg", "hatch.con"), "rb") as f:
                saved = f.read().decode("ascii")
        except OSError:
            saved = ""
        body = saved.split("\r\n\r\n", 2)
        check(len(body) == 3 and body[2].startswith("1\r\n30.00\r\n1\r\n  1\r\n    2 1\r\n    2.00 0.50\r\n"),
              "hatchpat: the first pattern saved: %r" % saved[-400:])

        e2e.each_command_runs(run, ())
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(hatching, "all hatching checks passed"))
