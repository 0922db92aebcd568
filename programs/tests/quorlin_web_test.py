#!/usr/bin/env python3
"""The web pages of quorlin.exe as a user opens them: with "browser.con"
naming a program of its own (not the system's default browser) and its
arguments, typing web0 to web5 starts that program once a command, with the
page address of "inet.con" in place of the "%1" argument.  The program is a
stand-in of the test's own that writes down its arguments.

    quorlin_web_test.py RECORD_ARGS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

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


def six_pages():
    d = e2e.fresh(e2e.WORK, "web_pages")
    os.makedirs(os.path.join(d, "cfg"))
    with open(os.path.join(d, "cfg", "browser.con"), "w", newline="\r\n") as f:
        f.write("0\n%s\n--page %%1 --end\n" % ("Z:" + STAND_IN.replace("/", "\\")))
    want = pages()
    check(len(want) == 6, "six pages in inet.con: %r" % want)
    with e2e.running("web_pages", prepared=True) as run:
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


def main():
    e2e.register_install(IMAGE)
    six_pages()
    return e2e.report("web0 to web5 start the browser with their pages")


if __name__ == "__main__":
    sys.exit(main())
