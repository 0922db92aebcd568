#!/usr/bin/env python3
"""quorlin.exe keeps its windows on the screen, frame and title bar
included: the main window on the test's 1280 x 1024 display (its prompt
area's bottom is seen), and the file dialog of "saveas" typed with the
pointer near the bottom and near the right edge of the screen (its OK, Back
and Cancel are seen).  Screenshots are kept.

    quorlin_on_screen_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check


def root_size():
    out = subprocess.run(["xwininfo", "-root"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    w = int(re.search(r"Width: (\d+)", out).group(1))
    h = int(re.search(r"Height: (\d+)", out).group(1))
    return w, h


def framed_windows():
    """(title, width, height, x, y) of every top-level window of the program."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    found = []
    for line in out.splitlines():
        m = re.search(r'"([^"]*)": \("quorlin.exe".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if m and int(m.group(2)) > 1 and int(m.group(3)) > 1:
            found.append((m.group(1), *(int(v) for v in m.groups()[1:])))
    return found


def on_screen(what, g, screen):
    title, w, h, x, y = g
    check(x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1],
          "%s (%s) %dx%d+%d+%d lies on the %dx%d screen" % (what, title, w, h, x, y, *screen))


def main():
    e2e.register_install(e2e.IMAGE)
    screen = root_size()
    with e2e.running("on_screen") as run:
        if not run:
            return e2e.report("")
        e2e.Shot(os.path.join(WORK, "on_screen_main.png"))
        mains = [g for g in framed_windows() if g[0].startswith("Quorlin 6")]
        check(len(mains) == 1, "one main window: %r" % framed_windows())
        for g in mains:
            on_screen("the main window", g, screen)
        for name, (px, py) in (("bottom", (300, screen[1] - 30)), ("corner", (screen[0] - 40, screen[1] - 40))):
            before = set(framed_windows())
            e2e.xdotool("mousemove", str(px), str(py))
            time.sleep(0.3)
            e2e.type_text("saveas")
            e2e.keys("Return")
            e2e.wait_for(lambda: set(framed_windows()) - before, 15)
            time.sleep(0.5)
            e2e.Shot(os.path.join(WORK, "on_screen_dialog_%s.png" % name))
            dialogs = sorted(set(framed_windows()) - before)
            check(dialogs, "saveas opens its file dialog at the %s" % name)
            for g in dialogs:
                on_screen("the file dialog opened at the %s" % name, g, screen)
            e2e.keys("Escape")
            time.sleep(0.8)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    return e2e.report("the main window and the dialogs lie on the screen")


if __name__ == "__main__":
    sys.exit(main())
