#!/usr/bin/env python3
"""The arrowheads of a drawing opened in quorlin.exe follow the style saved
in "dwformat.con", whatever the drawing's header says, so that its old
dimensions and the new ones look alike: a dimensioned line is saved as a
text drawing, a copy gets header word 24 (the arrow style) 1 instead of the
saved 3, and both open to the same picture.  Screenshots are kept as
quorlin_arrow_style_*.png.

    quorlin_arrow_style_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("arrow_style", "NONAME") as run:
        if not run:
            return e2e.report("")
        ww, wh, wx, wy = run.geometry
        area = (wx + 20, wy + 70, wx + ww - 170, wy + wh - 80)
        e2e.command("line")
        e2e.typed_point(100, 100, wait=0.4)
        e2e.typed_point(300, 100, wait=0.4)
        e2e.keys("Return", "Escape")
        time.sleep(0.4)
        e2e.command("dimhor")
        e2e.typed_point(100, 100, wait=0.4)
        e2e.typed_point(300, 100, wait=0.4)
        e2e.typed_point(200, 150, wait=0.4)
        e2e.keys("Return")
        time.sleep(0.4)
        e2e.keys("Escape")
        time.sleep(0.4)
        saved = e2e.saved_drawing(run, "style3.dwa")
        check(any(line.startswith("entity 8 ") for line in saved.get("entity", [])), "the dimension is saved")
        header = saved.get("header", [""])[0].split()[1:]
        check(len(header) == 35 and header[24] == "3", "the saved arrow style is 3: %r" % header[24:25])
        with open(os.path.join(run.dir, "style3.dwa"), "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        # Header words 20 to 24 are the fifth line after the magic.
        words = lines[5].split()
        words[4] = "1"
        lines[5] = " ".join(words)
        d = e2e.fresh(WORK, "arrow_style_open")
        shutil.copy(os.path.join(run.dir, "style3.dwa"), os.path.join(d, "style3.dwa"))
        with open(os.path.join(d, "style1.dwa"), "wb") as f:
            f.write("\r\n".join(lines).encode("latin-1"))
    # Both opened by a new run, which changes nothing between them.
    with e2e.running("arrow_style_open", "NONAME", prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.open_drawing("style3.dwa")
        three = e2e.named_shot("quorlin_arrow_style", "3")
        e2e.open_drawing("style1.dwa")
        one = e2e.named_shot("quorlin_arrow_style", "1")
        check(e2e.differs(three, one, area) == 0,
              "a drawing whose header names another arrow style shows the saved one: %d pixels differ" %
              e2e.differs(three, one, area))
    return e2e.report("the saved arrow style is the style of every opened drawing")


if __name__ == "__main__":
    sys.exit(main())
