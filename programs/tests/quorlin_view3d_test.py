#!/usr/bin/env python3
"""The 3D view in quorlin.exe, typed by a user on the test's own display,
with an empty model (no user command makes a solid yet): "view3d" replaces
the menu bar with the 3D menus and draws the axis triad in the status panel;
in 3D "undo" and "redo" answer that there is nothing to undo or redo and
"zoomprev" that there is no older view (each in a message box),
"regen" shows its timing box, which Escape closes; "view2d" brings back the
2D menu bar and drawing as they were.  Screenshots are kept in the test
directory.

    quorlin_view3d_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("view3d")


def region_differs(a, b, x0, y0, x1, y1):
    return any(a.px(x, y) != b.px(x, y) for y in range(y0, y1) for x in range(x0, x1, 2))


def view3d():
    with e2e.running("view3d") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        menu = (8, 30, w - 160, 52)                 # the menu bar
        status = (w - 150, 60, w - 10, 160)         # the top of the status panel
        e2e.command("line")
        e2e.typed_point(100, 100)
        e2e.typed_point(200, 150)
        e2e.keys("Return", "Escape")
        flat = shot("2d")

        e2e.command("view3d", wait=1.5)
        # The menus and the triad come when the switch has redrawn: shots
        # until both show (a loaded machine takes its time).
        e2e.park_pointer()
        solid = e2e.shot_until(os.path.join(WORK, "view3d_3d.png"),
                               lambda s: region_differs(flat, s, *menu) and region_differs(flat, s, *status))
        check(region_differs(flat, solid, *menu), "view3d: the menu bar shows the 3D menus")
        check(region_differs(flat, solid, *status), "view3d: the status panel shows the axis triad")

        # Each answer is a message box (titled "Quorlin") that Escape closes.
        for name in ("undo", "redo", "zoomprev"):
            e2e.command(name, wait=0.3)
            check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") > 1, 20), "%s in 3D: its message box opens" % name)
            shot(name)
            e2e.keys("Escape")
            check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") == 1, 20),
                  "%s in 3D: Escape closes the box" % name)
            time.sleep(0.5)
            now = shot(name + "_answered")
            check(not region_differs(solid, now, *menu), "%s in 3D: the 3D menus stay" % name)

        e2e.command("regen", wait=0.5)
        check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") > 1, 30), "regen: the timing box opens")
        e2e.keys("Escape")
        check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") == 1, 30), "regen: Escape closes the timing box")
        time.sleep(0.5)

        e2e.command("view2d", wait=1.5)
        back = shot("back")
        check(not region_differs(flat, back, *menu), "view2d: the 2D menu bar is back")
        check(not region_differs(flat, back, 8, 60, w - 160, h - 70), "view2d: the drawing is shown as before")
        check("not built yet" not in e2e.error_log(run.dir), "the 3D commands ran: %r" % e2e.error_log(run.dir))
        check(prog.poll() is None, "the program runs on after the 3D view")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(view3d, "all 3D view checks passed"))
