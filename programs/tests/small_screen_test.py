#!/usr/bin/env python3
"""quorlin.exe on a screen of 750 x 600 pixels, below the 760 x 540 it
needs: the program ends at the user interface's start with the error of
message 2832, whose text (as the built catalogue "estr.en" holds it) stands
in the error log.  The screen is a private Xvfb of that size with a Wine
prefix of its own, stopped again at the end.
"""
import os
import signal
import subprocess
import sys
import time

WINE_ENV = os.environ["QUORLIN_WINE_ENV"]
BUILD = os.environ["QUORLIN_BINARY_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
WORK = os.environ["QUORLIN_TEST_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
ENV_DIR = os.path.join(BUILD, "wine-small")


def catalogue_text(n):
    with open(os.path.join(IMAGE, "lib", "estr.en"), "rb") as f:
        return f.read().split(b"\r\n")[n].decode("latin-1")


def log_text():
    try:
        with open(os.path.join(WORK, "errors"), encoding="latin-1") as f:
            return f.read()
    except OSError:
        return ""


def wine(*args, **kw):
    return subprocess.run([WINE_ENV, "run", ENV_DIR, *args], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=120, **kw)


def main():
    text = catalogue_text(2832)
    if not text or text == "##":
        print("message 2832 has no text in estr.en")
        return 1
    env = dict(os.environ, QUORLIN_SCREEN="750x600x24")
    subprocess.run([WINE_ENV, "start", ENV_DIR], env=env, check=True, timeout=180)
    prog = None
    try:
        wine("reg", "add", r"HKLM\SOFTWARE\Quorlin\Quorlin\en", "/v", "Path", "/t", "REG_SZ",
             "/d", "Z:" + IMAGE, "/f")
        errors = os.path.join(WORK, "errors")
        if os.path.exists(errors):
            os.remove(errors)
        prog = subprocess.Popen([WINE_ENV, "run", ENV_DIR, EXE], cwd=WORK, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + 90
        # The text is logged before the error box shows; the box then waits
        # for a person, so the test ends the program itself.
        while time.time() < deadline and text not in log_text():
            if prog.poll() is not None:
                break
            time.sleep(0.3)
        log = log_text()
        if text not in log:
            print(f"the log does not hold message 2832 ({text!r}):\n{log}")
            return 1
        if "start-up stopped" in log:
            print("the start-up went on past the screen check:\n" + log)
            return 1
        print("logged:", text)
        return 0
    finally:
        if prog and prog.poll() is None:
            os.killpg(prog.pid, signal.SIGTERM)
            try:
                prog.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(prog.pid, signal.SIGKILL)
        subprocess.run([WINE_ENV, "stop", ENV_DIR], timeout=60)


if __name__ == "__main__":
    sys.exit(main())
