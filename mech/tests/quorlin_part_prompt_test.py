#!/usr/bin/env python3
"""The part position prompt of quorlin.exe says what Enter and Esc do to
the part shown there, as a new user reads it: "part" in the 2D view with
the ISO 15 bearing 6204-2RS and OK; the prompt area then shows the part
position prompt, which names Enter as placing the part and Esc as
removing it.  Screenshots are kept.

    quorlin_part_prompt_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import quorlin_library3d_test as lib3d  # noqa: E402  (the part dialog's items)

check = e2e.check
# The part dialog's answerable items in 2D: the row list, the three bore
# buttons, OK.
OK_2D = 5


def main():
    if not os.path.exists(lib3d.LIBRARY):
        print("the part library is not installed")
        return 77
    text = e2e.message(1254)
    check(text and "Enter" in text and "Esc" in text,
          "the part position prompt names Enter and Esc: %r" % text)
    e2e.register_install(e2e.IMAGE)
    with e2e.running("part_prompt") as run:
        if not run:
            return e2e.report("")
        e2e.play(run.dir, "part.mcr", ["CmdN;+;124", "File;+;" + lib3d.win(lib3d.LIBRARY),
                                       lib3d.panel(lib3d.ROWS, 4, "6204-2RS"), lib3d.panel(OK_2D, 1, ";")])
        shot = e2e.shot_until(os.path.join(e2e.WORK, "part_prompt_position.png"),
                              lambda s: e2e.prompt_reads(s, [text]), seconds=30)
        check(e2e.prompt_reads(shot, [text]), "part: the prompt area shows %r" % text)
        e2e.keys("Escape", "Escape")
        time.sleep(1.0)
        e2e.ran_cleanly(run)
    return e2e.report("the part position prompt says what Enter and Esc do")


if __name__ == "__main__":
    sys.exit(main())
