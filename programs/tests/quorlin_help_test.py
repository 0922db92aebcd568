#!/usr/bin/env python3
"""Help in quorlin.exe as a user asks for it: the command "help" opens the
manual at its first page, and so does the help key (F1) on the command
line; inside a command the help key opens it at that command's own
section: inside "circle" another page than the first one and than inside
"arcrad", and the same page each time inside "circle".
The pages are compared as the screen shows the help window.

The viewer's Search, for "drawings", underlines the word found on the
first page ("Several drawings" of the contents): the page differs from
the one shown before the search by one row of pixels under eight
characters.

    quorlin_help_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

IMAGE = e2e.IMAGE
check = e2e.check


def shot_of_help(path):
    """The help window as the screen shows it; False when it did not open."""
    if not e2e.wait_windows("Help", 1, seconds=20):
        return False
    time.sleep(1.0)
    e2e.park_pointer()
    time.sleep(0.5)
    w, h, x, y = e2e.window_geometry("Help")
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                   env=e2e.x_env(), timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.exists(path)


def close_help():
    e2e.keys("Escape")
    check(e2e.wait_windows("Help", 0, seconds=10), "the help window closes")
    time.sleep(0.3)


def pages():
    with e2e.running("help_pages") as run:
        if not run:
            return
        shots = {}
        e2e.command("help", wait=0.5)
        first = os.path.join(run.dir, "first.png")
        check(shot_of_help(first), "help opens the manual")
        shots["first"] = first
        close_help()
        e2e.keys("F1")
        idle = os.path.join(run.dir, "idle.png")
        check(shot_of_help(idle), "the help key on the command line opens the manual")
        shots["idle"] = idle
        close_help()
        for n, name in enumerate(("circle", "arcrad", "circle")):
            e2e.command(name, wait=0.5)
            e2e.keys("F1")
            path = os.path.join(run.dir, "%s%d.png" % (name, n))
            check(shot_of_help(path), "the help key inside %s opens the manual" % name)
            shots["%s%d" % (name, n)] = path
            close_help()
            for _ in range(3):
                e2e.keys("Escape")
                time.sleep(0.3)
        if all(os.path.exists(p) for p in shots.values()):
            check(e2e.pixels_differing(shots["first"], shots["idle"]) == 0, "on the command line the help key shows the first page")
            check(e2e.pixels_differing(shots["first"], shots["circle0"]) > 0, "circle's page is not the first page")
            check(e2e.pixels_differing(shots["circle0"], shots["arcrad1"]) > 0, "circle's page is not arcrad's")
            check(e2e.pixels_differing(shots["circle0"], shots["circle2"]) == 0, "circle's page is the same each time")
        rc = e2e.quit_by_typing(run.prog, seconds=40)
        check(rc == 0, "quit ends the program (exit code %r)" % rc)


def search():
    with e2e.running("help_search") as run:
        if not run:
            return
        e2e.command("help", wait=0.5)
        check(e2e.wait_windows("Help", 1, seconds=20), "help opens the manual")
        time.sleep(1.0)
        e2e.park_pointer()
        w, h, x, y = e2e.window_geometry("Help")
        before = e2e.Shot(os.path.join(run.dir, "search_before.png"))
        e2e.click_at(x + 392, y + 568, wait=1.0)   # Search
        e2e.type_text("drawings")
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.park_pointer()
        found = e2e.Shot(os.path.join(run.dir, "search_found.png"))
        # The text rows of the list, above its buttons.
        box = e2e.changed_box(before, found, (x + 10, y + 10, x + w - 30, y + 530))
        check(box is not None and box[1] == box[3] and 60 <= box[2] - box[0] + 1 <= 90,
              "the word found is underlined by one row of pixels under its eight characters: %r" % (box,))
        e2e.keys("Escape")
        time.sleep(0.5)


def main():
    e2e.register_install(IMAGE)
    pages()
    search()
    return e2e.report("help opens the manual at the section of the running command")


if __name__ == "__main__":
    sys.exit(main())
