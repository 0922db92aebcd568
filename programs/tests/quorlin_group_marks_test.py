#!/usr/bin/env python3
"""The marks of the ends a dimension of a parameter group is tied to, and
the end search, in quorlin.exe.  A rectangle from (100, 100) to (300, 200)
drawn as one line is bound (its sides become items 1 bottom, 2 right, 3 top
and 4 left).

- A horizontal dimension's first point typed at the lower-left corner marks
  the bottom's start, the left side's two ends and the top's end: short
  strokes on the lines 4 to 8 pick sizes (of two pixels) from those ends,
  drawn over the lines; the top's start stays unmarked.  Escape at the
  second point takes every mark down.
- The switch key (F4) turns the end search on: the corner typed again marks
  its ends and the input stays; "L" on the left side near that corner
  snaps to the side's lower end, which is already marked, and takes that
  one mark off; Enter accepts the ends.  The second point at the
  lower-right corner is accepted by Enter as well, and the dimension is
  placed, and so is a height.  The finish icon names the fault (the left
  side's lower end has no x), with construction lines through that end
  while the message shows.  The group kept, the drawing saved by a played macro and read back
  by the independent decoder holds an x class of the first point without
  the left side's lower end.
- "editgroup" with the bottom's right end fixed: a box marks that end
  until the command ends.

    quorlin_group_marks_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("group_marks")


def x_classes(group_line):
    """The x point classes of a saved group: sets of (item, end) pairs."""
    out = []
    for rec in e2e.group_records(group_line):
        if rec and rec[0] == 1:
            pay = rec[1:]
            pairs = pay[:pay.index(-1)] if -1 in pay else pay
            out.append({(pairs[k], pairs[k + 1]) for k in range(0, len(pairs) - 1, 2)})
    return out


def session():
    with e2e.running("group_marks") as run:
        if not run:
            return
        empty, _, view = e2e.binding_rectangle(shot, "group_marks")
        bound = shot("bound")

        # 12 pixels along a line from an end, inside the mark's 8 to 16.
        d = 12 / view.s
        lower_left = [(100 + d, 100), (100, 100 + d), (100, 200 - d), (100 + d, 200)]
        e2e.dim_icon(0)
        e2e.typed_point(100, 100, wait=0.8)
        marked = shot("first_point")
        for x, y in lower_left:
            check(e2e.changed_near(bound, marked, *view.at(x, y), 1), "the end near (%g, %g) is marked" % (x, y))
        check(not e2e.changed_near(bound, marked, *view.at(300 - d, 200), 1), "the top's start is not marked")
        check(not e2e.changed_near(bound, marked, *view.at(200, 100), 1), "the bottom's middle is not marked")
        e2e.keys("Escape")
        time.sleep(0.8)
        gone = shot("escaped")
        for x, y in lower_left:
            check(not e2e.changed_near(bound, gone, *view.at(x, y), 1), "Escape takes the mark at (%g, %g) down" % (x, y))
        e2e.go_on_dimensioning()

        e2e.dim_icon(0)
        time.sleep(0.5)
        e2e.keys("F4")
        time.sleep(0.5)
        e2e.typed_point(100, 100, wait=0.8)
        e2e.pointer_to(view, 100, 112)
        e2e.keys("l")
        time.sleep(0.8)
        toggled = shot("snapped")
        check(not e2e.changed_near(bound, toggled, *view.at(100, 100 + d), 1),
              "the end search: L on the left side takes its lower end's mark off")
        for x, y in (lower_left[0], lower_left[2], lower_left[3]):
            check(e2e.changed_near(bound, toggled, *view.at(x, y), 1), "the end near (%g, %g) stays marked" % (x, y))
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(300, 100, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(200, 60, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.go_on_dimensioning()

        # A height, each point accepted by Enter (the end search stays on).
        e2e.dim_icon(3)
        for x, y in ((300, 100), (300, 200)):
            e2e.typed_point(x, y, wait=0.8)
            e2e.keys("Return")
            time.sleep(0.5)
        e2e.typed_point(340, 150, wait=0.8)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.go_on_dimensioning()
        before = shot("before_finish")
        e2e.dim_icon(9)
        box = e2e.waited(lambda: e2e.window_box("Quorlin"))
        check(box is not None, "finish: the fault of the left side's lower end is named")
        time.sleep(0.5)
        fault = shot("fault")
        check(e2e.changed_near(before, fault, *view.at(40, 100), 0), "finish: a construction line through y 100")
        check(e2e.changed_near(before, fault, *view.at(100, 280), 0), "finish: a construction line through x 100")
        check(not e2e.changed_near(before, fault, *view.at(40, 200), 0), "finish: none through y 200")
        for _ in range(2):
            e2e.keys("Escape")
            time.sleep(0.8)
        gone = shot("fault_gone")
        check(not e2e.changed_near(before, gone, *view.at(40, 100), 0), "the construction lines go with the message")
        check(e2e.waited(lambda: e2e.window_box("Quorlin")) is not None, "the box that asks how to end comes")
        e2e.keys("Return")
        check(e2e.waited(lambda: e2e.window_box("Icons") is None, 10), "the stage ends with the group kept")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        got = e2e.saved_drawing(run, "marks.dwa")
        groups = got.get("group", [])
        check(len(groups) == 1, "one group is saved: %r" % groups)
        if groups:
            classes = x_classes(groups[0])
            first = [c for c in classes if (1, 1) in c]
            check(first == [{(1, 1), (4, 1), (3, 2)}],
                  "the first point's class holds the bottom's start, the left's start and the top's end: %r" % classes)
            second = [c for c in classes if (1, 2) in c]
            check(second == [{(1, 2), (2, 1), (2, 2), (3, 1)}], "the second point's class: %r" % classes)

        # editgroup: the bottom picked near its right end, which stays fixed:
        # a box marks it (the fault named, the group is asked again) until
        # the command ends.
        before = shot("before_editgroup")
        e2e.command("editgroup")
        e2e.click(view, 200, 200)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.click(view, 290, 100)
        check(e2e.waited(lambda: e2e.window_box("Quorlin")) is not None, "editgroup: the fault is named")
        e2e.keys("Escape")
        check(e2e.waited(lambda: e2e.window_box("Quorlin") is None, 10), "editgroup: the message goes")
        time.sleep(0.5)
        fixed = shot("fixed_end")
        cx, cy = view.at(300, 100)
        # Its sides 6 pixels left and right, about 7 up and down.
        corners = ((cx + 6, cy - 3), (cx - 6, cy + 3), (cx + 3, cy - 7), (cx - 3, cy + 7))
        for x, y in corners:
            check(e2e.changed_near(before, fixed, x, y, 1), "editgroup: the box round the fixed end at (%d, %d)" % (x, y))
        e2e.keys("Escape")
        time.sleep(0.8)
        ended = shot("editgroup_ended")
        for x, y in corners:
            check(not e2e.changed_near(before, ended, x, y, 1), "editgroup: the box goes at (%d, %d)" % (x, y))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "the ends of a group's dimension are marked, searched and taken off"))
