#!/usr/bin/env python3
"""Shaded solids in quorlin.exe, typed by a user on the test's own display:
a rectangle extruded into a block shows filled with shades in the 3D view
(display mode 3, drawn by the program's own z-buffer); "shademode" turns it
to wireframe and back to shaded faces with edges; "iso", "front", "rotx90",
Ctrl+Left and a drag in "orbit" each turn the view; a macro holding a
recorded rotation turns it to the recorded view; "glset" confirmed writes
"system.con"; a restart with OpenGL switched on in "system.con" (with one
buffer and with two) draws the block through OpenGL without a set-up
failure, the screen showing it as the z-buffer drew it, and keeps the
setting.  Screenshots are kept in the test directory.

    quorlin_shaded_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("shaded")


class Area:
    """The drawing area of a run: its background and what differs from it."""

    def __init__(self, geometry):
        w, h = geometry[0], geometry[1]
        self.box = (20, 70, w - 170, h - 80)

    def filled(self, s):
        x0, y0, x1, y1 = self.box
        bg = s.px(x0 + 2, y0 + 2)
        return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if s.px(x, y) != bg)

    def differs(self, a, b):
        x0, y0, x1, y1 = self.box
        return sum(1 for y in range(y0, y1, 3) for x in range(x0, x1, 3) if a.px(x, y) != b.px(x, y))

    def unlike(self, a, b, reach=2):
        """The samples of b that no pixel of a within reach of it matches,
        colours within 6 a channel counting as the same: the renderers round
        colours through different tables and may put an outline a pixel
        apart."""
        x0, y0, x1, y1 = self.box

        def near(p, q):
            return all(abs(p[c] - q[c]) <= 6 for c in range(3))

        def matched(x, y):
            return any(near(a.px(x + dx, y + dy), b.px(x, y))
                       for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1))

        return sum(1 for y in range(y0, y1, 3) for x in range(x0, x1, 3)
                   if not near(a.px(x, y), b.px(x, y)) and not matched(x, y))


def turned(area, before, name, seconds=20):
    """A shot once the picture differs from before (or the time is up)."""
    path = os.path.join(WORK, "shaded_%s.png" % name)
    e2e.park_pointer()
    return e2e.shot_until(path, lambda s: area.differs(before, s) > 50, seconds)


def make_block():
    """The rectangle (100, 100)-(200, 150) extruded by 40 (the command
    shows the 3D view) and placed with the move tool; the 2D shot of the
    rectangle."""
    empty = shot("empty")
    e2e.typed_line([(100, 100), (200, 100), (200, 150), (100, 150), (100, 100)])
    rectangle = shot("rectangle")
    view = e2e.View(e2e.longest_run(empty, rectangle), 100)
    e2e.extrude_window(view, (80, 40), (220, 170), (100, 100), "40")
    # The move tool shows the new block where it goes; Enter places it.
    time.sleep(1.5)
    e2e.keys("Return")
    time.sleep(0.5)
    return rectangle


def shaded_session():
    with e2e.running("shaded") as run:
        if not run:
            return
        area = Area(run.geometry)
        flat = make_block()
        e2e.park_pointer()
        solid = e2e.shot_until(os.path.join(WORK, "shaded_3d.png"), lambda s: area.filled(s) > 3000, 30)
        filled3 = area.filled(solid)
        check(filled3 > 3000, "view3d: the block is shown filled (%d samples off the background)" % filled3)
        check(area.differs(flat, solid) > 1000, "view3d: the 3D picture differs from the 2D one")

        e2e.command("shademode", wait=1.0)
        wire = turned(area, solid, "wire")
        filled0 = area.filled(wire)
        check(filled0 * 4 < filled3, "shademode: wireframe leaves the faces empty (%d against %d)" % (filled0, filled3))
        e2e.command("shademode", wait=1.0)
        edged = turned(area, wire, "edged")
        check(area.filled(edged) > 3000, "shademode again: shaded faces with their edges")

        before = edged
        for name in ("iso", "front", "rotx90"):
            e2e.command(name, wait=1.0)
            now = turned(area, before, name)
            check(area.differs(before, now) > 50, "%s turns the view" % name)
            before = now

        e2e.keys("ctrl+Left")
        now = turned(area, before, "ctrl_left")
        check(area.differs(before, now) > 50, "Ctrl+Left turns the view")
        before = now

        # A drag while "orbit" runs, ended with Enter.
        w, h = run.geometry[0], run.geometry[1]
        e2e.command("orbit", wait=1.0)
        cx, cy = w // 3, h // 2
        e2e.xdotool("mousemove", str(cx), str(cy))
        time.sleep(0.3)
        e2e.xdotool("mousedown", "1")
        for k in range(1, 13):
            e2e.xdotool("mousemove", str(cx + 8 * k), str(cy + 3 * k))
            time.sleep(0.05)
        e2e.xdotool("mouseup", "1")
        time.sleep(0.5)
        e2e.keys("Return")
        now = turned(area, before, "orbit")
        check(area.differs(before, now) > 50, "a drag in orbit turns the view")

        # The recorded view of a rotation: a quarter turn about y, as "left" gives it.
        e2e.command("front", wait=1.0)
        front = turned(area, now, "front_again")
        e2e.command("left", wait=1.0)
        back = turned(area, front, "back")
        e2e.command("front", wait=1.0)
        turned(area, back, "front_third")
        e2e.play(run.dir, "turn.mcr", ["CmdN;+;261", "Transf;+;0;0;0;1;0;1;0;-1;0;0;0;0;0"])
        played = turned(area, front, "macro")
        check(area.differs(back, played) < 30,
              "the macro's recorded rotation gives the recorded view (%d samples differ)" % area.differs(back, played))

        # OpenGL settings confirmed as they stand: "system.con" is written.
        con_path = os.path.join(run.dir, "cfg", "system.con")
        since = time.time()
        e2e.command("glset", wait=1.0)
        check(e2e.wait_for(lambda: e2e.windows_titled("Quorlin") > 1, 20), "glset: its dialog opens")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(con_path) and os.path.getmtime(con_path) >= since - 1, 20),
              "glset: OK writes system.con")
        e2e.wait_for(lambda: e2e.windows_titled("Quorlin") == 1, 20)
        time.sleep(0.5)
        check("not built yet" not in e2e.error_log(run.dir), "the 3D commands ran: %r" % e2e.error_log(run.dir))
        check(run.prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(run.prog)
    return os.path.join(WORK, "shaded"), flat, solid


def opengl_restart(d, flat, solid, double_buffer):
    """The same directory started again with OpenGL switched on in the
    OpenGL line of "system.con" (the value line after its comment); the
    screen shows the block as the first run's z-buffer drew it (flat and
    solid are that run's 2D and 3D shots)."""
    con_path = os.path.join(d, "cfg", "system.con")
    lines = open(con_path, "rb").read().decode("latin-1").split("\r\n")
    at = [i for i, l in enumerate(lines) if l.startswith("#") and "double buffer" in l]
    check(len(at) == 1 and at[0] + 1 < len(lines), "system.con holds the OpenGL line")
    if len(at) != 1 or at[0] + 1 >= len(lines):
        return
    parts = lines[at[0] + 1].split(";")
    check(len(parts) == 5, "the OpenGL line has five values: %r" % lines[at[0] + 1])
    parts[0] = "1"
    parts[3] = str(double_buffer)
    lines[at[0] + 1] = ";".join(parts)
    with open(con_path, "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))
    with e2e.running("shaded", prepared=True) as run:
        if not run:
            return
        area = Area(run.geometry)
        make_block()
        e2e.park_pointer()
        name = "opengl_%d" % double_buffer
        gl = e2e.shot_until(os.path.join(WORK, "shaded_%s.png" % name), lambda s: area.filled(s) > 3000, 30)
        filled = area.filled(gl)
        check(filled > 3000, "%s: the screen shows the block filled (%d samples off the background)" % (name, filled))
        check(area.differs(flat, gl) > 1000, "%s: the screen shows the 3D picture, not the 2D one" % name)
        # The renderers differ along the outline alone (OpenGL draws the
        # face edges there), a far smaller count than the block's samples.
        apart = area.unlike(solid, gl)
        check(apart * 20 < filled, "%s: the screen shows the z-buffer's picture (%d samples differ)" % (name, apart))
        check("OpenGL" not in e2e.error_log(run.dir), "OpenGL was set up: %r" % e2e.error_log(run.dir))
        e2e.quit_by_typing(run.prog)
        text = open(con_path, "rb").read().decode("latin-1").split("\r\n")
        check(text[at[0] + 1].startswith("1;"), "the restart read OpenGL on and kept it: %r" % text[at[0] + 1])


def main():
    e2e.register_install(e2e.IMAGE)
    session = shaded_session()
    if session:
        for double_buffer in (0, 1):
            opengl_restart(*session, double_buffer)
    return e2e.report("all shaded display checks passed")


if __name__ == "__main__":
    sys.exit(main())
