#!/usr/bin/env python3
"""The drawing description of quorlin.exe filled in by a user: a played
macro names the drawing and opens "catinf" with the shipped template
"titleblk.ims" (its values not placed as texts); in the table the user
clicks a row, types the value at once into the value box that opens and
ends it with Enter, then OK ends the table: the description file
"desc.inf" holds the typed value.

    catalog_description_value_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
check = e2e.check
VALUE = "typedvalue"


def main():
    e2e.register_install(IMAGE)
    # A short folder name: the played macro's path is typed on the command
    # line, which holds 77 characters.
    with e2e.running("desc") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        w = lambda name: e2e.win_path(d, name)  # noqa: E731
        template = "Z:" + os.path.join(IMAGE, "lib", "cfg", "titleblk.ims").replace("/", "\\")
        e2e.keys("BackSpace")
        time.sleep(0.3)
        e2e.play(d, "open.mcr", ["CmdN;+;118", "File;+;" + w("desc.dwb"), "CmdN;+;148", "File;+;" + template,
                                 "Y-N;+;0"])
        check(e2e.wait_windows("Quorlin", 2, seconds=30), "catinf: the table of values opens: %r" % e2e.titles())
        time.sleep(1.0)
        table = e2e.smallest_window("Quorlin")
        e2e.Shot(os.path.join(WORK, "description_table.png"))
        check(table is not None, "the table's window")
        if not table:
            return e2e.report("")
        tw, th, tx, ty = table
        # The first row of the list, below the two-line header.
        e2e.click_at(tx + tw // 3, ty + ROW_Y)
        time.sleep(1.0)
        e2e.Shot(os.path.join(WORK, "description_value_box.png"))
        e2e.type_text(VALUE)
        e2e.keys("Return")
        time.sleep(1.0)
        e2e.Shot(os.path.join(WORK, "description_after_value.png"))
        # OK ends the table (its default button).
        e2e.keys("Return")
        inf = os.path.join(d, "desc.inf")
        check(e2e.wait_for(lambda: os.path.exists(inf) and VALUE.encode() in open(inf, "rb").read(), 20),
              "desc.inf holds the value typed into the value box")
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("the value box of the description table takes what is typed at once")


ROW_Y = 70

if __name__ == "__main__":
    sys.exit(main())
