#!/usr/bin/env python3
"""A damaged description file beside a drawing, listed by "catinffile" in
quorlin.exe: the file is of the other byte order, a whole section record
and then a record whose length is near the largest number.  A played macro
saves the drawing and lists its description; the whole record is listed,
the file is reported as no description, and the program runs on (it ended
at once before, without a word).

    catalog_damaged_description_test.py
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


def record(kind, number, name, text):
    """One record in the other (big-endian) byte order."""
    body = name + b"\0" + text + b"\0"
    return struct.pack(">iiiiid", kind, 28 + len(body), 0, len(name) + 1, number, 0.0) + body


def damaged_description():
    return (struct.pack(">i", MAGIC) + record(0, 1, b"tb", b"Title block") +
            struct.pack(">iiiiid", 1, 0x7fffffff - 20, 0, 1, 0, 0.0))


def main():
    e2e.register_install(IMAGE)
    with e2e.running("dinf") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        drawing = os.path.join(d, "part.dwb")
        e2e.play(d, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "part.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(drawing), 20), "the drawing is saved")
        time.sleep(1.0)
        with open(os.path.join(d, "part.inf"), "wb") as f:
            f.write(damaged_description())
        e2e.play(d, "list.mcr", ["CmdN;+;149", "File;+;" + e2e.win_path(d, "part.dwb")])
        listed = e2e.wait_for(lambda: "List" in e2e.window_titles(), 20)
        e2e.Shot(os.path.join(WORK, "damaged_description_listing.png"))
        check(listed, "the whole record is listed: %r%s" % (e2e.window_titles(), e2e.ended(run.prog)))
        e2e.keys("Escape")
        reported = e2e.wait_windows("Quorlin", 2, seconds=10)
        e2e.Shot(os.path.join(WORK, "damaged_description_message.png"))
        check(reported, "the file is reported as no description: %r" % e2e.window_titles())
        check(run.prog.poll() is None, "the program runs on%s" % e2e.ended(run.prog))
        e2e.keys("Return")
        time.sleep(0.5)
        check(run.prog.poll() is None, "the program runs on after the message")
    return e2e.report("a damaged description file is listed as far as it is whole")


if __name__ == "__main__":
    sys.exit(main())
