#!/usr/bin/env python3
"""The rubber-band line of quorlin.exe leaves nothing behind when the
current line type is dashed, as a user meets it on the test's own display:
line type 3 made current with the level list's line-type button (its
choice stepped to with Tab, Enter), the pointer resting in the drawing
area while a line is typed from (100, 200) to (320, 200) and ended.  The
pixels along the way from the line's end to the pointer, where the rubber
line followed it, are as in the empty drawing; the stored line itself is
drawn dashed (some of its pixels are set, others not).  Screenshots kept.

    quorlin_rubber_line_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check

# The level list's button that sets the current line type, with the list
# at the main window's upper left corner.
LINE_TYPE_BUTTON = (379, 308)
POINTER = (250, 250)


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("rubber_line") as run:
        if not run:
            return e2e.report("")
        empty, view = e2e.first_line_view("rubber_line")
        e2e.command("level", wait=1.5)
        e2e.click_at(*LINE_TYPE_BUTTON, wait=1.0)
        e2e.keys("Tab", "Tab")
        time.sleep(0.3)
        e2e.named_shot("rubber_line", "line_types", park=False)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.pointer_to(view, *POINTER)
        e2e.command("line")
        e2e.typed_point(100, 200, wait=0.6)
        e2e.typed_point(320, 200, wait=0.6)
        e2e.keys("Return", "Escape")
        time.sleep(0.5)
        drawn = e2e.named_shot("rubber_line", "drawn")
        way = [(320 + (POINTER[0] - 320) * t / 20.0, 200 + (POINTER[1] - 200) * t / 20.0) for t in range(3, 18)]
        left = [p for p in way if e2e.changed_near(empty, drawn, *view.at(*p), 1)]
        check(not left, "nothing is left where the rubber line followed the pointer: %r" % left)
        along = [e2e.changed_near(empty, drawn, *view.at(x, 200), 0) for x in range(120, 300)]
        check(any(along) and not all(along), "the line is drawn dashed: %d of %d pixels set" % (sum(along), len(along)))
        e2e.ran_cleanly(run)
    return e2e.report("the rubber line leaves nothing behind in a dashed line type")


if __name__ == "__main__":
    sys.exit(main())
