#!/usr/bin/env python3
"""Macros on quorlin.exe end to end, with real keys and clicks on the test's
own display: a user records a macro while drawing (typed commands, clicks,
a snap letter, typed coordinates, a hot key in the middle of an input, a
rounded corner, an extended line, a numbered menu, a dialog answered, a
selection), ends it with two Esc
presses, and the file has its header, start values and CR LF lines; then a
fresh run at the same window size plays it with "!name" and leaves a
drawing area pixel-identical to the recording run's, and saves a drawing
file byte-identical to the one the recording run saved.

Commands the program does not have yet say so in both runs alike (their
notice is answered the same way), so the comparison holds whatever is built;
the log of each run says which were there.

    quorlin_macro_test.py
"""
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
MACRO = "demo.mcr"
SAVED = "demo.dwb"

check = e2e.check


def at_command_line(d):
    """The program started in d, its start-up notices answered; None when no
    main window came."""
    prog = e2e.start(EXE, d)
    geometry = e2e.wait_window(prog, TITLE)
    if not geometry:
        print("no main window:", e2e.error_log(d))
        e2e.stop(prog)
        return None, None
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    # Any key other than Esc, so that the last Esc counts for nothing.
    e2e.keys("BackSpace")
    time.sleep(0.3)
    return prog, geometry


def area(geometry):
    """The part of the drawing area the comparison looks at, in screen
    pixels (width, height, x, y): the middle of the main window, clear of
    its menu bar, status panel and prompt lines."""
    w, h, x, y = geometry
    return (int(w * 0.80), int(h * 0.80), x + int(w * 0.03), y + int(h * 0.09))


def screenshot(geometry, path):
    e2e.xdotool("mousemove", "0", "0")
    time.sleep(1.0)
    w, h, x, y = area(geometry)
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                   env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.exists(path)


def colours(path):
    """The number of distinct colours of an image."""
    out = subprocess.run(["identify", "-format", "%k", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, timeout=60).stdout.strip()
    try:
        return int(out)
    except ValueError:
        return 0


def wait_for_file(path, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline and not os.path.exists(path):
        time.sleep(0.3)
    return os.path.exists(path)


def at(geometry, fx, fy, dx=0, dy=0):
    w, h, x, y = geometry
    return x + int(w * fx) + dx, y + int(h * fy) + dy


def move(p):
    e2e.xdotool("mousemove", str(p[0]), str(p[1]))
    time.sleep(0.3)


def click(p):
    move(p)
    e2e.xdotool("click", "1")
    time.sleep(0.4)


def command(name):
    e2e.type_text(name)
    e2e.keys("Return")
    time.sleep(0.6)


def typed(text):
    e2e.type_text(text)
    e2e.keys("Return")
    time.sleep(0.5)


def not_built(d, name):
    return ("%s: not built yet" % name) in e2e.error_log(d)


def answer_not_built(d, name):
    """A command that is not built shows its notice and waits for a key:
    answered, and true, so that the session goes on without its inputs."""
    if not not_built(d, name):
        return False
    e2e.keys("space")
    time.sleep(0.4)
    return True


def draw(d, g):
    """What the user does while the macro is recorded."""
    a = at(g, 0.30, 0.45)
    # A rectangle: a click, then the other corner typed relative to it.
    command("rect")
    click(a)
    e2e.keys("d")
    time.sleep(0.4)
    typed("60,40")
    e2e.keys("Escape")
    time.sleep(0.5)
    # A second one from the first one's corner, taken with the snap letter
    # L near it, the other corner typed.
    command("rect")
    move((a[0] + 3, a[1] - 3))
    e2e.keys("l")
    time.sleep(1.0)
    e2e.keys("d")
    time.sleep(1.0)
    typed("20,15")
    e2e.keys("Escape")
    time.sleep(0.5)
    # A line of two segments, clicked and ended with Enter, and its corner
    # rounded: both
    # segments picked, the radius typed.
    command("line")
    click(at(g, 0.60, 0.15))
    click(at(g, 0.60, 0.40))
    click(at(g, 0.80, 0.40))
    e2e.keys("Return")
    time.sleep(0.4)
    e2e.keys("Escape")
    time.sleep(0.5)
    command("round")
    click(at(g, 0.60, 0.25))
    click(at(g, 0.72, 0.40))
    typed("15")
    e2e.keys("Escape")
    time.sleep(0.5)
    # A short line right of the first segment, extended to it: the segment
    # picked as the boundary, then the line near its end.
    command("line")
    click(at(g, 0.66, 0.22))
    click(at(g, 0.74, 0.22))
    e2e.keys("Return")
    time.sleep(0.4)
    e2e.keys("Escape")
    time.sleep(0.5)
    command("extend")
    click(at(g, 0.60, 0.18))
    click(at(g, 0.67, 0.22))
    e2e.keys("Escape")
    time.sleep(0.5)
    # A circle: F5 (zoom to everything) in the middle of the centre input,
    # then the centre clicked and the radius typed.
    command("circle")
    e2e.keys("F5")
    time.sleep(1.0)
    click(at(g, 0.55, 0.30))
    typed("12.5")
    e2e.keys("Escape")
    time.sleep(0.5)
    # A third rectangle, deleted by a click on its edge.
    command("rect")
    b = at(g, 0.55, 0.60)
    click(b)
    e2e.keys("d")
    time.sleep(0.4)
    typed("30,-20")
    e2e.keys("Escape")
    time.sleep(0.5)
    command("delete")
    if not answer_not_built(d, "delete"):
        click((b[0] + 6, b[1]))
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        time.sleep(0.5)
    # The numbered menu of the axis command: its first way, then Esc.
    command("axis")
    e2e.keys("1")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)
    # A dialog: the level list, left with its Back button (it has the focus).
    command("level")
    if not answer_not_built(d, "level"):
        e2e.keys("Return")
        time.sleep(0.6)
    e2e.keys("BackSpace")
    time.sleep(0.3)
    # The drawing saved under a name typed into the Save-as dialog's name
    # field (it has the focus), emptied first.
    command("saveas")
    e2e.keys("End")
    e2e.keys(*["BackSpace"] * 40)
    e2e.type_text(SAVED)
    e2e.keys("Return")
    wait_for_file(os.path.join(d, SAVED), 30)


def full_screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(WORK, name)], env=e2e.x_env(), timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def record(d):
    prog, g = at_command_line(d)
    if not prog:
        return None, None
    try:
        command("macro")
        typed(e2e.typed_path(os.path.join(d, MACRO)))
        # The notice that the recording runs waits for a key.
        e2e.keys("space")
        time.sleep(0.5)
        draw(d, g)
        # Two Esc presses end the recording: yes is the preset answer.
        e2e.keys("Escape")
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(1.0)
        e2e.keys("Return")
        time.sleep(1.0)
        full_screenshot("macro_recording_run.png")
        shot = os.path.join(WORK, "macro_recorded.png")
        check(screenshot(g, shot), "recording run: screenshot taken")
        check(prog.poll() is None, "recording run: the program runs on")
        return g, shot
    finally:
        e2e.stop(prog)


