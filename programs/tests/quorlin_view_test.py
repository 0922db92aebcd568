#!/usr/bin/env python3
"""The view commands of quorlin.exe as a user drives them with the mouse and
the keyboard on the test's own display: "zoomwin" with two clicks,
"zoomprev", "zoomall", "zoomsheet", a pan by Ctrl and a drag in the middle
of a running input, "zoomprev" after the pan and "redraw".  The coordinate
readout of the status panel, while an input tracks the pointer at one pixel,
tells which world point that pixel shows, so whether two views are the same;
the screenshots are kept as test artefacts.  A drawing file looked at
through "browse2" and opened from the preview leaves its open request for
the command loop, which opens it.

    quorlin_view_test.py
"""
import glob
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin 6.2-0.3 NONAME"

check = e2e.check


def at_command_line(d):
    prog = e2e.start(EXE, d)
    if not e2e.wait_window(prog, TITLE):
        print("no main window:", e2e.error_log(d))
        return prog
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    return prog


def away():
    """The pointer out of the drawing area, so no cursor stands in it."""
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(0.8)


def shot(name):
    """The screen as a PNG artefact and as rows of RGB triples."""
    png = os.path.join(WORK, name + ".png")
    subprocess.run(["import", "-window", "root", png], env=e2e.x_env(), timeout=60, check=True)
    size = subprocess.run(["identify", "-format", "%w %h", png], stdout=subprocess.PIPE, text=True,
                          timeout=60).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, timeout=60).stdout
    return w, h, raw


def pixel(img, x, y):
    w, _, raw = img
    i = 3 * (y * w + x)
    return raw[i:i + 3]


def drawing_area(img, cx, cy):
    """The run of the background colour through (cx, cy) across and down:
    the drawing area (x0, y0, x1, y1) and its background."""
    w, h, _ = img
    bg = pixel(img, cx, cy)
    x0 = cx
    while x0 > 0 and pixel(img, x0 - 1, cy) == bg:
        x0 -= 1
    x1 = cx
    while x1 < w - 1 and pixel(img, x1 + 1, cy) == bg:
        x1 += 1
    y0 = cy
    while y0 > 0 and pixel(img, cx, y0 - 1) == bg:
        y0 -= 1
    y1 = cy
    while y1 < h - 1 and pixel(img, cx, y1 + 1) == bg:
        y1 += 1
    return (x0, y0, x1, y1), bg


def crop(img, box):
    """The pixels of a box (x0, y0, x1, y1), row by row."""
    w, _, raw = img
    x0, y0, x1, y1 = box
    return b"".join(raw[3 * (y * w + x0):3 * (y * w + x1 + 1)] for y in range(y0, y1 + 1))


def click(x, y):
    e2e.xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    e2e.xdotool("click", "1")
    time.sleep(0.5)


def command(name):
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(0.8)


