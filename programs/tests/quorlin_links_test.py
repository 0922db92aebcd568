#!/usr/bin/env python3
"""Assembly links in quorlin.exe on the test's own display, with two
drawings open.  In the assembly a box is extruded and linked to a new part
drawing ("402"); the box is given another colour and the assembly saved:
the save names the part drawing in a question whose default, Yes, Enter
takes, and the part drawing is rewritten in place (the byte-level reader
finds the lead-in, the rewritten section holding the box in its new
colour, and the trailer).  The part drawing is opened from the assembly ("405"): it shows
the changed box.  Changed there (another colour) and saved, the part
drawing is a plain part drawing again; switching back to the assembly
reloads the box from it (link options 7: the part saved on leaving, the
assembly reloaded on arriving, the notice shown; the switch is made by
opening the assembly again, which offers its window).  Dialogs are answered by
played macro records, the box picked with the pointer (screenshots kept).

    quorlin_links_test.py
"""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
differs = e2e.differs
CHECKER = os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "programs", "tests", "tools", "part_drawing_check.py")

# Active numbers of the dialogs' answering items.
OPT_PART, OPT_ASSEMBLY, OPT_PROMPT, OPT_OK = 1, 2, 3, 4
NOTICE_OK = 2
FIRST_COLOUR, SECOND_COLOUR = 4, 6


shot = e2e.shots("links")
shot_until = e2e.shots_until("links")


def changed(a, b, area):
    x0, y0, x1, y1 = area
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.px(x, y) != b.px(x, y)]


def panel(number, value, text=""):
    return ["Panel;+;0;%d;%d;%s" % (number, value, text)]


def play(run, name, records):
    e2e.play(run.dir, name + ".mcr", records)


def part_file(path, *expect):
    """The byte-level reader's finding on the part drawing (its JSON), None
    when it finds it unsound or not as expected."""
    args = [sys.executable, CHECKER, path, "--json", "--units", "mm"] + list(expect)
    out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
    text = out.stdout
    print(text.splitlines()[-1] if text else "%s: no output" % path)
    if out.returncode != 0:
        return None
    return json.loads(text[:text.rindex("}") + 1])


def wait_part(path, seconds, *expect):
    found = [None]

    def sound():
        if not os.path.exists(path):
            return False
        args = [sys.executable, CHECKER, path, "--units", "mm"] + list(expect)
        if subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode:
            return False
        found[0] = part_file(path, *expect)
        return found[0] is not None

    e2e.wait_for(sound, seconds)
    return found[0]


def recolour(run, name, colour, point):
    play(run, name, ["CmdN;+;282"] + panel(colour, 1))
    time.sleep(2.0)
    e2e.click_at(*point, wait=0.6)
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.keys("Escape")
    time.sleep(0.5)


