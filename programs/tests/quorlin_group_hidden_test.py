#!/usr/bin/env python3
"""A dimension of a parameter group that the user hid stays hidden when
quorlin.exe regenerates the group.  A rectangle from (100, 100) to
(300, 200) is bound with a width and a height dimension, and "hide" takes
the height's dimension off.  "editgroup" (203, the bottom's left end fixed,
the parameter dialog left with OK) and then "binddlg" (213, the members
kept, the stage stored) both rebuild the group's dimensions; after each the
drawing saved by a played macro and read back by the independent decoder
holds the height's dimension with the hidden bit, and the screen shows no
dimension line at x 340.

    quorlin_group_hidden_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("group_hidden")


def hidden_dimensions(got):
    """The hidden flags (type bit 0x400) of the drawing's dimensions."""
    return sorted(bool(int(e.split()[1]) & 0x400) for e in got.get("entity", []) if int(e.split()[1]) & 0x7F == 8)


def session():
    with e2e.running("group_hidden") as run:
        if not run:
            return
        empty, drawn, view = e2e.bound_rectangle(shot, "group_hidden")
        e2e.command("hide")
        e2e.click(view, 340, 130)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)

        d = e2e.edit_group(view, (200, 200), (110, 100))
        check(d is not None, "editgroup: the parameter dialog opens")
        if d:
            e2e.click_at(d[2] + 613, d[3] + 229)
            e2e.waited(lambda: e2e.window_box("Quorlin") is None, 10)
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        after = shot("editgroup")
        check(not e2e.changed_near(drawn, after, *view.at(340, 130), 2), "editgroup: the height's dimension stays off")
        got = e2e.saved_drawing(run, "editgroup.dwa")
        check(hidden_dimensions(got) == [False, True], "editgroup: the height's dimension stays hidden: %r"
              % hidden_dimensions(got))

        e2e.command("binddlg")
        e2e.click(view, 200, 200)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Return")                  # the members as they are
        e2e.stage_stored("binddlg")
        e2e.keys("Escape")
        time.sleep(0.5)
        after = shot("binddlg")
        check(not e2e.changed_near(drawn, after, *view.at(340, 130), 2), "binddlg: the height's dimension stays off")
        got = e2e.saved_drawing(run, "binddlg.dwa")
        check(hidden_dimensions(got) == [False, True], "binddlg: the height's dimension stays hidden: %r"
              % hidden_dimensions(got))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "hidden dimensions of a parameter group stay hidden"))
