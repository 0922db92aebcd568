#!/usr/bin/env python3
"""Keys typed at quorlin.exe's prompt line as a user types them, the drawing
read back by the drawing file decoder after each step:

- a line drawn, "undo" twice: the second says "Nothing to undo" on the
  prompt line; "redo" typed at once runs (the "r" that acknowledges the
  message is not lost) and the line is back;
- then copy with the count it proposes, 0 (its prompt says that 0 moves
  the selection): the line is moved by the shift, no copy is made.

    quorlin_prompt_keys_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def lines_saved(run, name):
    return sorted(l.split("|")[3].split() for l in e2e.saved_drawing(run, name).get("entity", [])
                  if int(l.split()[1]) & 0x7F == 2)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("prompt_keys") as run:
        if not run:
            return e2e.report("")
        _, view = e2e.first_line_view("prompt_keys")
        e2e.command("undo", wait=0.8)
        e2e.command("undo", wait=0.8)
        e2e.named_shot("prompt_keys", "nothing_to_undo")
        e2e.command("redo", wait=1.0)
        e2e.named_shot("prompt_keys", "redone")
        e2e.command("copy", wait=0.5)
        e2e.typed_point(0, 0, wait=0.4)
        e2e.typed_point(0, 50, wait=0.6)
        e2e.named_shot("prompt_keys", "copy_count")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.click(view, 200, 100, wait=0.6)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        moved = lines_saved(run, "moved.dwa")
        # No line at all: redo did not run; the line at y 100: copy did not move it.
        check(moved == [["100", "150", "320", "150"]],
              "redo brought the line back and copy with its proposed count 0 moved it: %r" % moved)
        e2e.ran_cleanly(run)
    return e2e.report("a key that acknowledges a message starts the next command; copy's 0 moves")


if __name__ == "__main__":
    sys.exit(main())
