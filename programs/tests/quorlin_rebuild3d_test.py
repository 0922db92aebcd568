#!/usr/bin/env python3
"""The screen of quorlin.exe rebuilt while the 3D view is shown: a box made
in the 3D view, then the screen fonts ("fonts") confirmed unchanged, which
rebuilds every window; the 3D view is fitted and drawn again, so the box is
still on the screen (the 2D view, empty here, is not drawn in its place).
Screenshots are kept as quorlin_rebuild3d_*.png.

    quorlin_rebuild3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("rebuild3d", "NONAME") as run:
        if not run:
            return e2e.report("")
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        empty = e2e.named_shot("quorlin_rebuild3d", "empty")
        e2e.place_box(["30", "40", "20"], empty, area, os.path.join(WORK, "quorlin_rebuild3d_placing.png"))
        placed = e2e.shot_until(os.path.join(WORK, "quorlin_rebuild3d_box.png"),
                                lambda s: e2e.differs(empty, s, area) > 10)
        check(e2e.differs(empty, placed, area) > 10, "the box is shown")
        e2e.command("fonts", wait=1.0)
        check(e2e.wait_windows("Quorlin", 2), "fonts: the dialog opens")
        dialog = e2e.smallest_window("Quorlin")
        if dialog:
            e2e.click_at(dialog[2] + 157, dialog[3] + 383, wait=0.5)   # OK
        check(e2e.wait_windows("Quorlin", 1), "fonts: OK confirms the dialog")
        time.sleep(2.0)
        after = e2e.named_shot("quorlin_rebuild3d", "rebuilt")
        check(e2e.differs(empty, after, area) > 10, "after the rebuild the 3D view shows the box again")
        check(e2e.differs(placed, after, area) < 200,
              "the 3D view is drawn as before: %d pixels differ" % e2e.differs(placed, after, area))
    return e2e.report("the 3D view survives a rebuild of the screen")


if __name__ == "__main__":
    sys.exit(main())
