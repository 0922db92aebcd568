#!/usr/bin/env python3
"""quorlin.exe under Wine with the mouse: the menu bar of "menu.en" and the
status panel's icons are drawn (a screenshot is kept as ui_menus.png); a
click on an item that opens a sub-menu leaves the pull-downs on the screen; and
File > Quit chosen with the mouse, pressed on the title, dragged down the
pull-down and released on its last item, ends the program with exit code 0.
"""
import os
import re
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


def windows():
    """(width, height, x, y) of every window on the display."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    found = set()
    for line in out.splitlines():
        m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)", line)
        if m:
            w, h, _, _, ax, ay = (int(v) for v in m.groups())
            found.add((w, h, ax, ay))
    return found


def pixel(x, y):
    """The colour of the screen's pixel at (x, y), as ImageMagick names it."""
    out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "txt:-"],
                         env=e2e.x_env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                         timeout=60).stdout
    m = re.search(r"#[0-9A-Fa-f]{6}", out)
    return m.group(0) if m else out


def new_window(before, test, seconds=5):
    """The first window that was not there before and passes test."""
    for _ in range(int(seconds * 10)):
        new = [g for g in windows() - before if test(g)]
        if new:
            return new[0]
        time.sleep(0.1)
    return None


def submenu_stays_open(x, y):
    """Draw's pull-down, its item Circle hovered (its sub-menu opens) and then
    clicked: the click is taken by the walk, and both pull-downs stay on the
    screen, over the main window."""
    before = windows()
    e2e.xdotool("mousemove", str(x + 140), str(y + 41))
    time.sleep(0.3)
    e2e.xdotool("click", "1")
    pulldown = new_window(before, lambda g: g[1] > 200 and abs(g[2] - (x + 120)) < 60)
    check(pulldown is not None, "Draw opens its pull-down: %s" % sorted(windows() - before))
    if not pulldown:
        return
    w, h, px, py = pulldown
    shown = windows()
    # Circle, the tenth item, below the first separator.
    e2e.xdotool("mousemove", str(px + 30), str(py + 240))
    time.sleep(0.3)
    e2e.xdotool("mousemove", str(px + 40), str(py + 245))
    sub = new_window(shown, lambda g: g[2] >= px + w - 4)
    check(sub is not None, "Circle opens its sub-menu: %s" % sorted(windows() - shown))
    if not sub:
        return
    time.sleep(0.5)
    sw, sh, sx, sy = sub
    spots = [(px + 3, py + h // 2), (sx + 3, sy + sh // 2)]
    open_colours = [pixel(*p) for p in spots]
    e2e.xdotool("mousedown", "1")
    time.sleep(0.3)
    e2e.xdotool("mouseup", "1")
    time.sleep(1)
    after = [pixel(*p) for p in spots]
    check(after == open_colours, "a click on Circle leaves both pull-downs shown: %s, then %s" %
          (open_colours, after))
    subprocess.run(["import", "-window", "root", os.path.join(WORK, "ui_menus_submenu.png")],
                   env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(3):
        e2e.keys("Escape")
        time.sleep(0.3)


def main():
    if not os.path.exists(EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "mouse")
    prog = e2e.start(EXE, d)
    try:
        geometry = e2e.wait_window(prog, TITLE)
        if not geometry:
            print("no main window:", e2e.error_log(d))
            return 1
        for _ in range(6):
            e2e.keys("Escape")
            time.sleep(0.3)
        time.sleep(1)
        shot = os.path.join(WORK, "ui_menus.png")
        subprocess.run(["import", "-window", "root", shot], env=e2e.x_env(), timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(os.path.exists(shot), "screenshot kept")
        check("icon menu" not in e2e.error_log(d).lower(), "the icon menu was read: " + e2e.error_log(d))
        # The title "File" lies inside the frame Wine draws: below its caption
        # (about 24 pixels) and one character cell from the left.
        w, h, x, y = geometry
        submenu_stays_open(x, y)
        time.sleep(1)
        cx, cy = x + 10, y + 31
        before = windows()
        e2e.xdotool("mousemove", str(cx + 20), str(cy + 10))
        time.sleep(0.3)
        e2e.xdotool("mousedown", "1")
        pulldown = None
        for _ in range(50):
            new = [g for g in windows() - before if g[1] > 200 and g[0] < geometry[0] and abs(g[2] - cx) < 60]
            if new:
                pulldown = new[0]
                break
            time.sleep(0.1)
        check(pulldown is not None, "File opens its pull-down: new %s, pressed at %d,%d, main %s" %
              (sorted(windows() - before), cx + 20, cy + 10, geometry))
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "ui_menus_press.png")],
                       env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if pulldown:
            w, h, px, py = pulldown
            for step in (0.3, 0.6, 1.0):
                e2e.xdotool("mousemove", str(px + w // 2), str(int(py + (h - 10) * step)))
                time.sleep(0.2)
            time.sleep(0.3)
            subprocess.run(["import", "-window", "root", os.path.join(WORK, "ui_menus_walk.png")],
                           env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        e2e.xdotool("mouseup", "1")
        try:
            code = prog.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0,
              "File > Quit ends the program with exit code 0: %s %s %s" % (code, pulldown, e2e.error_log(d)))
    finally:
        e2e.xdotool("mouseup", "1")
        e2e.stop(prog)
    return e2e.report("menus end to end: passed")


if __name__ == "__main__":
    sys.exit(main())
