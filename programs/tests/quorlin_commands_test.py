#!/usr/bin/env python3
"""The command loop of quorlin.exe, driven with real keys on the test's own
display as a user drives it:

- typed names (in any case, with leading blanks), a word that is no command,
  Enter repeating the last command, the step-back key, a control key and a
  function key bound in "ctrlk.en" and "fkeys.en"; a command not built yet
  says so and is logged; "undo" and "redo" in the empty drawing say there is
  nothing to do; and "quit" ends the program with exit code 0 after writing
  "dwformat.con" and "system.con", the drawing released;
- closing the main window by its frame and the system's log-off end the
  program the same way.

    quorlin_commands_test.py SEND_WINDOW_MESSAGE_EXE
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
SENDER = sys.argv[1]
TITLE = "Quorlin 6.2-0.3 NONAME"

check = e2e.check


def fresh(name):
    return e2e.fresh(WORK, name)


def log(d):
    try:
        with open(os.path.join(d, "errors"), encoding="latin-1") as f:
            return f.read().replace("\r\n", "\n")
    except OSError:
        return ""


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def at_command_line(d):
    """Starts the program in d and answers its start-up notices; the
    program then waits on its command line.  Escape answers a notice and,
    once they are answered, only shows the prompt again."""
    prog = e2e.start(EXE, d)
    if not e2e.wait_window(prog, TITLE):
        print("no main window:", log(d))
        return prog
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    return prog


def settings_written(d, since):
    """Both settings files of the configuration directory written at or after since."""
    ok = True
    for name in ("dwformat.con", "system.con"):
        p = os.path.join(d, "cfg", name)
        written = os.path.exists(p) and os.path.getmtime(p) >= since - 1
        check(written, "%s written at the end: %s" % (name, written))
        ok = ok and written
    return ok


def ended(prog, seconds=30):
    try:
        return prog.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def typed_commands():
    d = fresh("typed")
    prog = at_command_line(d)
    try:
        # A word that is no command: message 3526 waits for a key.
        e2e.type_text("nosuchword")
        e2e.keys("Return", "Escape")
        # "palette" without stored palettes says so in a message that waits
        # for a key (a box of a line of text, not the list of stored
        # palettes, whose eight rows alone are taller) and changes no colour; Enter on the command line repeats it; so does
        # "  PALETTE".  The step-back key only shows the prompt again.
        # Ctrl+L runs "line", which Escape ends.
        rgb = os.path.join(d, "cfg", "rgb.con")
        colours = read(rgb)
        runs = 0
        for typed in ["palette", "", None, "  PALETTE"]:
            if typed is None:
                e2e.keys("F12")
                continue
            if typed:
                e2e.type_text(typed)
            e2e.keys("Return")
            shown = e2e.wait_windows("Quorlin", 2, 20)
            time.sleep(0.5)
            waits = e2e.windows_titled("Quorlin") == 2
            box = e2e.smallest_window("Quorlin")
            one_line = bool(box) and box[1] < 130
            check(one_line, "typed: %r shows a message box of one line: %r" % (typed, box))
            runs += shown and waits and one_line
            e2e.keys("Escape")
            e2e.wait_windows("Quorlin", 1, 20)
        check(runs == 3, "typed: palette's message shown and waiting for a key %d times of 3" % runs)
        check(colours and read(rgb) == colours, "typed: palette without stored palettes changes no colour")
        check(not os.path.exists(os.path.join(d, "cfg", "palette.con")), "typed: palette stores nothing")
        e2e.keys("ctrl+l", "Escape")
        # Shift+F1 runs "redraw" as a hot key in the middle of the command
        # line; it repaints from the pixel caches and asks nothing.
        e2e.keys("shift+F1", "Escape")
        # Undo and redo in the empty drawing: each says there is nothing to
        # do and waits for a key.
        e2e.type_text("undo")
        e2e.keys("Return", "Escape")
        e2e.type_text("redo")
        e2e.keys("Return", "Escape")
        time.sleep(1)
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "quorlin_commands.png")],
                       env=e2e.x_env(), timeout=60)
        check(prog.poll() is None, "typed: the program runs on after the commands")
        before_quit = time.time()
        e2e.type_text("quit")
        e2e.keys("Return")
        rc = ended(prog)
        check(rc == 0, "typed: exit code %r after quit" % rc)
        text = log(d)
        check("not built yet" not in text, "typed: every command ran: %r" % text)
        check("line: not built yet" not in text, "typed: line ran: %r" % text)
        check("redraw: not built yet" not in text, "typed: redraw ran: %r" % text)
        check("nosuchword" not in text, "typed: an unknown word is not logged as a command")
        check("undo: not built yet" not in text and "redo: not built yet" not in text,
              "typed: undo and redo ran: %r" % text)
        check("Nothing to" not in text, "typed: their messages went to the prompt line, not the log")
        settings_written(d, before_quit)
    finally:
        e2e.stop(prog)


def ended_by_the_system(how):
    d = fresh(how)
    prog = at_command_line(d)
    try:
        time.sleep(1)
        before = time.time()
        sent = subprocess.run([os.environ["QUORLIN_WINE_ENV"], "run", os.environ["QUORLIN_WINE_DIR"], SENDER,
                               how, TITLE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        check(sent.returncode == 0, "%s: message sent: %r" % (how, sent.stdout))
        rc = ended(prog)
        check(rc == 0, "%s: exit code %r" % (how, rc))
        settings_written(d, before)
    finally:
        e2e.stop(prog)


def main():
    e2e.register_install(IMAGE)
    typed_commands()
    ended_by_the_system("close")
    ended_by_the_system("logoff")
    return e2e.report("all command-loop checks passed")


if __name__ == "__main__":
    sys.exit(main())
