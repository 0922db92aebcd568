"""What the end-to-end tests of quorlin.exe share: the test's private display
(an environment of the input pool, tools/wine-env.sh), the program's main
window on it, and real keys typed with xdotool as a user types them.

The environment is the one QUORLIN_WINE_DIR names; QUORLIN_WINE_ENV runs
Windows programs inside it.
"""
import os
import re
import shutil
import signal
import subprocess
import time

WINE_ENV = os.environ.get("QUORLIN_WINE_ENV", "")
WINE_DIR = os.environ.get("QUORLIN_WINE_DIR", "")


def display():
    with open(os.path.join(WINE_DIR, "display")) as f:
        return ":" + f.read().strip().lstrip(":")


def x_env():
    return dict(os.environ, DISPLAY=display())


def xdotool(*args):
    """One xdotool command on the test's display, e.g. ("key", "Return")."""
    subprocess.run(["xdotool", *args], env=x_env(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)


def keys(*names):
    """Key presses by X key name ("Return", "Escape", "ctrl+l", "F2")."""
    xdotool("key", "--delay", "60", *names)


def type_text(text):
    xdotool("type", "--delay", "60", text)


def window_geometry(title_part):
    """(width, height, x, y) of the first window whose title holds the text."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    for line in out.splitlines():
        if title_part in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                return tuple(int(v) for v in m.groups())
    return None


def register_install(image):
    """The installation the program finds through the registry."""
    subprocess.run([WINE_ENV, "run", WINE_DIR, "reg", "add", r"HKLM\SOFTWARE\Quorlin\Quorlin\en",
                    "/v", "Path", "/t", "REG_SZ", "/d", "Z:" + image, "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def start(exe, cwd, *args):
    """quorlin.exe started in its own process group, output collected."""
    return subprocess.Popen([WINE_ENV, "run", WINE_DIR, exe, *args], cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)


def wait_window(prog, title_part, seconds=90):
    """The main window's geometry once it is up; None when the program ended
    first or the time ran out."""
    deadline = time.time() + seconds
    while time.time() < deadline and prog.poll() is None:
        geometry = window_geometry(title_part)
        if geometry:
            return geometry
        time.sleep(0.3)
    return None


def quit_by_typing(prog, seconds=60):
    """Ends the program as a user does: Esc answers a notice or a message
    still waiting (on the command line it only shows the prompt again), then
    "quit" and Enter.  Repeated until the program ends; its exit code, or
    None when it did not end in time."""
    deadline = time.time() + seconds
    while prog.poll() is None and time.time() < deadline:
        keys("Escape", "Escape")
        type_text("quit")
        keys("Return")
        for _ in range(10):
            if prog.poll() is not None:
                break
            time.sleep(0.1)
    return prog.poll()


def stop(prog):
    """Kills what is left of a run (its whole process group)."""
    if prog.poll() is None:
        os.killpg(prog.pid, signal.SIGTERM)
        try:
            prog.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(prog.pid, signal.SIGKILL)


# ------------------------------------------------------------ checks

failures = []


def check(cond, what):
    """Notes a failed check and goes on, so that one run reports them all."""
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def report(passed):
    """The test's exit code: 0 and the passed text when nothing failed."""
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print(passed)
    return 0


def fresh(work, name):
    """An empty working directory work/name."""
    d = os.path.join(work, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def error_log(d):
    """The program's error log "errors" in its working directory d, with
    plain line ends; empty when there is none."""
    try:
        with open(os.path.join(d, "errors"), encoding="latin-1") as f:
            return f.read().replace("\r\n", "\n")
    except OSError:
        return ""
