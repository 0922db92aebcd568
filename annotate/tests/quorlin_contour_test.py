#!/usr/bin/env python3
"""Hatching from a point inside in quorlin.exe, typed and clicked by a user
on the test's own display.  A rectangle is drawn as a line and a polyline,
a square inside it as one closed polyline.  "hatchin" hatches the region
between them: the user picks the rectangle's bottom edge and a point inside,
then the square as a further contour with a point outside it, and Enter
hatches.  "offpath" then draws an offset path through three typed points.
What the commands drew is read from screenshots compared with the drawing
before; the hatched region with its island is kept as contour_island.png.

    quorlin_contour_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE

check = e2e.check


def wait_for_rest(what, seconds=20):
    """A screenshot once two in a row are alike (the drawing is done)."""
    last = e2e.Shot(os.path.join(WORK, what))
    deadline = time.time() + seconds
    while time.time() < deadline:
        time.sleep(0.5)
        shot = e2e.Shot(os.path.join(WORK, what))
        if shot.data == last.data:
            return shot
        last = shot
    return last


def contours():
    with e2e.running("contour") as run:
        if not run:
            return
        prog = run.prog
        _, view = e2e.first_line_view("contour")
        e2e.typed_line([(320, 100), (320, 220), (100, 220), (100, 100)])
        e2e.typed_line([(160, 130), (220, 130), (220, 190), (160, 190), (160, 130)])
        e2e.park_pointer()
        drawn = e2e.Shot(os.path.join(WORK, "contour_drawn.png"))

        # Plain hatching at 45 degrees, 8 apart, of the region found from
        # a point inside, with the square as an island.
        e2e.command("hatchin")
        time.sleep(0.5)
        e2e.type_text("45,8")
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.click(view, 250, 100, wait=0.6)   # the rectangle's bottom edge
        e2e.click(view, 130, 160, wait=1.0)   # a point inside
        e2e.click(view, 190, 130, wait=0.6)   # the square
        e2e.click(view, 270, 160, wait=1.0)   # a point of the region, outside the square
        e2e.keys("Return")
        e2e.park_pointer()
        hatched = wait_for_rest("contour_island.png")
        e2e.keys("Escape")
        time.sleep(0.5)
        left = e2e.changed_count(drawn, hatched, view, 160, 104, 156)
        right = e2e.changed_count(drawn, hatched, view, 160, 224, 316)
        island = e2e.changed_count(drawn, hatched, view, 160, 164, 216)
        outside = e2e.changed_count(drawn, hatched, view, 240, 100, 320) + e2e.changed_count(drawn, hatched, view, 160, 324, 340)
        check(left >= 3, "hatchin: %d pixels of hatch lines left of the island" % left)
        check(right >= 6, "hatchin: %d pixels of hatch lines right of the island" % right)
        check(island == 0, "hatchin: the island is left alone (%d)" % island)
        check(outside == 0, "hatchin: %d pixels changed outside the region" % outside)
        # The pieces of the contour are gone, the lines under them shown.
        edge = e2e.changed_count(drawn, hatched, view, 100, 104, 316)
        check(edge == 0, "hatchin: the picked edge is drawn as before (%d pixels differ)" % edge)
        shutil.copy(hatched.path, os.path.join(WORK, "contour_island_kept.png"))

        # An offset path: the settings as they are (three fields, then OK),
        # three points, Enter ends the path, Escape the command.
        e2e.park_pointer()
        before = e2e.Shot(os.path.join(WORK, "contour_before_path.png"))
        e2e.command("offpath", wait=0)
        dialog = e2e.wait_for_change(before, os.path.join(WORK, "contour_path_dialog.png"))
        check(dialog is not None, "offpath: the settings dialog opened")
        for _ in range(4):
            e2e.keys("Return")
            time.sleep(0.3)
        time.sleep(0.6)
        for x, y in ((340, 110), (390, 110), (390, 200)):
            e2e.typed_point(x, y, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.park_pointer()
        path = wait_for_rest("contour_path.png")
        along = e2e.changed_count(before, path, view, 160, 370, 410)
        check(along >= 4, "offpath: %d pixels of the centre line and its outlines across the path" % along)

        e2e.each_command_runs(run, ("pattin",))
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(contours, "all contour checks passed"))
