#!/usr/bin/env python3
"""Parameter groups in quorlin.exe, typed and clicked by a user on the test's
own display.  A rectangle drawn with "line" as one line of four segments is
selected for "bind" (command 202) and given a horizontal and a vertical
dimension from the stage's icon panel (ends typed as absolute points, Enter accepting each
dimension) and finished with the panel's finish icon.  "editgroup" (203)
fixes the bottom's left end, changes the vertical dimension's formula to 150
in the parameter dialog and ends with OK: the top side must follow, on the
screen (where no member stays in the highlight colour) and in the drawing
saved by a played macro (command 118), which the
independent decoder of the drawing files reads back.  "binddlg" (213) and
"unbind" (204) start and end with Escape, and nothing reports a missing
command.  A second figure is bound and its group cancelled in the stage
with Escape: it stays as it was drawn.  Screenshots are kept in the test
directory.

Bare Xvfb has no window manager that keeps the icon panel above the main
window once that is clicked; before each icon the panel is raised, as a
window manager would keep it.

    quorlin_params_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("params")


def reals(entity_line):
    return [float(v) for v in entity_line.split("|")[3].split()]


def params():
    with e2e.running("params") as run:
        if not run:
            return
        prog = run.prog
        empty = e2e.Shot(os.path.join(WORK, "params_empty.png"))

        drawn, view = e2e.rectangle_view(empty, os.path.join(WORK, "params_rectangle.png"))

        # bind: a width below, a height to the right, finish; the stage
        # closes its panel.
        e2e.bind_rectangle(view, (200, 100), (100, 100), (300, 200), 60, 340)
        bound = shot("bound")
        check(e2e.changed_near(drawn, bound, *view.at(150, 59)), "bind: the width's dimension line is drawn")
        check(e2e.changed_near(drawn, bound, *view.at(341, 130)), "bind: the height's dimension line is drawn")

        # editgroup: a member picks the group, the bottom near its left end
        # stays fixed; "Change formula" (second button), the height picked,
        # 150 typed, OK (fifth button).
        d = e2e.edit_group(view, (200, 200), (110, 100))
        check(d is not None, "editgroup: the parameter dialog opens")
        if d:
            e2e.click_at(d[2] + 291, d[3] + 229)
            time.sleep(0.5)
            e2e.click(view, 340, 130)
            t = e2e.waited(lambda: e2e.window_box("Quorlin") if e2e.window_box("Quorlin") != d else None)
            check(t is not None, "editgroup: the formula box opens")
            if t:
                e2e.click_at(t[2] + 120, t[3] + 58)
                e2e.keys("End", *(["BackSpace"] * 8))
                e2e.type_text("150")
                e2e.keys("Return")
                d = e2e.waited(lambda: e2e.window_box("Quorlin") if e2e.window_box("Quorlin") != t else None)
                if d:
                    e2e.click_at(d[2] + 613, d[3] + 229)
                    e2e.waited(lambda: e2e.window_box("Quorlin") is None, 10)
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
        moved = shot("solved")
        check(e2e.changed_near(drawn, moved, *view.at(200, 250)), "editgroup: the top is drawn at y 250")
        check(not e2e.changed_near(empty, moved, *view.at(200, 200), 1), "editgroup: no top is left at y 200")
        check(e2e.changed_near(empty, moved, *view.at(200, 100)), "editgroup: the fixed bottom stays")
        (ax, ay), (bx, by) = view.at(80, 280), view.at(370, 40)
        lit = e2e.new_colour_pixels(bound, moved, (min(ax, bx), min(ay, by), max(ax, bx), max(ay, by)))
        check(lit == 0, "editgroup: nothing of the group stays in the highlight colour (%d pixels)" % lit)

        # The saved drawing: four two-point lines of the group, the top at
        # 250, and the height's dimension regenerated with the text "150".
        got = e2e.saved_drawing(run)
        lines = [reals(e) for e in got.get("entity", []) if e.split()[1] == "2"]
        want = [[100, 100, 300, 100], [300, 100, 300, 250], [300, 250, 100, 250], [100, 250, 100, 100]]
        check(sorted(lines) == sorted(want), "the saved sides follow the new height: %r" % lines)
        texts = sorted(bytes.fromhex(e.split("|")[2].strip()).rstrip(b"\0").decode()
                       for e in got.get("entity", []) if e.split()[1] == "8")
        check(texts == ["150", "200"], "the saved dimensions read 150 and 200: %r" % texts)
        check(len(got.get("group", [])) == 1, "one parameter group is saved: %r" % got.get("group"))
        members = [e for e in got.get("entity", []) if e.split("|")[-1].split()[:1] == ["1"]]
        check(len(members) == 6, "the four sides and two dimensions are its members: %d" % len(members))

        # A second figure, bound and left with Escape in the stage: Escape
        # in its end box cancels the group, a third Escape ends the command;
        # the figure stays as it was drawn.
        before = shot("second_before")
        e2e.command("line")
        for x, y in ((360, 20), (400, 20), (400, 60), (360, 60), (360, 20)):
            e2e.typed_point(x, y)
        e2e.keys("Return", "Escape")
        second = shot("second")
        e2e.command("bind")
        e2e.click(view, 380, 20)
        e2e.keys("Return")
        check(e2e.waited(lambda: e2e.window_box("Icons")) is not None, "bind: the stage opens its icon panel")
        for _ in range(3):
            e2e.keys("Escape")
            time.sleep(0.5)
        check(e2e.waited(lambda: e2e.window_box("Icons") is None, 10), "bind: the cancelled stage closes its icon panel")
        after = shot("cancelled")
        for x, y in ((380, 20), (400, 40), (380, 60), (360, 40)):
            check(e2e.changed_near(before, after, *view.at(x, y)), "bind: the side at (%d, %d) is still drawn" % (x, y))
        check(prog.poll() is None, "bind: the program runs on after the cancelled group")

        e2e.each_command_runs(run, ("binddlg", "unbind"))
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    params()
    return e2e.report("all parameter-group checks passed")


if __name__ == "__main__":
    sys.exit(main())
