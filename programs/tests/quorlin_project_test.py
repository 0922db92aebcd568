#!/usr/bin/env python3
"""Projection and mass properties in quorlin.exe on the test's own display:
a box with a bore extruded from a rectangle and a circle; "project" on it
places a hidden-line view in the 2D drawing (kept at the view centre, the
view stays in 2D; screenshot kept; the drawing read back); a second view
moved by the question's Move and then discarded leaves the drawing as it
was, read back again; "volume" on the box opens the result
dialog, whose material button opens the density dialog with the list of
the installed materials file (screenshot kept); a projection of the box
and a half ring, the prompt area watched while it runs, says each of its
steps in turn (messages 4653 to 4656 and 4883, read back from the screen).

    quorlin_project_test.py
"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("project")
shot_until = e2e.shots_until("project")


differs = e2e.differs
READER = os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "programs", "tests", "tools", "part_drawing_check.py")


def entities_saved(d, name):
    """The drawing saved by a played macro as name.dwb and read back: the
    number of its 2D entities, or None."""
    path = os.path.join(d, name + ".dwb")
    e2e.play(d, name + ".mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dwb")])
    if not e2e.wait_for(lambda: os.path.exists(path), 60):
        check(False, "%s: the drawing is written: %s" % (name, e2e.error_log(d)))
        return None
    time.sleep(1.0)
    out = subprocess.run([sys.executable, READER, path, "--json"], stdout=subprocess.PIPE, text=True, timeout=60).stdout
    try:
        return json.JSONDecoder().raw_decode(out)[0].get("entities")
    except ValueError:
        check(False, "%s: the drawing reads back: %r" % (name, out[:200]))
        return None


def project():
    with e2e.running("project") as run:
        if not run:
            return
        prog = run.prog
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty, outline, view = e2e.outline_view(shot, [(100, 100), (200, 100), (200, 160), (100, 160), (100, 100)],
                                                "outline", "the outline's lower side")
        e2e.command("circle3p")
        e2e.typed_point(130, 130)
        e2e.typed_point(150, 150)
        e2e.typed_point(170, 130)
        e2e.keys("Escape")
        time.sleep(0.4)
        e2e.command("view3d", wait=1.5)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)
        e2e.extrude_window(view, (80, 80), (220, 180), (100, 100), "20")
        # The move tool shows the box where it was made; Enter places it.
        shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        e2e.keys("Return")
        time.sleep(0.5)
        solid = shot_until("box", lambda s: differs(empty3d, s, area) > 20)
        check(differs(empty3d, solid, area) > 20, "extrude: the box shows")
        edge = e2e.edge_pixel(empty3d, solid, area)
        check(edge is not None, "extrude: an edge of the box to pick")
        if edge is None:
            return
        pick = edge[1:]
        e2e.command("view2d", wait=1.5)
        before = shot("before_2d")
        before_count = entities_saved(run.dir, "before")
        e2e.command("view3d", wait=1.5)

        e2e.command("project", wait=0.8)
        e2e.click_at(*pick, wait=0.6)
        e2e.keys("Return")
        # The 2D view shows the new entities while their place is asked.
        placed = shot_until("placed", lambda s: differs(before, s, area) > 20)
        check(differs(before, placed, area) > 20, "project: the new view is drawn in the 2D drawing")
        e2e.typed_point(0, 0, wait=0.5)   # the view's centre stays at 0,0
        check(e2e.wait_windows("Quorlin", 2), "project: the keep, move or discard question opens")
        time.sleep(0.5)
        question = e2e.smallest_window("Quorlin")
        check(question is not None, "project: the question's window is found")
        if question is None:
            return
        qw, qh, qx, qy = question
        shot("question")
        # Keep is the first button of the row near the dialog's foot.
        e2e.click_at(qx + int(0.145 * qw), qy + int(0.71 * qh), wait=0.5)
        check(e2e.wait_windows("Quorlin", 1), "project: keep closes the question")
        time.sleep(0.6)
        e2e.type_text("3")           # stay in the 2D view
        kept = shot_until("kept", lambda s: differs(before, s, area) > 20)
        check(differs(before, kept, area) > 20, "project: the kept view stays in the 2D drawing")
        e2e.keys("Escape")
        time.sleep(0.5)
        kept_count = entities_saved(run.dir, "kept")
        check(kept_count and before_count is not None and kept_count > before_count,
              "project: the drawing read back holds the kept view's entities: %r, %r" % (before_count, kept_count))

        # A second view moved, then discarded: the drawing is as it was.
        e2e.command("view3d", wait=1.5)
        e2e.command("project", wait=0.8)
        e2e.click_at(*pick, wait=0.6)
        e2e.keys("Return")
        shot_until("second", lambda s: differs(kept, s, area) > 20)
        e2e.typed_point(0, 0, wait=0.5)
        check(e2e.wait_windows("Quorlin", 2), "project: the question opens for the second view")
        time.sleep(0.5)
        e2e.keys("Tab", "Return")    # Move, the button after the default Keep
        check(e2e.wait_windows("Quorlin", 1), "project: move closes the question")
        time.sleep(0.5)
        e2e.typed_point(0, 0, wait=0.5)
        e2e.typed_point(60, 0, wait=0.5)
        check(e2e.wait_windows("Quorlin", 2), "project: after the move the question comes again")
        time.sleep(0.5)
        shot("moved")
        e2e.keys("Tab", "Tab", "Return")    # Discard
        check(e2e.wait_windows("Quorlin", 1), "project: discard closes the question")
        time.sleep(0.6)
        e2e.type_text("3")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        discarded = shot("discarded")
        check(differs(kept, discarded, area) < 20, "project: the discarded view is gone from the screen (%d samples differ)"
              % differs(kept, discarded, area))
        discarded_count = entities_saved(run.dir, "discarded")
        check(kept_count and discarded_count == kept_count,
              "project: the drawing read back holds the entities it had before the discarded view: %r, %r"
              % (kept_count, discarded_count))

        e2e.command("view3d", wait=1.5)
        e2e.command("volume", wait=0.8)
        check(e2e.wait_windows("Quorlin", 2), "volume: the accuracy dialog opens")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "volume: OK closes the accuracy dialog")
        time.sleep(0.6)
        e2e.click_at(*pick, wait=0.6)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 2, 60), "volume: the result dialog opens")
        time.sleep(0.5)
        shot("volume")
        e2e.keys("Return")           # the material button
        check(e2e.wait_windows("Quorlin", 3), "volume: the material button opens the density dialog")
        time.sleep(0.5)
        shot("materials")
        e2e.keys("Escape")
        check(e2e.wait_windows("Quorlin", 1), "volume: Escape closes both dialogs")

        steps_shown(run, area, discarded_count)

        log = e2e.error_log(run.dir)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the projection and volume commands")
        e2e.quit_by_typing(prog)


def steps_shown(run, area, count):
    """A half ring beside the box, both projected: while the projection
    runs, the prompt area shows what it does, step by step: collecting the
    faces (4653, 4654), testing the edges (4655, 4656), writing the view
    (4653, 4883).  Each step shows for milliseconds only; the pictures come
    from watching the display's pixels."""
    e2e.command("view3d", wait=1.5)
    before = shot("before_ring")
    prompt = e2e.prompt_area(before)
    check(prompt is not None, "steps: the prompt area is found")
    if prompt is None:
        return
    # The ring in 64 segments a circle rather than 32: each step of its
    # projection then lasts long enough to be seen on a busy machine too.
    e2e.play(run.dir, "precision.mcr", ["CmdN;+;286", "Panel;+;0;2;1;", "Panel;+;0;9;1;"])
    check(e2e.wait_windows("Quorlin", 1), "steps: the played answers close the precision dialog")
    e2e.command("torus", wait=0.8)
    check(e2e.fill_dialog(["180", "10", "5", "80"]), "steps: the ring's dialog takes the values")
    shot_until("ring_placing", lambda s: differs(before, s, area) > 10)
    e2e.keys("Return")
    time.sleep(0.8)
    m = e2e.message
    steps = [[m(4653), m(4654)], [m(4655), m(4656)], [m(4653), m(4883)]]
    # A step can pass between two looks at the screen when the machine is
    # busy: the projection is tried again then.
    for attempt in range(3):
        if attempt:
            e2e.keys("Escape")
            time.sleep(0.8)
        e2e.command("project", wait=0.8)
        e2e.type_text("a")           # every solid
        time.sleep(0.6)
        with e2e.ScreenWatch(prompt) as watch:
            e2e.keys("Return")
            # Only waiting here: the watch needs the time.
            quiet = start = time.time()
            seen = 0
            while time.time() - quiet < 3 and time.time() - start < 60:
                if watch.changes() != seen:
                    seen, quiet = watch.changes(), time.time()
                time.sleep(0.2)
        if not watch.available:
            print("steps: the display keeps no pixel file (a display of the user's own): not read")
            break
        found = [next((i for i, p in enumerate(watch.pictures) if e2e.text_lines_read(p, t)), None) for t in steps]
        if None not in found:
            break
    for name in os.listdir(WORK):
        if name.startswith("project_step_"):
            os.remove(os.path.join(WORK, name))
    for i, p in enumerate(watch.pictures[:20]):
        p.save(os.path.join(WORK, "project_step_%02d.png" % i))
    if watch.available:
        for t, at in zip(steps, found):
            check(at is not None, "steps: %r shows while the projection runs (%d pictures kept, %d tries)"
                  % (t, len(watch.pictures), attempt + 1))
        if None not in found:
            check(found == sorted(found), "steps: they show in the order of the work: %r" % found)
    # Esc at the view's place discards the view: the drawing read back
    # holds the 2D entities it had.
    e2e.keys("Escape")
    time.sleep(0.8)
    after = entities_saved(run.dir, "ring")
    check(after == count, "steps: Esc at the view's place leaves the drawing's entities as they were: %r, %r"
          % (count, after))


if __name__ == "__main__":
    sys.exit(e2e.run_test(project, "all projection and volume checks passed"))
