#!/usr/bin/env python3
"""quorlin.exe started under Wine on the test's Xvfb display: the main window
comes up with the title of a new drawing and the size of the usable screen
less the margins, shows the start-up notice of "-noblock" and waits for it;
a screenshot of the screen is kept as ui_start.png.

Until the start-up reaches the user interface the program ends at an earlier
stage; the test then reports itself skipped (exit code 77).
"""
import os
import re
import signal
import subprocess
import sys
import time

WINE_ENV = os.environ["QUORLIN_WINE_ENV"]
WINE_DIR = os.environ["QUORLIN_WINE_DIR"]
BUILD = os.environ["QUORLIN_BINARY_DIR"]
WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = '"Quorlin 6.2-0.3 NONAME"'
MARGIN = 40


def display():
    with open(os.path.join(WINE_DIR, "display")) as f:
        return ":" + f.read().strip().lstrip(":")


def x_env():
    env = dict(os.environ)
    env["DISPLAY"] = display()
    return env


def window_geometry():
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    for line in out.splitlines():
        if TITLE in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                return tuple(int(v) for v in m.groups())
    return None


def root_size():
    out = subprocess.run(["xwininfo", "-root"], env=x_env(), stdout=subprocess.PIPE, text=True,
                         timeout=30).stdout
    w = int(re.search(r"Width: (\d+)", out).group(1))
    h = int(re.search(r"Height: (\d+)", out).group(1))
    return w, h


def log_text():
    try:
        with open(os.path.join(WORK, "errors"), encoding="latin-1") as f:
            return f.read()
    except OSError:
        return ""


def main():
    if not os.path.exists(EXE):
        print("quorlin.exe not built")
        return 77
    # The installation the program finds through the registry.
    subprocess.run([WINE_ENV, "run", WINE_DIR, "reg", "add", r"HKLM\SOFTWARE\Quorlin\Quorlin\en",
                    "/v", "Path", "/t", "REG_SZ", "/d", "Z:" + IMAGE, "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    errors = os.path.join(WORK, "errors")
    if os.path.exists(errors):
        os.remove(errors)
    prog = subprocess.Popen([WINE_ENV, "run", WINE_DIR, EXE, "-noblock"], cwd=WORK,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        geometry = None
        deadline = time.time() + 90
        while time.time() < deadline:
            if prog.poll() is not None:
                log = log_text()
                m = re.search(r"start-up stopped before (.*): not built yet", log)
                if m and geometry is None:
                    print("start-up ends before the user interface:", m.group(1))
                    return 77
                print("program ended without its window:", log)
                return 1
            geometry = window_geometry()
            if geometry:
                break
            time.sleep(0.5)
        if not geometry:
            print("no main window within 90 s")
            return 1
        time.sleep(3)   # emblem pause, notice on the prompt line
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "ui_start.png")], env=x_env(),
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
        # Return on the display answers the notices; the program then runs
        # on to the end of its start-up and stops cleanly.
        deadline = time.time() + 60
        while prog.poll() is None and time.time() < deadline:
            subprocess.run(["xdotool", "key", "Return"], env=x_env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        if prog.poll() != 0:
            print("the program did not end cleanly after its notices:", prog.poll())
            ok = False
        elif "start-up stopped before" not in log_text():
            print("no start-up end line in errors:", log_text())
            ok = False
        return 0 if ok else 1
    finally:
        if prog.poll() is None:
            os.killpg(prog.pid, signal.SIGTERM)
            try:
                prog.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(prog.pid, signal.SIGKILL)


if __name__ == "__main__":
    sys.exit(main())
