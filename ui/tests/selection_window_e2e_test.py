#!/usr/bin/env python3
"""The selection window setting of system.con (line 24, command "windir")
in quorlin.exe: at the selection of "delete" a click on empty space beside
a line, a second click beyond it and Enter

- with the setting 0 (as shipped) take nothing: the line stays;
- with the setting 2 (windows of mode 2, everything inside) take the line
  in a window from the first click to the second: the line is deleted.

Read from screenshots of the drawing area, which are kept.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
check = e2e.check
MIDDLE = (210, 100)           # of the first line, (100, 100) to (320, 100)
CORNERS = ((80, 60), (340, 140))


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def with_window_setting(d, preset):
    """d/cfg/system.con as shipped with value line 24 set to preset."""
    lines = read(os.path.join(IMAGE, "lib", "cfg", "system.con")).split("\r\n")
    n = 0
    for i, line in enumerate(lines):
        if line and not line.startswith("#"):
            n += 1
            if n == 24:
                lines[i] = str(preset)
    check(n >= 24, "the shipped system.con has its line 24")
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "system.con"), "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))


def main():
    e2e.register_install(IMAGE)
    for preset, deleted in ((0, False), (2, True)):
        name = "selwin%d" % preset
        with_window_setting(e2e.fresh(WORK, name), preset)
        with e2e.running(name, prepared=True) as run:
            if not run:
                continue
            empty, view = e2e.first_line_view(name)
            e2e.command("delete", wait=0.8)
            for corner in CORNERS:
                e2e.click(view, *corner, wait=0.6)
            e2e.keys("Return")
            time.sleep(1.0)
            e2e.keys("Escape")
            time.sleep(0.5)
            e2e.park_pointer()
            after = e2e.Shot(os.path.join(WORK, name + "_after.png"))
            left = e2e.colours_near(after, *view.at(*MIDDLE)) - e2e.colours_near(empty, *view.at(*MIDDLE))
            check(bool(left) != deleted, "setting %d: the line is %s: colours %r at its middle"
                  % (preset, "deleted" if deleted else "kept", left))
            e2e.ran_cleanly(run)
    return e2e.report("a click on nothing starts the selection window the setting asks for")


if __name__ == "__main__":
    sys.exit(main())
