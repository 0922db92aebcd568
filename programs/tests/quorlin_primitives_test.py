#!/usr/bin/env python3
"""The primitive commands in quorlin.exe, typed by a user on the test's own
display: each of the ten commands opens its dialog with the primitive's
picture, takes the values typed into its fields, and the move tool places
the new solid with Enter; "hole", "blockon" and "slot" first take the box
picked with a space over one of its edges.  A second "box" proposes the
values typed before (the tool shifts it aside); undo takes it away again.
"solhide" hides every solid and undo shows them; "soldist" shows the distance of
two points at the box's edge; "centre" keeps the picture; the other view
commands end with Escape; "soledit" opens the dialog of the primitive
picked and OK rebuilds it; "soldel" deletes every solid and undo brings
them back.  Screenshots of
every dialog are kept in the test directory.

    quorlin_primitives_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# Command, the values of its fields in order, and whether it goes on a solid.
COMMANDS = [
    ("box", ["30", "40", "20"], False),
    ("hole", ["6", "10", "3"], True),
    ("blockon", ["5", "8", "8"], True),
    ("slot", ["4", "2", "15", "5"], True),
    ("shaftprim", ["12", "60"], False),
    ("torus", ["180", "10", "5", "80"], False),
    ("frustum", ["20", "40", "30", "20", "15", "0", "0"], False),
    ("tube", ["40", "20", "10"], False),
    ("conetube", ["40", "20", "10", "5"], False),
    ("cone", ["30", "20", "5"], False),
]


def shot(name, park=True):
    if park:
        e2e.park_pointer()
    return e2e.Shot(os.path.join(WORK, "primitives_%s.png" % name))


shot_until = e2e.shots_until("primitives")


def fill_dialog(name, values):
    """The dialog opens over the main window; each value goes into its
    field with Enter (the focus passes on, the last to OK), Enter presses
    OK.  The fields shown first, and whether the dialog closed."""
    if not e2e.wait_windows("Quorlin", 2):
        return False
    time.sleep(0.5)
    shot("%s_dialog" % name, park=False)
    for v in values:
        e2e.type_text(v)
        e2e.keys("Return")
        time.sleep(0.25)
    e2e.keys("Return")
    closed = e2e.wait_windows("Quorlin", 1)
    time.sleep(0.8)   # the closing's repaint takes what is typed meanwhile
    return closed


def primitives():
    with e2e.running("primitives") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        before = shot("empty3d")
        empty3d = before
        edge = None
        for name, values, on_solid in COMMANDS:
            e2e.command(name, wait=0.8)
            check(fill_dialog(name, values), "%s: its dialog takes the values and closes" % name)
            if on_solid:
                check(edge is not None, "%s: the box's edge to pick" % name)
                if edge is None:
                    break
                e2e.xdotool("mousemove", str(edge[0]), str(edge[1]))
                time.sleep(0.5)
                e2e.keys("space")
                time.sleep(0.6)
            placing = shot_until("%s_placing" % name, lambda s: e2e.differs(before, s, area) > 10)
            check(e2e.differs(before, placing, area) > 10, "%s: the move tool shows the new solid" % name)
            e2e.keys("Return")
            placed = shot_until("%s_placed" % name, lambda s: e2e.differs(placing, s, area) > 0, seconds=5)
            if name == "box":
                found = e2e.edge_pixel(empty3d, placed, area)
                check(found is not None and found[0] >= 10, "box: a straight edge to pick: %r" % (found,))
                edge = (found[1], found[2]) if found else None
            before = placed

        # The next box proposes what was typed: OK at once gives the same box.
        e2e.command("box", wait=0.8)
        check(e2e.wait_windows("Quorlin", 2), "box again: the dialog opens")
        time.sleep(0.5)
        for _ in range(3):
            e2e.keys("Return")
            time.sleep(0.25)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "box again: OK takes the proposed values")
        time.sleep(0.8)
        # The tool shifts it clear of the first one (x and a distance), Enter
        # places it.
        time.sleep(0.5)
        e2e.type_text("x")
        time.sleep(0.5)
        e2e.type_text("80")
        e2e.keys("Return")
        placing = shot_until("again_placing", lambda s: e2e.differs(before, s, area) > 10)
        check(e2e.differs(before, placing, area) > 10, "box again: the tool shows it shifted")
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.command("undo", wait=0.5)
        undone = shot_until("undone", lambda s: e2e.differs(before, s, area) == 0)
        check(e2e.differs(before, undone, area) == 0, "undo: the last box is gone")

        # Hiding every solid: A selects them all, Enter; Escape ends the
        # command, one undo shows them again.
        e2e.command("solhide", wait=0.8)
        e2e.type_text("a")
        time.sleep(0.5)
        e2e.keys("Return")
        hidden = shot_until("hidden", lambda s: e2e.differs(empty3d, s, area) == 0)
        check(e2e.differs(empty3d, hidden, area) == 0, "solhide: every solid is hidden")
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.command("undo", wait=0.5)
        shown = shot_until("shown_again", lambda s: e2e.differs(undone, s, area) == 0)
        check(e2e.differs(undone, shown, area) == 0, "undo: the hidden solids show again")

        # A distance between two points taken at the box's edge: the result
        # waits in the prompt line for a key.
        prompt = (10, h - 75, w - 170, h - 8)
        e2e.command("soldist", wait=0.8)
        e2e.xdotool("mousemove", str(edge[0]), str(edge[1]))
        time.sleep(0.5)
        asking = shot("distance_asking", park=False)
        e2e.keys("space")
        time.sleep(0.5)
        e2e.keys("space")
        result = shot_until("distance_result", lambda s: e2e.differs(asking, s, prompt) > 10)
        check(e2e.differs(asking, result, prompt) > 10, "soldist: the distance shows in the prompt line")
        e2e.keys("Escape", "Escape")
        time.sleep(0.8)

        # The view commands: centring keeps the picture; the others end with
        # Escape at their first question.
        e2e.command("centre", wait=1.0)
        centred = shot("centred")
        check(e2e.differs(shown, centred, area) == 0, "centre: the picture stays where it was")
        e2e.each_command_runs(run, ["centrept", "solpoint", "solcolour", "wire", "spin"])

        # Editing the primitive under the pointer: its dialog opens with its
        # values; Enter through them and OK rebuilds it, Escape ends.
        e2e.command("soledit", wait=0.8)
        e2e.xdotool("mousemove", str(edge[0]), str(edge[1]))
        time.sleep(0.5)
        e2e.keys("space")
        check(e2e.wait_windows("Quorlin", 2), "soledit: the picked primitive's dialog opens")
        time.sleep(0.5)
        shot("edit_dialog", park=False)
        for _ in range(10):
            if e2e.windows_titled("Quorlin") < 2:
                break
            e2e.keys("Return")
            time.sleep(0.3)
        check(e2e.wait_windows("Quorlin", 1), "soledit: OK takes the values")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.6)

        # Deleting every solid (A, Enter): the view is empty; one undo brings
        # them all back.
        before_delete = shot("before_delete")
        e2e.command("soldel", wait=0.8)
        e2e.type_text("a")
        time.sleep(0.5)
        e2e.keys("Return")
        deleted = shot_until("deleted", lambda s: e2e.differs(empty3d, s, area) == 0)
        check(e2e.differs(empty3d, deleted, area) == 0, "soldel: every solid is deleted")
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.command("undo", wait=0.5)
        back = shot_until("undeleted", lambda s: e2e.differs(before_delete, s, area) == 0)
        check(e2e.differs(before_delete, back, area) == 0, "undo: the deleted solids are back")

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log, "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the primitives")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    primitives()
    return e2e.report("all primitive checks passed")


if __name__ == "__main__":
    sys.exit(main())
