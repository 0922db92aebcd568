#!/usr/bin/env python3
"""The web pages of quorlin.exe as a user opens them: with "browser.con"
naming a program of its own (not the system's default browser) and its
arguments, typing web0 to web5 starts that program once a command, with the
page address of "inet.con" in place of the "%1" argument.  The program is a
stand-in of the test's own that writes down its arguments.  Then, with two
drawings open, the browser command's dialog turns the shipped settings (the
system's default browser) to the stand-in, and web2 starts it.

    quorlin_web_test.py RECORD_ARGS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "commands", "tests"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing  # noqa: E402

IMAGE = e2e.IMAGE
STAND_IN = sys.argv[1]
check = e2e.check


def pages():
    """The page addresses of the shipped "inet.con"."""
    with open(os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "data", "lib", "cfg", "inet.con")) as f:
        lines = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    return lines[1:1 + int(lines[0])]


def recorded(path):
    try:
        with open(path, encoding="latin-1") as f:
            return [l.rstrip("\r\n") for l in f]
    except OSError:
        return []


def stand_in_browser(name):
    """A working folder whose cfg\\browser.con names the stand-in."""
    d = e2e.fresh(e2e.WORK, name)
    os.makedirs(os.path.join(d, "cfg"))
    with open(os.path.join(d, "cfg", "browser.con"), "w", newline="\r\n") as f:
        f.write("0\n%s\n--page %%1 --end\n" % ("Z:" + STAND_IN.replace("/", "\\")))
    return d


def crafted_browser():
    """A working folder received from someone else: its cfg\\browser.con is
    not the user's own, so web0 shows the command line in a question first;
    Enter takes the default No and nothing is started, and the answer holds
    for the next web0 of the run."""
    stand_in_browser("web_crafted")
    with e2e.running("web_crafted", prepared=True) as run:
        if not run:
            return
        started = os.path.join(run.dir, "started.txt")
        e2e.command("web0", wait=0.3)
        check(e2e.wait_windows("Question", 1), "web0 asks before it runs the line: %r" % e2e.titles())
        e2e.keys("Return")
        check(e2e.wait_windows("Question", 0), "Enter answers the question")
        e2e.command("web0", wait=0.3)
        time.sleep(2)
        check(e2e.windows_titled("Question") == 0, "asked once in the run: %r" % e2e.titles())
        check(not os.path.exists(started), "No: the browser line is not run")
        check(run.prog.poll() is None, "the program runs on")


def six_pages():
    d = stand_in_browser("web_pages")
    want = pages()
    check(len(want) == 6, "six pages in inet.con: %r" % want)
    # The user names the configuration folder as their own.
    with e2e.running("web_pages", prepared=True, args=("-confpath", "cfg\\")) as run:
        if not run:
            return
        started = os.path.join(run.dir, "started.txt")
        for n in range(6):
            e2e.command("web%d" % n, wait=0.3)
            deadline = time.time() + 20
            while time.time() < deadline and len(recorded(started)) < n + 1:
                time.sleep(0.3)
            got = recorded(started)
            check(len(got) == n + 1, "web%d starts the browser once: %r" % (n, got))
            if len(got) == n + 1 and n < len(want):
                check(got[n] == "--page|%s|--end" % want[n], "web%d: %r" % (n, got[n]))
        check(run.prog.poll() is None, "the program runs on after the pages")
        rc = e2e.quit_by_typing(run.prog, seconds=40)
        check(rc == 0, "quit ends the program (exit code %r)" % rc)


# Places in the browser dialog, from its corner: the check box of the
# system's default browser and the program field.
DEFAULT_BOX, PROGRAM_FIELD = (17, 140), (265, 68)
DIALOG = "Web browser"


def browser_settings(d):
    """The flag, program and arguments lines of the user's "browser.con"."""
    try:
        with open(os.path.join(d, "cfg", "browser.con"), encoding="latin-1") as f:
            return [l.rstrip("\r\n") for l in f if not l.startswith("#")][:3]
    except OSError:
        return None


def browser_dialog():
    """The browser command with two drawings open: the shipped settings
    (the system's default browser) turned to the stand-in by clicking the
    check box off and typing program and arguments; an empty program is
    refused with its message and the dialog stays.  "browser.con" is read
    back, and web2 starts the stand-in with the dialog's arguments."""
    d = e2e.fresh(e2e.WORK, "web_dialog")
    drawing(os.path.join(d, "second.dwb"), [(0, 0, 50, 50)])
    with e2e.running("web_dialog", prepared=True) as run:
        if not run:
            return
        e2e.play(d, "open.mcr", ["CmdN;+;217", "File;+;" + e2e.win_path(d, "second.dwb")])
        check(e2e.wait_for(lambda: any("second" in t.lower() for t in e2e.titles()), 60),
              "217: a second drawing opens: %r" % e2e.titles())
        time.sleep(1.0)
        e2e.command("browser", wait=0.5)
        check(e2e.wait_windows(DIALOG, 1), "browser: the dialog opens")
        time.sleep(0.8)
        g = e2e.smallest_window(DIALOG)
        if not g:
            return
        e2e.click_at(g[2] + DEFAULT_BOX[0], g[3] + DEFAULT_BOX[1], wait=0.5)
        e2e.click_at(g[2] + PROGRAM_FIELD[0], g[3] + PROGRAM_FIELD[1], wait=0.3)
        e2e.keys("End", *["BackSpace"] * 12)
        e2e.keys("Return")
        time.sleep(0.8)
        check(e2e.windows_titled("Quorlin") == 2, "Enter with no program shows its message: %r" % e2e.titles())
        e2e.park_pointer()
        e2e.Shot(os.path.join(e2e.WORK, "web_dialog_no_program.png"))
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "the message is answered")
        check(e2e.windows_titled(DIALOG) == 1, "the dialog stays open")
        e2e.click_at(g[2] + PROGRAM_FIELD[0], g[3] + PROGRAM_FIELD[1], wait=0.3)
        e2e.type_text("Z:" + STAND_IN.replace("/", "\\"))
        e2e.keys("Return")
        time.sleep(0.3)
        # (xdotool would take a typed text that begins with "--" as its own option.)
        e2e.type_text("/dialog %1")
        e2e.keys("Return")
        time.sleep(0.3)
        e2e.park_pointer()
        e2e.Shot(os.path.join(e2e.WORK, "web_dialog_filled.png"))
        e2e.keys("Return")
        check(e2e.wait_windows(DIALOG, 0), "OK closes the dialog")
        time.sleep(1.0)
        got = browser_settings(d)
        check(got == ["0", "Z:" + STAND_IN.replace("/", "\\"), "/dialog %1"],
              "browser.con holds the stand-in and its arguments: %r" % got)
        e2e.command("web2", wait=0.3)
        started = os.path.join(run.dir, "started.txt")
        check(e2e.wait_for(lambda: recorded(started), 20), "web2 starts the program of the dialog")
        check(recorded(started) == ["/dialog|%s" % pages()[2]], "web2 hands it its page: %r" % recorded(started))
        check(run.prog.poll() is None, "the program runs on")


def main():
    e2e.register_install(IMAGE)
    crafted_browser()
    six_pages()
    browser_dialog()
    return e2e.report("web0 to web5 start the browser with their pages; the browser dialog sets it")


if __name__ == "__main__":
    sys.exit(main())
