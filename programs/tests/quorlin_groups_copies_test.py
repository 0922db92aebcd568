#!/usr/bin/env python3
"""Identical copies of a solid in quorlin.exe on the test's own display.  A
box is extruded; "solmove" selects it, '*' switches the move tool to copies
joining the copies, x 110 shifts the box and Enter leaves an identical copy
where it stood.  Three small tool boxes are extruded, one across the moved
box, two across the copy.  "subtract" cuts the first tool from the moved
box: the copy shows the same cut in its own place.  The drawing is saved
and a copy of the file opened: it opens unchanged (no change mark in the
title) and shows both cuts as saved; the second tool cut from the copy now
shows on the moved box too, so the copies stayed one group through the
file.  "unlinkcopy" takes the copy out of its group: a third tool cut from
it leaves the moved box alone.  Solids are picked with the pointer
(screenshots kept).

    quorlin_groups_copies_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_groups_test as grp  # noqa: E402

check = e2e.check
differs = e2e.differs
changed, far_from, gone = grp.changed, grp.far_from, grp.gone

SHIFT = "110"   # the move of the box along its x axis, in drawing units


def shot(name):
    return grp.shot("copies_" + name)


def shot_until(name, cond, seconds=20):
    return grp.shot_until("copies_" + name, cond, seconds)


def box_of(pixels, grow=3):
    xs, ys = [p[0] for p in pixels], [p[1] for p in pixels]
    return min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow


def inside(pixels, box):
    x0, y0, x1, y1 = box
    return [p for p in pixels if x0 <= p[0] <= x1 and y0 <= p[1] <= y1]


def matched(pixels, offset, others):
    """How many of the pixels, moved by offset, meet one of the others
    within a pixel."""
    near = set(others)
    dx, dy = offset
    return sum(1 for x, y in pixels
               if any((x + dx + i, y + dy + j) in near for i in (-1, 0, 1) for j in (-1, 0, 1)))


def picture(shot, box, empty, apart=()):
    """The pixels of the box that the shot shows lit (unlike the empty view),
    leaving out those within a pixel of apart."""
    x0, y0, x1, y1 = box
    near = {(x + i, y + j) for x, y in apart for i in (-1, 0, 1) for j in (-1, 0, 1)}
    return [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
            if shot.px(x, y) != empty.px(x, y) and (x, y) not in near]


def alike(a, offset, b):
    """Whether the picture a moved by offset is the picture b, within a
    pixel, both ways."""
    back = (-offset[0], -offset[1])
    return bool(a and b) and matched(a, offset, b) > 0.9 * len(a) and matched(b, back, a) > 0.9 * len(b)


def subtract(tool, target, before, area, name):
    """"subtract" with the tool and the target picked; the view once the
    difference shows and the picture stays, the command left with Escape."""
    e2e.command("subtract", wait=0.8)
    e2e.click_at(*tool, wait=0.6)
    e2e.click_at(*target, wait=0.6)
    last = [before]

    def settled(s):
        done = differs(before, s, area) > 20 and differs(last[0], s, area) == 0
        last[0] = s
        return done

    shown = shot_until(name, settled, 30)
    for _ in range(2):
        e2e.keys("Escape")
        time.sleep(0.6)
    return shown


def copies():
    # A short directory name: the typed macro path must fit the command line.
    with e2e.running("copies") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        view = grp.first_outline("copies_")   # the box's outline
        # The box stands at x -100..0, y 0..40, and moved at x 10..110.  The
        # tools' outlines lie apart; their reference points place the first
        # across the upper side of the moved box (x 45..75, y 25..75), the
        # second across the lower side of the copy (x -25..-10, y -20..10),
        # the third across its upper side (x -80..-70, y 25..55).
        tools = [((300, 170, 330, 220), (255, 145)), ((350, 170, 365, 200), (375, 190)),
                 ((400, 170, 410, 200), (480, 145))]
        for outline, _ in tools:
            grp.rectangle(*outline)
        empty3d = grp.empty_wire_view("copies_")
        boxed = e2e.extruded_box(grp.shot_until, view, (80, 80), (210, 150), (200, 100), empty3d, area,
                                 "copies_box")
        check(differs(empty3d, boxed, area) > 20, "extrude: the box shows")
        found = e2e.edge_pixel(empty3d, boxed, area)
        check(found is not None and found[0] >= 10, "the box has a straight edge: %r" % (found,))
        if not found:
            return

        # An identical copy: the box selected, '*', shifted, Enter leaves
        # the copy where the box stood.
        e2e.command("solmove", wait=0.8)
        e2e.xdotool("mousemove", str(found[1]), str(found[2]))
        time.sleep(0.4)
        e2e.keys("space")
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(0.6)
        e2e.type_text("*")
        time.sleep(0.4)
        e2e.type_text("x")
        time.sleep(0.5)
        e2e.type_text(SHIFT)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.6)
        e2e.keys("Escape")
        time.sleep(0.6)
        copied = shot_until("copied", lambda s: differs(boxed, s, area) > 20)
        copy_pixels = changed(empty3d, boxed, area)
        moved_pixels = [p for p in changed(boxed, copied, area) if boxed.px(*p) == empty3d.px(*p)]
        check(gone(copy_pixels, boxed, copied) == 0, "solmove: the copy stands where the box stood")
        check(len(moved_pixels) > len(copy_pixels) // 2,
              "solmove: the box shows moved (%d new pixels)" % len(moved_pixels))
        if not moved_pixels:
            return
        # The view is parallel: the moved box is the copy's picture shifted.
        cb, mb = box_of(copy_pixels, 0), box_of(moved_pixels, 0)
        offset = (mb[0] - cb[0], mb[1] - cb[1])
        check(matched(copy_pixels, offset, moved_pixels) > 0.9 * len(copy_pixels),
              "solmove: the moved box is the copy shifted by %r" % (offset,))

        tool_pixels, before = [], copied
        for k, ((x0, y0, x1, y1), ref) in enumerate(tools):
            after = e2e.extruded_box(grp.shot_until, view, (x0 - 5, y0 - 5), (x1 + 5, y1 + 5), ref, before, area,
                                     "copies_tool_%d" % k)
            tool_pixels.append([p for p in changed(before, after, area) if before.px(*p) == empty3d.px(*p)])
            before = after
        tooled = before
        check(all(tool_pixels), "extrude: the tools show (%r pixels)" % [len(t) for t in tool_pixels])
        if not all(tool_pixels):
            return
        tool1_pixels, tool2_pixels, tool3_pixels = tool_pixels
        everything = copy_pixels + moved_pixels + tool1_pixels + tool2_pixels + tool3_pixels

        def apart(pixels, r=10):
            own = set(pixels)
            rest = [p for p in everything if p not in own]
            return [p for p in pixels if far_from(p, rest, r)]

        copy_pick, moved_pick = apart(copy_pixels), apart(moved_pixels)
        tool1_pick, tool2_pick, tool3_pick = (apart(t) for t in tool_pixels)
        picks = (copy_pick, moved_pick, tool1_pick, tool2_pick, tool3_pick)
        check(all(picks), "pick points on the five boxes: %r" % [len(p) for p in picks])
        if not all(picks):
            return
        copy_box, moved_box = box_of(copy_pixels), box_of(moved_pixels)

        # The difference on the moved box: the copy takes the same cut.
        cut = subtract(tool1_pick[len(tool1_pick) // 2], moved_pick[len(moved_pick) // 2], tooled, area, "cut")
        first_cut = changed(tooled, cut, area)
        on_copy = inside(first_cut, copy_box)
        check(gone(tool1_pick, tooled, cut) > len(tool1_pick) // 2,
              "subtract: the tool's edges outside the box are gone (%d of %d)"
              % (gone(tool1_pick, tooled, cut), len(tool1_pick)))
        check(len(on_copy) > 20, "subtract: the copy shows a cut too (%d pixels)" % len(on_copy))
        # The copy's picture is the moved box's, but for where the other
        # tools cross the copy.
        crossing = tool2_pixels + tool3_pixels
        check(alike(picture(cut, copy_box, empty3d, crossing), offset, picture(cut, moved_box, empty3d)),
              "subtract: the copy shows the moved box's cut in its own place")
        check(gone(crossing, tooled, cut) == 0, "subtract: the other tools stay")

        # Saved, a copy of the file opened: unchanged, the cuts as saved.
        reopened = grp.save_and_open(run, "copies", cut, area, "copies_reopened")
        if not reopened:
            return
        check(differs(cut, reopened, area) == 0, "open: the box and its copy show cut as saved")
        check(not grp.modified_title("copy"),
              "open: the drawing with its copy group opens unchanged: %r" % e2e.titles())

        # The second tool cut from the copy: the moved box follows.
        target = [p for p in copy_pick if far_from(p, first_cut, 6)]
        check(target, "a pick point on the copy away from its cut")
        if not target:
            return
        second = subtract(tool2_pick[len(tool2_pick) // 2], target[len(target) // 2], reopened, area, "second_cut")
        second_cut = changed(reopened, second, area)
        on_moved = inside(second_cut, moved_box)
        check(len(on_moved) > 20, "subtract after open: the moved box shows the copy's cut (%d pixels)"
              % len(on_moved))
        check(alike(picture(second, copy_box, empty3d, tool3_pixels), offset, picture(second, moved_box, empty3d)),
              "subtract after open: the box and its copy show the same two cuts, each in its own place")

        # "unlinkcopy" takes the copy out of its group: a third cut on it
        # leaves the moved box as it is.
        target = [p for p in target if far_from(p, second_cut, 6)]
        check(target, "a pick point on the copy away from its cuts")
        if not target:
            return
        e2e.command("unlinkcopy", wait=0.8)
        e2e.click_at(*target[len(target) // 2], wait=0.6)
        check(e2e.wait_windows("Question", 1), "unlinkcopy: the question opens")
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 0), "unlinkcopy: yes closes the question")
        e2e.keys("Escape")
        time.sleep(0.6)
        third = subtract(tool3_pick[len(tool3_pick) // 2], target[len(target) // 2], second, area, "third_cut")
        third_cut = changed(second, third, area)
        check(len(inside(third_cut, copy_box)) > 20, "subtract after unlinkcopy: the copy shows the cut (%d pixels)"
              % len(inside(third_cut, copy_box)))
        check(not inside(third_cut, moved_box), "subtract after unlinkcopy: the moved box stays as it was")

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the copies")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(copies, "all identical-copy checks passed"))
