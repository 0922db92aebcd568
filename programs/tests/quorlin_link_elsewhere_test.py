#!/usr/bin/env python3
"""An assembly received from someone else whose link names a drawing of the
user's outside the assembly's folder, opened on quorlin.exe: the linked box
is changed and the assembly saved; the save names the drawing in one
question whose default is No, Enter answers it, and the drawing outside is
left byte for byte as it was while the assembly itself is saved.

The assembly is made first as a user makes one (a box extruded and linked
with "402" to a part drawing beside it, the box picked with the pointer);
then its link is turned, byte for byte, to a drawing of the same name in
another folder, as a crafted file would name it.

    quorlin_link_elsewhere_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
differs = e2e.differs
NAME = "link_elsewhere"
QUESTION = e2e.message(3542)
COLOUR = 4


shot_until = e2e.shots_until("elsewhere")


def steady_shot(name, area):
    """A shot once the area shows the same twice running."""
    last = [None]

    def same(s):
        ok = last[0] is not None and differs(last[0], s, area) == 0
        last[0] = s
        return ok

    return shot_until(name, same, 30)


def content(path):
    with open(path, "rb") as f:
        return f.read()


def stamp(path):
    try:
        st = os.stat(path)
        return (st.st_mtime_ns, st.st_size)
    except OSError:
        return None


def make_assembly(run, assembly, part):
    """The box extruded, the drawing saved as the assembly and the box
    linked to a new part drawing; the screen point on the box, or None."""
    d = run.dir
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    empty = e2e.Shot(os.path.join(WORK, "elsewhere_empty.png"))
    e2e.typed_line([(100, 100), (200, 100), (190, 140), (110, 140), (100, 100)])
    outline = e2e.Shot(os.path.join(WORK, "elsewhere_outline.png"))
    hrun = e2e.longest_run(empty, outline)
    view = e2e.View(hrun, 100)
    e2e.command("view3d", wait=1.5)
    e2e.command("shademode", wait=1.0)
    e2e.park_pointer()
    empty3d = e2e.Shot(os.path.join(WORK, "elsewhere_empty3d.png"))
    e2e.command("view2d", wait=1.5)
    e2e.extrude_window(view, (80, 80), (210, 150), (100, 100), "20")
    shot_until("placing", lambda s: differs(empty3d, s, area) > 20)
    e2e.keys("Return")
    box = shot_until("box", lambda s: differs(empty3d, s, area) > 20)
    on_box = [(x, y) for y in range(area[1], area[3]) for x in range(area[0], area[2])
              if empty3d.px(x, y) != box.px(x, y)]
    check(len(on_box) > 100, "extrude: the box shows (%d pixels)" % len(on_box))
    if len(on_box) <= 100:
        return None
    xs = sorted(p[0] for p in on_box)
    ys = sorted(p[1] for p in on_box)
    centre = (xs[len(xs) // 2], ys[len(ys) // 2])
    point = min(on_box, key=lambda p: abs(p[0] - centre[0]) + abs(p[1] - centre[1]))
    e2e.play(d, "saveas.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(*os.path.split(assembly))])
    check(e2e.wait_for(lambda: os.path.exists(assembly), 60), "saveas: the assembly is written: %s" % e2e.error_log(d))
    time.sleep(1.0)
    e2e.play(d, "link.mcr", ["CmdN;+;402", "File;+;" + e2e.win_path(*os.path.split(part))])
    time.sleep(2.0)
    e2e.click_at(*point, wait=0.6)
    check(e2e.wait_for(lambda: os.path.exists(part), 60), "402: the part drawing is written: %s" % e2e.error_log(d))
    before = stamp(assembly)
    e2e.command("save")
    check(e2e.wait_for(lambda: stamp(assembly) != before, 60), "save: the assembly with its link is written")
    return point


def turned(assembly, old, new):
    """The assembly's bytes with the link's part drawing name old turned to
    new (as long as old, any letter case); None when the name is not there."""
    data = content(assembly)
    at = data.lower().find(old.lower().encode("latin-1"))
    if at < 0:
        return None
    return data[:at] + new.encode("latin-1") + data[at + len(old):]


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, NAME)
    for sub in ("asm", "vic"):
        os.makedirs(os.path.join(d, sub))
    assembly = os.path.join(d, "asm", "assembly.dwb")
    part = os.path.join(d, "asm", "part1.dwb")
    victim = os.path.join(d, "vic", "part1.dwb")
    with e2e.running(NAME, prepared=True) as run:
        if not run:
            return e2e.report("")
        point = make_assembly(run, assembly, part)
        e2e.quit_by_typing(run.prog)
    if not point or not os.path.exists(part):
        return e2e.report("")

    # The user's own drawing outside the assembly's folder, and the link
    # turned to it.
    shutil.copyfile(part, victim)
    kept = content(victim)
    crafted = turned(assembly, "\\asm\\part1.dwb", "\\vic\\part1.dwb")
    check(crafted is not None, "the assembly names its part drawing")
    if crafted is None:
        return e2e.report("")
    with open(assembly, "wb") as f:
        f.write(crafted)

    with e2e.running(NAME, prepared=True, args=(e2e.win_path(*os.path.split(assembly)),), escape=False) as run:
        if not run:
            return e2e.report("")
        check(e2e.wait_for(lambda: any("assembly" in t for t in e2e.titles()), 60),
              "the assembly opens: %r %s" % (e2e.titles(), e2e.error_log(run.dir)))
        e2e.escape_notices()
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        opened = steady_shot("opened", area)
        # The linked box changed: given another colour.
        e2e.play(run.dir, "colour.mcr", ["CmdN;+;282", "Panel;+;0;%d;1;" % COLOUR])
        time.sleep(2.0)
        e2e.click_at(*point, wait=0.6)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.keys("Escape")
        recoloured = shot_until("recoloured", lambda s: differs(opened, s, area) > 20)
        check(differs(opened, recoloured, area) > 20, "282: the linked box takes another colour")
        before = stamp(assembly)
        e2e.command("save")
        asked = e2e.wait_shown(QUESTION, 30)
        e2e.park_pointer()
        e2e.Shot(os.path.join(WORK, "elsewhere_question.png"))
        check(asked, "save: a question names the drawings to be written: %r" % e2e.titles())
        e2e.keys("Return")
        check(e2e.gone(QUESTION, 20), "Enter answers the question")
        check(e2e.wait_for(lambda: stamp(assembly) != before, 60),
              "save: the assembly itself is saved: %s" % e2e.error_log(run.dir))
        time.sleep(1.0)
        check(content(victim) == kept, "the drawing outside the assembly's folder is left as it was")
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)
    check(content(victim) == kept, "the drawing outside is still as it was after the program ended")
    return e2e.report("a link to a drawing outside the assembly's folder is not written back unasked")


if __name__ == "__main__":
    sys.exit(main())