def check_file(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        check(False, "the macro file %s was written" % path)
        return ""
    text = data.decode("latin-1")
    lines = text.split("\r\n")
    check("\n" not in text.replace("\r\n", ""), "every line ends with CR LF")
    check(text.endswith("\r\n\r\n\r\n"), "the file ends with two more line ends: %r" % text[-20:])
    check(lines[0].startswith("#") and lines[0].endswith(" " + MACRO), "header line: %r" % lines[0])
    check(lines[1] == "" and lines[2].startswith("#") and lines[3].startswith("Set;7;"),
          "start values after the header: %r" % lines[:4])
    check(len(lines[3].split(";")) == 9, "Set line has its eight values: %r" % lines[3])
    for needed in ("CmdN;+;4\r\n", "Seg1R;+;", "Double;+;1;15\r\n",
                   "CoordP;+;i;", "CoordP;+;l;", "CoordP;+;d;", "Double;+;2;60;40\r\n",
                   "Double;+;2;20;15\r\n", "Menu;+;1\r\n", "ICmdN;+;242\r\n", "Double;+;1;12.5\r\n",
                   "SegR;+;_;", "RET;SegR\r\n", "ESC;CoordP\r\n", "#  ", "File;+;"):
        check(needed in text, "the file holds %r" % needed)
    check(not lines[-4].startswith("ESC"), "the file ends before the first of the two Esc presses: %r" % lines[-6:])
    return text


def replay(d, geometry):
    prog, g = at_command_line(d)
    if not prog:
        return None
    try:
        check(g[:2] == geometry[:2], "the same window size in both runs: %s %s" % (g, geometry))
        command("!" + e2e.typed_path(os.path.join(d, MACRO[:-4])))
        # The macro plays without anybody at the keyboard.
        time.sleep(12)
        full_screenshot("macro_playing_run.png")
        shot = os.path.join(WORK, "macro_played.png")
        check(screenshot(g, shot), "playing run: screenshot taken")
        check(prog.poll() is None, "playing run: the program runs on")
        return shot
    finally:
        e2e.stop(prog)


def main():
    if not os.path.exists(EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(IMAGE)
    d1 = e2e.fresh(WORK, "record")
    geometry, recorded = record(d1)
    if not geometry:
        return e2e.report("")
    text = check_file(os.path.join(d1, MACRO))
    with open(os.path.join(WORK, "recorded.mcr"), "w") as f:
        f.write(text)
    # The File record holds the recording run's full path: the file saved
    # there is kept aside, and the playing run saves there again.
    saved = os.path.join(d1, SAVED)
    kept = os.path.join(WORK, "macro_recorded.dwb")
    check(os.path.exists(saved), "recording run: the drawing was saved as %s" % SAVED)
    if os.path.exists(saved):
        shutil.move(saved, kept)
    d2 = e2e.fresh(WORK, "replay")
    shutil.copy(os.path.join(d1, MACRO), os.path.join(d2, MACRO))
    played = replay(d2, geometry)
    if os.path.exists(kept):
        check(wait_for_file(saved, 5), "playing run: the drawing was saved again")
        if os.path.exists(saved):
            with open(kept, "rb") as a, open(saved, "rb") as b:
                check(a.read() == b.read(), "the two saved drawing files are equal")
    if played and recorded:
        check(colours(recorded) >= 2, "the recorded drawing is not empty")
        n = e2e.pixels_differing(recorded, played)
        check(n == 0, "the played drawing area equals the recorded one: %d pixels differ" % n)
    for name in ("delete", "level", "round", "extend"):
        print("%s: %s" % (name, "not built" if not_built(d1, name) else "recorded and played"))
    return e2e.report("the macro played to the same drawing")


if __name__ == "__main__":
    sys.exit(main())
