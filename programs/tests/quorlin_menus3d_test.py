#!/usr/bin/env python3
"""The numbered menus of the 3D commands of quorlin.exe answered by their
digit keys, as a user answers them on the test's own display, with a box
in the model:

- "zoommenu" in the 3D view offers the view presets: "5" turns the view to
  the front, "7" to the view from above (the picture changes), "5" again
  shows the front view's picture once more, pixel for pixel;
- "project" with the box picked, its view kept where it was made: the menu
  that ends the projection takes "2" back to the 3D view (its picture as
  before the projection) and ends the command; a second projection taken
  on with "1" comes back to the 3D view and asks for the next solids to
  project.

Screenshots are kept in the test directory.

    quorlin_menus3d_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
differs = e2e.differs


shot = e2e.shots("menus3d")


def settled(name, before, area, change=True):
    return e2e.settled_shot(os.path.join(WORK, "menus3d_%s.png" % name), before, area, change)


def preset(key, name, before, area, change=True):
    """The view preset of the digit key from "zoommenu"; the settled picture."""
    e2e.command("zoommenu", wait=0.8)
    check(e2e.wait_for(lambda: e2e.shown("Choose"), 10), "zoommenu: the presets are offered")
    time.sleep(0.3)
    e2e.keys(key)
    check(e2e.wait_for(lambda: not e2e.shown("Choose"), 10), "zoommenu: %s takes a preset" % key)
    return settled(name, before, area, change)


def projected(pick, before, area):
    """"project" on the solid at pick, the view kept at its centre 0,0; the
    menu that ends the projection is up."""
    e2e.command("project", wait=0.8)
    e2e.click_at(*pick, wait=0.6)
    e2e.keys("Return")
    e2e.shot_until(os.path.join(WORK, "menus3d_projecting.png"), lambda s: differs(before, s, area) > 20)
    e2e.typed_point(0, 0, wait=0.5)
    check(e2e.wait_windows("Quorlin", 2), "project: the keep, move or discard question opens")
    time.sleep(0.5)
    e2e.keys("Return")   # Keep, the default
    check(e2e.wait_windows("Quorlin", 1), "project: keep closes the question")
    return e2e.wait_for(lambda: e2e.shown("Choose"), 10)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("menus3d") as run:
        if not run:
            return e2e.report("")
        area, empty = e2e.box_in_view3d(run, ["30", "40", "20"], shot, "menus3d", "empty")
        placed = settled("placed", empty, area)

        front = preset("5", "front", placed, area, change=False)
        above = preset("7", "above", front, area)
        check(differs(front, above, area) > 50, "7: the view turns to the view from above")
        again = preset("5", "front_again", above, area)
        n = differs(front, again, area)
        check(n == 0, "5: the front view's picture again (%d pixels differ)" % n)

        edge = e2e.edge_pixel(empty, again, area)
        check(edge is not None, "an edge of the box to pick")
        if edge is None:
            return e2e.report("")
        pick = edge[1:]

        offered = projected(pick, again, area)
        shot("end_menu")
        check(offered, "project: the menu of how to go on is offered")
        e2e.keys("2")
        back = settled("back_to_3d", again, area, change=False)
        n = differs(again, back, area)
        check(n == 0, "2: back in the 3D view, its picture as before (%d pixels differ)" % n)
        check(e2e.prompt_reads(back, ["Command:"]), "2: the command ends")

        offered = projected(pick, back, area)
        check(offered, "project again: the menu of how to go on is offered")
        e2e.keys("1")
        time.sleep(1.0)
        more = settled("project_more", back, area, change=False)
        n = differs(back, more, area)
        check(n == 0, "1: back in the 3D view for more solids (%d pixels differ)" % n)
        check(e2e.prompt_reads(more, [e2e.message(4446)]), "1: the next solids to project are asked")
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.ran_cleanly(run)
    return e2e.report("the numbered menus of the 3D commands take their digit keys")


if __name__ == "__main__":
    sys.exit(main())
