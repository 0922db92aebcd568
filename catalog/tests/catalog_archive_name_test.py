#!/usr/bin/env python3
"""The catalogue file dialog of quorlin.exe proposes the catalogue's name:
a played macro makes the catalogue parts.arc with one drawing and closes
the manager with the save question answered yes; the file dialog that asks
for the catalogue's file then shows "parts" in its name field, so that the
user's Enter alone saves parts.arc (decoded here from its layout).

    catalog_archive_name_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
MAGIC = 100146
check = e2e.check

# The manager's active items: the list, then its buttons in form order.
ADD, CLOSE = 4, 18


def main():
    e2e.register_install(IMAGE)
    with e2e.running("archive_name") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        arc = os.path.join(d, "parts.arc")
        w = lambda name: e2e.win_path(d, name)  # noqa: E731
        e2e.keys("BackSpace")
        time.sleep(0.3)
        e2e.play(d, "make.mcr", [
            "CmdN;+;118", "File;+;" + w("a.dwb"),
            "CmdN;+;150", "File;+;" + w("parts.arc"),
            "Panel;+;0;%d;0;" % ADD, "Menu;+;1", "File;+;" + w("a.dwb"), "BS;Panel", "BS;Menu",
            "Panel;+;0;%d;0;" % CLOSE, "Y-N;+;1"])
        # The macro ends at the file dialog: the user takes its proposal.
        check(e2e.wait_windows("Files", 1, seconds=30), "the catalogue's file dialog opens: %r" % e2e.titles())
        time.sleep(1.0)
        e2e.Shot(os.path.join(WORK, "archive_name_dialog.png"))
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(arc), 20),
              "Enter on the proposed name saves parts.arc: %s" % e2e.error_log(d))
        if os.path.exists(arc):
            with open(arc, "rb") as f:
                magic, count = struct.unpack_from("<ii", f.read(8), 0)
            check(magic == MAGIC and count == 1, "parts.arc holds the one drawing: %r" % ((magic, count),))
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("the catalogue file dialog proposes the catalogue's name")


if __name__ == "__main__":
    sys.exit(main())
