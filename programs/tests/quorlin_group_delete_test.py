#!/usr/bin/env python3
"""Deleting a parameter group in quorlin.exe by a pick on one of its
members.  A rectangle from (100, 100) to (300, 200) is bound with a width
and a height dimension; "delete" with a click on the rectangle's top and
Enter takes the whole group, as moving or copying it would.  The drawing
saved by a played macro and read back by the independent decoder holds none
of the group's members after the delete, and all six of them (four sides,
two dimensions) after one "undo".

    quorlin_group_delete_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("group_delete")


def member_kinds(got):
    """The entity types of the members of a parameter group (link type 1)."""
    return sorted(e.split()[1] for e in got.get("entity", []) if e.split("|")[-1].split()[:1] == ["1"])


def session():
    with e2e.running("group_delete") as run:
        if not run:
            return
        empty, _, view = e2e.bound_rectangle(shot, "group_delete")

        e2e.command("delete")
        e2e.click(view, 200, 200)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        after = shot("deleted")
        for x, y in ((100, 150), (200, 100), (150, 60), (340, 150)):
            check(not e2e.changed_near(empty, after, *view.at(x, y), 4), "delete: nothing left at (%g, %g)" % (x, y))
        got = e2e.saved_drawing(run, "deleted.dwa")
        check(member_kinds(got) == [], "delete: no member of the group is left: %r" % member_kinds(got))

        e2e.command("undo", wait=1.0)
        got = e2e.saved_drawing(run, "undone.dwa")
        check(member_kinds(got) == ["2"] * 4 + ["8"] * 2,
              "undo: the four sides and two dimensions are back: %r" % member_kinds(got))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "delete takes a parameter group whole"))