def links():
    with e2e.running("links") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty, outline, view = e2e.outline_view(shot, [(100, 100), (200, 100), (190, 140), (110, 140), (100, 100)],
                                                "outline", "the outline's lower side")
        e2e.command("view3d", wait=1.5)
        e2e.command("shademode", wait=1.0)
        empty3d = shot("empty3d")
        e2e.command("view2d", wait=1.5)
        e2e.extrude_window(view, (80, 80), (210, 150), (100, 100), "20")
        shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
        e2e.keys("Return")
        time.sleep(0.5)
        box = shot_until("box", lambda s: differs(empty3d, s, area) > 20)
        on_box = changed(empty3d, box, area)
        check(len(on_box) > 100, "extrude: the box shows (%d pixels)" % len(on_box))
        if len(on_box) <= 100:
            return
        xs = sorted(p[0] for p in on_box)
        ys = sorted(p[1] for p in on_box)
        centre = (xs[len(xs) // 2], ys[len(ys) // 2])
        point = min(on_box, key=lambda p: abs(p[0] - centre[0]) + abs(p[1] - centre[1]))

        # Link options 7, and the assembly named by saving it.
        play(run, "options", ["CmdN;+;410"] + panel(OPT_PART, 1) + panel(OPT_ASSEMBLY, 0) + panel(OPT_PROMPT, 1)
             + panel(OPT_OK, 1))
        time.sleep(1.0)
        assembly = os.path.join(d, "assembly.dwb")
        play(run, "saveas", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "assembly.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(assembly), 60),
              "saveas: the assembly is written: %s" % e2e.error_log(d))
        time.sleep(1.0)

        # 402: the box linked to a new part drawing.
        part = os.path.join(d, "part.dwb")
        play(run, "link", ["CmdN;+;402", "File;+;" + e2e.win_path(d, "part.dwb")])
        time.sleep(2.0)
        e2e.click_at(*point, wait=0.6)
        new = wait_part(part, 60, "--expect", "new")
        check(new is not None and new["first"]["solids"] == 1,
              "402: a new part drawing holding the box: %s" % e2e.error_log(d))
        linked = shot("linked")
        check(differs(box, linked, area) == 0, "402: the box looks as before")

        # The box changed and the assembly saved: the part drawing rewritten.
        recolour(run, "colour_assembly", FIRST_COLOUR, point)
        recoloured = shot_until("recoloured", lambda s: differs(linked, s, area) > 20)
        check(differs(linked, recoloured, area) > 20, "282: the box takes another colour")
        before = os.path.getsize(part)
        play(run, "save", ["CmdN;+;328"])
        # The save names the part drawing first; beside the assembly and
        # changed here, Yes is the default that Enter takes.
        asked = e2e.wait_shown(e2e.message(3542), 30)
        check(asked, "save: a question names the part drawing first: %r" % e2e.titles())
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "links_write_back_question.png"))
        e2e.keys("Return")
        rewritten = wait_part(part, 60, "--expect", "rewritten", "--block", "0")
        check(rewritten is not None, "save: the part drawing is rewritten in place: %s" % e2e.error_log(d))
        if rewritten:
            check(rewritten["section"]["start"] == before,
                  "save: the rewritten section follows the first one (at %d, %d before)"
                  % (rewritten["section"]["start"], before))
            check(rewritten["section"]["colours"] == [FIRST_COLOUR] and rewritten["first"]["solids"] == 1,
                  "save: the rewritten section holds the box in its new colour: %r" % rewritten["section"])
            check(rewritten["trailer"]["distance"] == rewritten["section"]["length"] + 32,
                  "save: the trailer leads back to the section")
        shutil.copyfile(part, os.path.join(d, "part_rewritten.dwb"))

        # 405: the part drawing opened beside the assembly shows the changed box.
        play(run, "open_part", ["CmdN;+;405"])
        time.sleep(2.0)
        e2e.click_at(*point, wait=0.6)
        check(e2e.wait_for(lambda: e2e.window_geometry("PART") is not None or e2e.window_geometry("part") is not None,
                           60), "405: the part drawing opens: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.5)
        opened = shot_until("part_opened", lambda s: differs(recoloured, s, area) == 0, 20)
        check(differs(recoloured, opened, area) == 0,
              "405: the part drawing shows the changed box (%d pixels differ)" % differs(recoloured, opened, area))

        # Changed in the part drawing and saved there.
        recolour(run, "colour_part", SECOND_COLOUR, point)
        part_changed = shot_until("part_changed", lambda s: differs(opened, s, area) > 20)
        check(differs(opened, part_changed, area) > 20, "282: the box in the part drawing takes a third colour")
        play(run, "save_part", ["CmdN;+;328"])
        saved = wait_part(part, 60, "--expect", "saved")
        check(saved is not None and saved["part_groups"], "save: the part drawing is saved whole: %s"
              % e2e.error_log(d))

        # Back in the assembly (opening it again switches to its window),
        # the box is reloaded from the part drawing and the notice shown.
        play(run, "switch", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "assembly.dwb"), "Wt;+"]
             + panel(NOTICE_OK, 1))
        check(e2e.wait_for(lambda: e2e.window_geometry("assembly") is not None, 60),
              "switch: back in the assembly: %r %s" % (e2e.titles(), e2e.error_log(d)))
        time.sleep(1.5)
        shot("switched")
        # The 3D view drawn afresh.
        e2e.command("view2d", wait=1.5)
        e2e.command("view3d", wait=1.5)
        reloaded = shot_until("reloaded", lambda s: differs(part_changed, s, area) == 0, 30)
        check(differs(recoloured, reloaded, area) > 20 and differs(part_changed, reloaded, area) == 0,
              "switch: the assembly shows the box as the part drawing has it (%d pixels differ)"
              % differs(part_changed, reloaded, area))
        check(e2e.wait_windows("Quorlin", 1), "switch: the notice is answered: %r" % e2e.titles())
        # The assembly as it is now, saved under another name and read back.
        after = os.path.join(d, "assembly_after.dwb")
        play(run, "save_after", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "assembly_after.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(after), 60), "saveas: the assembly is written again")
        time.sleep(1.0)
        found = part_file(after, "--expect", "drawing")
        if found:
            links = [g for g in found["first"]["groups"] if g["kind"] == 4]
            check(links and links[0]["file"].lower().endswith("part.dwb") and found["first"]["link_mode"] == 1,
                  "switch: the assembly keeps its link: %r" % found["first"]["groups"])
            check(found["first"]["colours"] == [SECOND_COLOUR],
                  "switch: the assembly's box is the part drawing's: %r" % found["first"]["colours"])

        log = e2e.error_log(d)
        check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)
        check(prog.poll() is None, "the program runs on after the link commands")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(links, "all link checks passed"))
