#!/usr/bin/env python3
"""Changing a parameter group's members in quorlin.exe as a user types it.
A rectangle from (100, 100) to (300, 200) is bound with a width and a height
dimension.  "binddlg" takes the group by a click on its top; its members are
then selected, and:

- the switch key F4 offers lines and two kinds of arc, "1" draws a line
  from (300, 200) to (360, 240) among the selecting, and a click on it
  adds it to the members;
- X switches to removing (the message says that the dimensions can be
  taken now; Enter) and a click on the height's dimension line takes it
  out;
- Enter ends the selection, Esc in the stage and Enter in its end box
  store the group.

On the screen the new line is drawn and the height's dimension is gone;
the drawing saved by a played macro and read back by the independent
decoder holds one parameter group whose members are the four sides, the
new line and the width's dimension alone.  Screenshots are kept.

    quorlin_group_members_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("members")


def members():
    with e2e.running("members") as run:
        if not run:
            return
        empty, drawn, view = e2e.bound_rectangle(shot, "members")
        bound = shot("bound")
        check(e2e.changed_near(drawn, bound, *view.at(341, 130)), "bind: the height's dimension line is drawn")

        e2e.command("binddlg")
        e2e.click(view, 200, 200)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("F4")
        time.sleep(0.5)
        offer = shot("offer")
        e2e.type_text("1")
        time.sleep(0.5)
        e2e.typed_point(300, 200, wait=0.4)
        e2e.typed_point(360, 240, wait=0.4)
        e2e.keys("Return")                  # one line, then the selection again
        time.sleep(0.5)
        check(e2e.differs(bound, offer, (0, 0, offer.w, offer.h)) > 0, "binddlg: the switch key shows the offer")
        e2e.click(view, 330, 220)
        e2e.type_text("x")
        time.sleep(0.3)
        e2e.keys("Return")                  # the message on what X takes now
        time.sleep(0.3)
        e2e.click(view, 340, 130)
        e2e.keys("Return")
        e2e.stage_stored("binddlg")
        e2e.keys("Escape")
        time.sleep(0.5)
        after = shot("changed")
        check(e2e.changed_near(bound, after, *view.at(330, 220)), "binddlg: the new line is drawn")
        check(not e2e.changed_near(drawn, after, *view.at(340, 130), 1), "binddlg: the height's dimension is gone")
        check(e2e.changed_near(drawn, after, *view.at(150, 60)), "binddlg: the width's dimension stays")

        got = e2e.saved_drawing(run)
        check(len(got.get("group", [])) == 1, "one parameter group is saved: %r" % got.get("group"))
        entities = got.get("entity", [])
        kinds = sorted(e.split()[1] for e in entities if e.split("|")[-1].split()[:1] == ["1"])
        check(kinds == ["2"] * 5 + ["8"], "the members are five lines and one dimension: %r" % kinds)
        dims = [e for e in entities if e.split()[1] == "8"]
        check(len(dims) == 1, "the removed dimension is deleted: %d dimensions" % len(dims))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(members, "a group's members change, lines drawn among the selecting"))
