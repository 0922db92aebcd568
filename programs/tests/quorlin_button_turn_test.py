#!/usr/bin/env python3
"""The 3D view turned with the mouse buttons in quorlin.exe, on the test's
own display: a box made in the 3D view; the left button pressed while the
middle one is held and the pointer moved turns the view about the screen
axes; the middle button pressed while the right one is held and the pointer
moved turns it again; neither drag leaves a key for the command prompt,
and "front" afterwards gives the front view as before the drags.
Screenshots kept.

    quorlin_button_turn_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("button_turn")


def drag(held, pressed, x, y):
    """Button pressed while button held is down, the pointer moved, both
    released (the pressed one first)."""
    e2e.xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    e2e.xdotool("mousedown", str(held))
    time.sleep(0.2)
    e2e.xdotool("mousedown", str(pressed))
    for k in range(1, 13):
        e2e.xdotool("mousemove", str(x + 8 * k), str(y + 5 * k))
        time.sleep(0.05)
    e2e.xdotool("mouseup", str(pressed))
    time.sleep(0.2)
    e2e.xdotool("mouseup", str(held))
    time.sleep(0.8)


def button_turn():
    with e2e.running("button_turn") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        e2e.command("shademode", wait=1.0)
        empty3d = shot("empty3d")
        e2e.place_box(["300", "200", "100"], empty3d, area, os.path.join(WORK, "button_turn_placing.png"))
        time.sleep(1.0)
        e2e.command("front", wait=1.0)
        front = e2e.shot_until(os.path.join(WORK, "button_turn_front.png"),
                               lambda s: e2e.differs(empty3d, s, area) > 10)
        check(e2e.differs(empty3d, front, area) > 10, "the box is shown from the front")

        drag(2, 1, w // 3, h // 3)
        first = e2e.shot_until(os.path.join(WORK, "button_turn_left_with_middle.png"),
                               lambda s: e2e.differs(front, s, area) > 50)
        check(e2e.differs(front, first, area) > 50, "the left button with the middle one held turns the view")

        drag(3, 2, w // 3, h // 3)
        second = e2e.shot_until(os.path.join(WORK, "button_turn_middle_with_right.png"),
                                lambda s: e2e.differs(first, s, area) > 50)
        check(e2e.differs(first, second, area) > 50, "the middle button with the right one held turns the view")

        e2e.command("front", wait=1.0)
        again = e2e.shot_until(os.path.join(WORK, "button_turn_front_again.png"),
                               lambda s: e2e.differs(front, s, area) < 10)
        check(e2e.differs(front, again, area) < 10,
              "front after the drags: the commands are typed as before (%d pixels differ)" % e2e.differs(front, again, area))
        check(e2e.windows_titled("Quorlin") == 1, "no dialog was opened by a stray key")
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(button_turn, "all button rotation checks passed"))
