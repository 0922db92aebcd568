#!/usr/bin/env python3
"""The colour and line-type changes of quorlin.exe chosen from the keyboard,
as their dialogs tell the user (the button stepped to with Tab and pressed
with Enter), on the test's own display: "chcolour" gives the first of two
lines colour 4, "chltype" gives the second line type 3, and the step-back
key at the selection goes back to the colours, where colour 2 is chosen for
the second line.  The drawing saved by a played macro is read back by the
independent decoder of the drawing files.  Screenshots of the dialogs are
kept.

    change_attrs_e2e_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def chosen_by_keys(n, shot):
    """Steps from the first numbered button to button n and presses it."""
    e2e.keys(*["Tab"] * (n - 1))
    time.sleep(0.5)
    e2e.named_shot("change_attrs", shot, park=False)
    e2e.keys("Return")
    time.sleep(0.8)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("change_attrs") as run:
        if not run:
            return e2e.report("")
        _, view = e2e.first_line_view("change_attrs")
        e2e.typed_line([(100, 200), (320, 200)])
        e2e.command("chcolour", wait=1.0)
        chosen_by_keys(4, "colours")
        e2e.click(view, 200, 100, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.command("chltype", wait=1.0)
        chosen_by_keys(3, "line_types")
        e2e.click(view, 200, 200, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.command("chcolour", wait=1.0)
        chosen_by_keys(9, "colours_last")
        e2e.keys("F12")
        time.sleep(0.8)
        chosen_by_keys(2, "colours_again")
        e2e.click(view, 200, 200, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        saved = e2e.saved_drawing(run, "changed.dwb")
        heads = [line.split("|")[0].split()[1:4] for line in saved.get("entity", [])]
        check(heads == [["2", "4", "1"], ["2", "2", "3"]],
              "the first line in colour 4, the second in colour 2 and line type 3: %r" % (heads,))
        e2e.ran_cleanly(run)
    return e2e.report("the colour and line type dialogs take their choice from the keyboard")


if __name__ == "__main__":
    sys.exit(main())
