#!/usr/bin/env python3
"""quorlin.exe started under Wine on the test's Xvfb display: the main window
comes up with the title of a new drawing and the size of the usable screen
less the margins, shows the start-up notice of "-noblock" and waits for it;
a screenshot of the screen is kept as ui_start.png.  "quit" typed on the
command line ends it with exit code 0.

Until the start-up reaches the user interface the program ends at an earlier
stage; the test then reports itself skipped (exit code 77).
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
TITLE = '"Quorlin 6.2-0.3 NONAME"'
MARGIN = 40


def root_size():
    out = subprocess.run(["xwininfo", "-root"], env=e2e.x_env(), stdout=subprocess.PIPE, text=True,
                         timeout=30).stdout
    w = int(re.search(r"Width: (\d+)", out).group(1))
    h = int(re.search(r"Height: (\d+)", out).group(1))
    return w, h


def main():
    if not os.path.exists(EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(IMAGE)
    errors = os.path.join(WORK, "errors")
    if os.path.exists(errors):
        os.remove(errors)
    prog = e2e.start(EXE, WORK, "-noblock")
    try:
        geometry = e2e.wait_window(prog, TITLE)
        if not geometry:
            log = e2e.error_log(WORK)
            m = re.search(r"start-up stopped before (.*): not built yet", log)
            if m:
                print("start-up ends before the user interface:", m.group(1))
                return 77
            print("no main window within 90 s:", log)
            return 1
        time.sleep(3)   # emblem pause, notice on the prompt line
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "ui_start.png")], env=e2e.x_env(),
                       timeout=60)
        w, h, _, _ = geometry
        sw, sh = root_size()
        ok = True
        # The X window holds the frame Wine draws around the client area.
        if not (sw - MARGIN - 2 * 10 <= w <= sw):
            print("main window width", w, "for a screen of", sw)
            ok = False
        if prog.poll() is not None:
            print("the program did not wait for its start-up notice")
            ok = False
        # Keys on the display answer the notice; the command "quit" ends the
        # program cleanly.
        rc = e2e.quit_by_typing(prog)
        if rc != 0:
            print("the program did not end cleanly on quit:", rc)
            ok = False
        elif "start-up stopped before" in e2e.error_log(WORK):
            print("the start-up stopped before the command loop:", e2e.error_log(WORK))
            ok = False
        return 0 if ok else 1
    finally:
        e2e.stop(prog)


if __name__ == "__main__":
    sys.exit(main())
