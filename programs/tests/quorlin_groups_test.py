#!/usr/bin/env python3
"""Named and merged groups of solids in quorlin.exe on the test's own
display.  Three boxes are extruded: A and B side by side, C across the
upper halves of both.  "groups" makes the named group "bolts" and takes A
into it by selecting it in the 3D view; a second group of that name is
refused and its name dialog stays open; "grphide" hides the group (A goes
from the view, B stays) and shows it again.  "merged" makes the merged
group "cut", takes C as its merged solid (C goes from the view), takes A and
B as members and switches the group on: both boxes show cut; the drawing is
saved so and opened again, unchanged: the cuts show as saved, "bolts" hides
A; switched off, both boxes are whole again.  The dialogs are answered by
played macro records, the solids picked with the pointer (screenshots
kept).

    quorlin_groups_test.py
"""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
differs = e2e.differs

# Active numbers of the dialogs' answering items.
NAMED_LIST, NAMED_NEW, NAMED_MEMBERS, NAMED_CANCEL = 1, 2, 5, 8
NAME_FIELD, NAME_OK = 1, 4
HIDE_SECOND, HIDE_LIST, HIDE_CANCEL = 2, 3, 5
MERGED_LIST, MERGED_SWITCH, MERGED_MEMBERS, MERGED_NEW, MERGED_TAKE, MERGED_CANCEL = 1, 2, 3, 4, 7, 9
MERGED_NAME_FIELD, MERGED_NAME_OK = 1, 2


shot = e2e.shots("groups")
shot_until = e2e.shots_until("groups")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)]


def far_from(p, points, r):
    return all(abs(p[0] - q[0]) > r or abs(p[1] - q[1]) > r for q in points)


def gone(pixels, before, after):
    """How many of the pixels look different in after than in before."""
    return sum(1 for p in pixels if after.px(*p) != before.px(*p))


def first_outline(prefix=""):
    """The first outline, drawn from (100, 100): its lower side is its
    longest line and gives the view of the drawing (shots kept with the
    prefix)."""
    return e2e.outline_view(shot, [(100, 100), (200, 100), (190, 140), (110, 140), (100, 100)],
                            "first_outline", "the first outline's lower side", prefix)[2]


def empty_wire_view(prefix=""):
    """The 3D view in wire frames, still empty: its shot."""
    e2e.command("view3d", wait=1.5)
    e2e.command("shademode", wait=1.0)
    return shot(prefix + "empty3d")


def rectangle(x0, y0, x1, y1):
    e2e.typed_line([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)])


def play(run, name, records):
    e2e.play(run.dir, name + ".mcr", records)


def panel(number, value, text="", fields=()):
    """One dialog answer: the item of that active number fired with value
    (a list entry by its text), the fields' texts set first."""
    lines = ["Panel;+;%d;%d;%d;%s" % (len(fields), number, value, text)]
    lines += [">Text;%d;%s" % f for f in fields]
    return lines


def modified_title(name):
    """Whether the main window's title of the drawing name carries the
    change mark."""
    pattern = re.compile(r'"Quorlin [^"]*%s\*"' % re.escape(name), re.IGNORECASE)
    return any(pattern.search(line) for line in e2e.titles())


