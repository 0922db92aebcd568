#!/usr/bin/env python3
"""A dialog of quorlin.exe opens again where the user moved it while the
command runs: in the display settings ("display"), the precise circles
chosen and "Steps..." pressed, the steps dialog dragged by its caption 200
pixels right and 150 down and left with Escape; "Steps..." again opens it at
the moved place.  Screenshots are kept as quorlin_dialog_place_*.png.

    quorlin_dialog_place_test.py
"""
import sys
import os
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def steps_dialog(x, y):
    """The steps dialog opened by the button of the display dialog at (x, y)."""
    e2e.click_at(x + 119, y + 250, wait=1.0)
    check(e2e.wait_windows("Quorlin", 3), "Steps...: its dialog opens")
    time.sleep(0.5)
    return e2e.smallest_window("Quorlin")


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("dialog_place", "NONAME"):
        e2e.command("display", wait=1.0)
        check(e2e.wait_windows("Quorlin", 2), "display: the dialog opens")
        time.sleep(0.5)
        display = e2e.smallest_window("Quorlin")
        if display is None:
            check(False, "the display dialog is found")
            return e2e.report("")
        _, _, dx, dy = display
        e2e.click_at(dx + 301, dy + 192, wait=0.8)   # precise: my own number of steps
        first = steps_dialog(dx, dy)
        check(first is not None and first != display, "the steps dialog is found: %r" % (first,))
        if first is None or first == display:
            return e2e.report("")
        _, _, x, y = first
        # Dragged by its caption, as a user moves it.
        e2e.xdotool("mousemove", str(x + 40), str(y + 8))
        time.sleep(0.3)
        e2e.xdotool("mousedown", "1")
        for step in range(1, 11):
            e2e.xdotool("mousemove", str(x + 40 + 20 * step), str(y + 8 + 15 * step))
            time.sleep(0.05)
        e2e.xdotool("mouseup", "1")
        time.sleep(0.5)
        moved = e2e.smallest_window("Quorlin")
        e2e.named_shot("quorlin_dialog_place", "moved")
        check(moved is not None and abs(moved[2] - (x + 200)) <= 2 and abs(moved[3] - (y + 150)) <= 2,
              "the drag moves the dialog: %r from %r" % (moved, first))
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 2), "Escape closes the steps dialog")
        again = steps_dialog(dx, dy)
        e2e.named_shot("quorlin_dialog_place", "again")
        check(again is not None and moved is not None and again[2:] == moved[2:],
              "the steps dialog opens again where it was moved: %r, moved to %r" % (again, moved))
        e2e.keys("Escape", "Escape")
    return e2e.report("a moved dialog opens where it was left")


if __name__ == "__main__":
    sys.exit(main())