class Screen:
    """The drawing area and the status panel's coordinate readout, found in
    the first screenshot."""

    def __init__(self):
        geo = e2e.window_geometry(TITLE)
        check(geo is not None, "main window found")
        gw, gh, gx, gy = geo or (0, 0, 0, 0)
        away()
        img = shot("view_0_start")
        self.area, self.bg = drawing_area(img, gx + gw // 2, gy + gh // 2)
        ax0, ay0, ax1, ay1 = self.area
        check(ax1 - ax0 > 300 and ay1 - ay0 > 200, "drawing area found: %r" % (self.area,))
        # The readout stands in the panel right of the drawing area, at its top.
        self.readout = (ax1 + 2, ay0 + 2, min(gx + gw - 3, img[0] - 1), ay0 + 100)
        self.probe = (ax0 + (ax1 - ax0) // 3, ay0 + (ay1 - ay0) // 3)

    def world_at_probe(self, name):
        """The readout while an input tracks the pointer at the probe point:
        it tells the world point under that pixel, so what the view shows."""
        command("rect")
        x, y = self.probe
        e2e.xdotool("mousemove", str(x + 5), str(y + 5))
        time.sleep(0.3)
        e2e.xdotool("mousemove", str(x), str(y))
        time.sleep(0.8)
        img = shot(name)
        e2e.keys("Escape", "Escape")
        time.sleep(0.3)
        return crop(img, self.readout)


def view_commands():
    d = e2e.fresh(WORK, "view")
    prog = at_command_line(d)
    try:
        s = Screen()
        ax0, ay0, ax1, ay1 = s.area
        aw, ah = ax1 - ax0, ay1 - ay0
        # A rectangle by two clicks, so that the extents differ from the sheet.
        command("rect")
        click(ax0 + aw // 2, ay0 + ah // 2)
        click(ax0 + aw * 3 // 5, ay0 + ah * 3 // 5)
        e2e.keys("Escape", "Escape")
        v0 = s.world_at_probe("view_1_start")

        command("zoomwin")
        click(ax0 + aw // 4, ay0 + ah // 4)
        click(ax0 + aw // 2, ay0 + ah // 2)
        v1 = s.world_at_probe("view_2_zoomwin")
        check(v1 != v0, "zoomwin changed the view")

        command("zoomprev")
        v2 = s.world_at_probe("view_3_zoomprev")
        check(v2 == v0, "zoomprev shows the view before zoomwin")

        command("zoomall")
        v3 = s.world_at_probe("view_4_zoomall")
        check(v3 != v0 and v3 != v1, "zoomall shows the extents")

        command("zoomsheet")
        v4 = s.world_at_probe("view_5_zoomsheet")
        check(v4 != v3, "zoomsheet shows the sheet")

        # Ctrl and a drag pan in the middle of the rectangle command's input.
        command("rect")
        sx, sy = ax0 + aw // 2, ay0 + ah // 2
        e2e.xdotool("mousemove", str(sx), str(sy))
        time.sleep(0.3)
        e2e.xdotool("keydown", "ctrl")
        e2e.xdotool("mousedown", "1")
        for k in range(1, 7):
            e2e.xdotool("mousemove", str(sx + 20 * k), str(sy + 7 * k))
            time.sleep(0.15)
        e2e.xdotool("mouseup", "1")
        e2e.xdotool("keyup", "ctrl")
        time.sleep(0.5)
        shot("view_6_pan_in_input")
        check(prog.poll() is None, "the program runs on after the pan")
        e2e.keys("Escape", "Escape")
        v5 = s.world_at_probe("view_7_after_pan")
        check(v5 != v4, "the Ctrl drag moved the view")

        command("zoomprev")
        v6 = s.world_at_probe("view_8_zoomprev_after_pan")
        check(v6 == v4, "zoomprev after the pan shows the view before it")

        command("redraw")
        v7 = s.world_at_probe("view_9_redraw")
        check(v7 == v6, "redraw keeps the view")
        check(prog.poll() is None, "the program runs on after the view commands")
        # The drawing holds the rectangle: quit asks about saving; No.
        e2e.keys("Escape", "Escape")
        command("quit")
        time.sleep(0.7)
        e2e.keys("Tab", "Return")
        try:
            rc = prog.wait(timeout=30)
        except subprocess.TimeoutExpired:
            rc = None
        check(rc == 0, "exit code %r after quit" % rc)
        log = e2e.error_log(d)
        check("not built yet" not in log, "no command said it is not built: %r" % log)
    finally:
        e2e.stop(prog)


def preview_open():
    """browse2 on a drawing file: its preview, and Open in it (Shift+Tab from
    the default Back button) hands the file to the command loop."""
    d = e2e.fresh(WORK, "preview")
    pictures = sorted(glob.glob(os.path.join(IMAGE, "lib", "**", "*.dwb"), recursive=True))
    check(bool(pictures), "a drawing file in the installation")
    if not pictures:
        return
    shutil.copy(pictures[0], os.path.join(d, "a.dwb"))
    prog = at_command_line(d)
    try:
        command("browse2")
        e2e.type_text("a.dwb")
        e2e.keys("Return")
        time.sleep(1.5)
        shot("preview_dialog")
        e2e.keys("shift+Tab", "Return")
        # The command loop opens the file: the title names it.
        deadline = time.time() + 20
        while time.time() < deadline and not e2e.window_geometry("Quorlin 6.2-0.3 a"):
            time.sleep(0.3)
        shot("preview_opened")
        check(e2e.window_geometry("Quorlin 6.2-0.3 a") is not None,
              "the open request reached the command loop, which opened a.dwb: %r" % e2e.error_log(d))
        e2e.keys("Escape")
        rc = e2e.quit_by_typing(prog)
        check(rc == 0, "preview: exit code %r after quit" % rc)
    finally:
        e2e.stop(prog)


def main():
    e2e.register_install(IMAGE)
    view_commands()
    preview_open()
    return e2e.report("all view-command checks passed")


if __name__ == "__main__":
    sys.exit(main())
