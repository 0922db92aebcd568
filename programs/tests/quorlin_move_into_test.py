#!/usr/bin/env python3
"""Moving into another open drawing with the control key of the drawing
switch in quorlin.exe, as a user types it: two millimetre drawings open
("one" with a line, "two" empty), "move" in "one", the line picked, the base
point typed, then Ctrl+N (bound to "drawings") while the target is read:
the move goes on in "two", its preview there; a typed target and Enter
place the line; before that the preview follows the pointer in "two".
Both drawings are exported as DXF and read back with ezdxf:
"two" holds the line moved to the target, "one" keeps its own.
Screenshots kept.

    quorlin_move_into_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


current = e2e.current_drawing


def lines_of(d, name):
    """The current drawing exported as name.dxf and read back by ezdxf: its
    lines as sorted point pairs, or None."""
    doc = e2e.dxf_saved(d, name + ".dxf")
    check(doc is not None, "%s: the drawing is exported: %s" % (name, e2e.error_log(d)))
    if doc is None:
        return None
    return [tuple(sorted((tuple(round(v, 6) for v in e.dxf.start)[:2], tuple(round(v, 6) for v in e.dxf.end)[:2])))
            for e in doc.modelspace().query("LINE")]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("into") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        _, view = e2e.first_line_view("into")
        e2e.second_drawing(d, "one", "two")
        e2e.keys("ctrl+n")
        check(e2e.wait_for(lambda: current("one"), 30), "Ctrl+N: back in the first drawing: %r" % e2e.titles())
        time.sleep(1.0)

        # Replace or copy: Return takes replace (across drawings it is a copy).
        e2e.command("move", wait=1.5)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.click(view, 200, 100, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(100, 100, wait=0.5)
        e2e.keys("ctrl+n")
        check(e2e.wait_for(lambda: current("two"), 30), "move: Ctrl+N takes the second drawing: %r" % e2e.titles())
        time.sleep(1.0)
        switched = e2e.named_shot("into", "switched")
        # The preview follows the pointer in the second drawing: the line
        # from the base at its left end stands where the pointer is.
        for y in (250, 300):
            e2e.pointer_to(view, 150, y, wait=1.0)
            shot = e2e.Shot(os.path.join(WORK, "into_follows_%d.png" % y))
            for x in (230, 300):
                check(e2e.changed_near(switched, shot, *view.at(x, y)),
                      "move: the preview follows the pointer to (150, %d): drawn at (%d, %d)" % (y, x, y))
        e2e.typed_point(50, 200, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.8)
        e2e.named_shot("into", "placed")
        check(current("two"), "move: the second drawing is current after it: %r" % e2e.titles())
        target = lines_of(d, "target")
        check(target == [((50.0, 200.0), (270.0, 200.0))],
              "the second drawing holds the line moved to (50, 200): %r" % target)
        e2e.keys("ctrl+n")
        check(e2e.wait_for(lambda: current("one"), 30), "Ctrl+N: the first drawing again: %r" % e2e.titles())
        time.sleep(1.0)
        source = lines_of(d, "source")
        check(source == [((100.0, 100.0), (320.0, 100.0))], "the first drawing keeps its line: %r" % source)
        e2e.ran_cleanly(run)
    return e2e.report("the line moved into the other drawing with Ctrl+N")


if __name__ == "__main__":
    sys.exit(main())