def save_and_open(run, name, before, area, shot_name):
    """The drawing saved as name.dwb in the run's directory and a copy of
    the file opened; the 3D view's shot (kept as shot_name) once it shows
    as before, in wire frames again where the opened drawing shows its
    solids shaded.  None when the drawing was not written."""
    d = run.dir
    path = os.path.join(d, name + ".dwb")
    e2e.play(d, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dwb")])
    written = e2e.wait_for(lambda: os.path.exists(path), 60)
    check(written, "saveas: the drawing is written: %s" % e2e.error_log(d))
    if not written:
        shot(shot_name + "_not_saved")
        return None
    time.sleep(1.0)
    shutil.copyfile(path, os.path.join(d, "copy.dwb"))
    e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "copy.dwb")])
    check(e2e.wait_for(lambda: e2e.window_geometry("COPY") is not None or e2e.window_geometry("copy") is not None,
                       60), "open: the copy opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
    time.sleep(1.0)
    e2e.command("view3d", wait=1.5)
    reopened = shot_until(shot_name, lambda s: differs(before, s, area) == 0, 10)
    if differs(before, reopened, area):
        e2e.command("shademode", wait=1.0)
        reopened = shot_until(shot_name, lambda s: differs(before, s, area) == 0, 30)
    return reopened


def dialog_closed(seconds=20):
    return e2e.wait_windows("Quorlin", 1, seconds)


def pick(points, wait=0.6):
    for p in points:
        e2e.click_at(*p, wait=wait)


def groups():
    with e2e.running("groups") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        view = first_outline()   # A's outline
        rectangle(220, 100, 320, 140)
        rectangle(100, 170, 360, 210)
        empty3d = empty_wire_view()
        a = e2e.extruded_box(shot_until, view, (80, 80), (210, 150), (100, 100), empty3d, area, "a")
        b = e2e.extruded_box(shot_until, view, (210, 80), (330, 150), (80, 100), a, area, "b")
        c = e2e.extruded_box(shot_until, view, (90, 160), (370, 220), (110, 150), b, area, "c")
        check(differs(empty3d, a, area) > 20 and differs(a, b, area) > 20 and differs(b, c, area) > 20,
              "extrude: the three boxes show")
        c_pixels = [p for p in changed(b, c, area) if b.px(*p) == empty3d.px(*p)]
        a_pixels = [p for p in changed(empty3d, a, area) if c.px(*p) == a.px(*p)]
        b_pixels = [p for p in changed(a, b, area) if a.px(*p) == empty3d.px(*p) and c.px(*p) == b.px(*p)]
        a_pick = [p for p in a_pixels if far_from(p, b_pixels + c_pixels, 10)]
        b_pick = [p for p in b_pixels if far_from(p, a_pixels + c_pixels, 10)]
        c_pick = [p for p in c_pixels if far_from(p, a_pixels + b_pixels, 10)]
        check(a_pick and b_pick and c_pick,
              "pick points on the boxes: %d, %d and %d" % (len(a_pick), len(b_pick), len(c_pick)))
        if not (a_pick and b_pick and c_pick):
            return
        pa, pb, pc = a_pick[len(a_pick) // 2], b_pick[len(b_pick) // 2], c_pick[len(c_pick) // 2]

        # A named group with A as its member, chosen by selection.
        play(run, "named", ["CmdN;+;390"] + panel(NAMED_NEW, 1)
             + panel(NAME_OK, 1, fields=[(NAME_FIELD, "bolts")]) + panel(NAMED_MEMBERS, 1))
        time.sleep(2.0)
        pick([pa])
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        check(dialog_closed(), "groups: the dialog closes: %r" % e2e.titles())
        time.sleep(0.5)
        whole = shot_until("whole", lambda s: differs(c, s, area) == 0)
        check(differs(c, whole, area) == 0, "groups: the view is as before")

        # A new group named like "bolts" is refused (the message box taken
        # by a played record) and its name dialog stays open for another
        # name; Escape leaves the command.
        play(run, "same_name", ["CmdN;+;390"] + panel(NAMED_NEW, 1)
             + panel(NAME_OK, 1, fields=[(NAME_FIELD, "bolts")]) + ["Wt;+"])
        stays = e2e.wait_windows("Quorlin", 3)
        shot("same_name")
        check(stays, "groups: the name dialog stays after a name in use: %r" % e2e.titles())
        for _ in range(2):
            if e2e.windows_titled("Quorlin") > 1:
                e2e.keys("Escape")
                time.sleep(1.0)
        check(dialog_closed(), "groups: Escape closes the dialogs: %r" % e2e.titles())

        # Hidden: A goes, B and C stay; shown again.
        play(run, "hide", ["CmdN;+;398"] + panel(HIDE_SECOND, 1) + panel(HIDE_LIST, 0, "bolts")
             + panel(HIDE_CANCEL, 1))
        hidden = shot_until("hidden", lambda s: differs(c, s, area) > 20)
        check(dialog_closed(), "grphide: the dialog closes")
        check(gone(a_pick, c, hidden) > len(a_pick) // 2,
              "grphide: the group's box goes from the view (%d of %d)" % (gone(a_pick, c, hidden), len(a_pick)))
        check(gone(b_pick, c, hidden) == 0 and gone(c_pick, c, hidden) == 0, "grphide: the other boxes stay")
        play(run, "show", ["CmdN;+;398"] + panel(HIDE_LIST, 0, "bolts") + panel(HIDE_CANCEL, 1))
        shown = shot_until("shown", lambda s: differs(c, s, area) == 0)
        check(dialog_closed(), "grphide: the dialog closes again")
        check(differs(c, shown, area) == 0, "grphide: the group's box shows again")

        # A merged group: C as its merged solid, A and B as members.
        play(run, "merged_new", ["CmdN;+;411"] + panel(MERGED_NEW, 1)
             + panel(MERGED_NAME_OK, 1, fields=[(MERGED_NAME_FIELD, "cut")]) + panel(MERGED_CANCEL, 1))
        check(dialog_closed(), "merged: the dialog closes")
        play(run, "merged_take", ["CmdN;+;411"] + panel(MERGED_TAKE, 1) + panel(MERGED_LIST, 0, "cut"))
        time.sleep(2.0)
        pick([pc])
        time.sleep(1.0)
        e2e.keys("Escape")
        check(dialog_closed(), "merged: the dialog closes after the take")
        taken = shot_until("taken", lambda s: gone(c_pick, c, s) > len(c_pick) // 2)
        check(gone(c_pick, c, taken) > len(c_pick) // 2, "merged: the merged solid goes from the view")
        check(gone(a_pick, c, taken) == 0 and gone(b_pick, c, taken) == 0, "merged: A and B stay")
        play(run, "merged_members", ["CmdN;+;411"] + panel(MERGED_MEMBERS, 1) + panel(MERGED_LIST, 0, "cut"))
        time.sleep(2.0)
        pick([pa, pb])
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        check(dialog_closed(), "merged: the dialog closes after the members")
        members = shot_until("members", lambda s: differs(taken, s, area) == 0)
        check(differs(taken, members, area) == 0, "merged: the members look as before")

        play(run, "merged_on", ["CmdN;+;411"] + panel(MERGED_LIST, 0, "cut") + panel(MERGED_CANCEL, 1))
        on = shot_until("on", lambda s: differs(taken, s, area) > 20)
        check(dialog_closed(), "merged: the dialog closes after switching on")
        cut_a = changed(taken, on, area)
        check(any(p[0] < (pa[0] + pb[0]) // 2 for p in cut_a) and any(p[0] > (pa[0] + pb[0]) // 2 for p in cut_a),
              "merged on: both members show cut (%d pixels changed)" % len(cut_a))

        # Saved while on, opened as a copy: the cut boxes show as saved.
        reopened = save_and_open(run, "groups", on, area, "reopened")
        if not reopened:
            return
        check(differs(on, reopened, area) == 0, "open: the merged group is on as saved")
        check(not modified_title("copy"), "open: the drawing with its groups opens unchanged: %r" % e2e.titles())
        play(run, "hide_again", ["CmdN;+;398"] + panel(HIDE_SECOND, 1) + panel(HIDE_LIST, 0, "bolts")
             + panel(HIDE_CANCEL, 1))
        hidden_again = shot_until("hidden_again", lambda s: differs(on, s, area) > 20)
        check(dialog_closed(), "grphide: the dialog closes in the opened drawing")
        check(gone(b_pick, on, hidden_again) == 0 and differs(on, hidden_again, area) > 20,
              "open: the named group still hides its box")
        play(run, "show_again", ["CmdN;+;398"] + panel(HIDE_LIST, 0, "bolts") + panel(HIDE_CANCEL, 1))
        shot_until("shown_again", lambda s: differs(on, s, area) == 0)
        check(dialog_closed(), "grphide: closes")

        play(run, "merged_off", ["CmdN;+;411"] + panel(MERGED_LIST, 0, "cut") + panel(MERGED_CANCEL, 1))
        off = shot_until("off", lambda s: differs(taken, s, area) == 0)
        check(dialog_closed(), "merged: the dialog closes after switching off")
        check(differs(taken, off, area) == 0, "merged off: both members are whole again (%d pixels differ)"
              % differs(taken, off, area))

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the group commands")
        e2e.quit_by_typing(prog)


def main():
    e2e.register_install(e2e.IMAGE)
    groups()
    return e2e.report("all group checks passed")


if __name__ == "__main__":
    sys.exit(main())
