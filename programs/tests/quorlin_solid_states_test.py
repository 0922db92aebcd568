#!/usr/bin/env python3
"""What "wire" and "solhide" do to the solids of quorlin.exe is a change of
the drawing, as a user meets it on the test's own display: a box made in
the 3D view and saved with "saveas"; "wire" setting the wire option on
every solid marks the drawing changed (a star in the window title), and
"save" clears the mark again; "solhide" on every solid marks it changed
again, and "quit" asks whether to save the changes; Enter saves them.  The
file read back byte by byte holds the box hidden and with its wire option.
Screenshots kept.

    quorlin_solid_states_test.py
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
check = e2e.check

HIDDEN = 0x2          # state_flags of a solid's stored head
WIRE_EDGES = 0x40     # solid_flags: its edges drawn in the shaded view too


shot = e2e.shots("solid_states")


def marked_changed(name):
    """Whether the main window's title shows the drawing name with the star
    of a changed drawing."""
    return any(re.search(r'"Quorlin [^"]*\b%s(\.dwb)?\*"' % name, t, re.I) for t in e2e.titles())


def solid_heads(path):
    """The stored heads (32 int32) of the solids of a drawing file, read by
    the independent decoder of the drawing files."""
    heads = []
    kept = dwg_decode.Bin

    class Recording(kept):
        def take(self, fmt):
            v = kept.take(self, fmt)
            if fmt == "32i":
                heads.append(v)
            return v

    dwg_decode.Bin = Recording
    try:
        with open(path, "rb") as f:
            dwg_decode.decode_dwb(f.read())
    finally:
        dwg_decode.Bin = kept
    # The first is the model header of the 3D section, the last the end record.
    return [h for h in heads[1:] if h[0] > 0]


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("solid_states") as run:
        if not run:
            return e2e.report("")
        area, empty = e2e.box_in_view3d(run, ["30", "40", "20"], shot, "solid_states", "empty")
        time.sleep(1)
        path = os.path.join(run.dir, "states.dwb")
        e2e.command("saveas", wait=0.3)
        check(e2e.wait_windows("Files", 1), "saveas: the file dialog opens")
        time.sleep(0.5)
        e2e.type_text("states")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(path), 15), "the drawing is saved")
        time.sleep(0.5)
        check(e2e.current_drawing("states") and not marked_changed("states"),
              "saved: the title names the drawing unchanged: %r" % e2e.titles())

        # The wire option set on every solid, then the numbered menu left.
        e2e.command("wire", wait=0.8)
        e2e.keys("1")
        time.sleep(0.5)
        e2e.type_text("a")
        time.sleep(0.3)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.8)
        shot("wire")
        check(marked_changed("states"), "wire: the drawing is marked changed: %r" % e2e.titles())
        stamp = os.path.getmtime(path)
        time.sleep(1.1)
        e2e.command("save", wait=0.3)
        check(e2e.wait_for(lambda: os.path.getmtime(path) != stamp, 15), "save writes the drawing")
        time.sleep(0.5)
        check(not marked_changed("states"), "save: the mark goes: %r" % e2e.titles())

        e2e.command("solhide", wait=0.8)
        e2e.type_text("a")
        time.sleep(0.3)
        e2e.keys("Return")
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.8)
        shot("hidden")
        check(marked_changed("states"), "solhide: the drawing is marked changed: %r" % e2e.titles())

        stamp = os.path.getmtime(path)
        time.sleep(1.1)
        e2e.command("quit", wait=1.0)
        asked = e2e.wait_for(lambda: e2e.shown("Question"), 15)
        shot("quit_asks")
        check(asked, "quit asks whether to save the hidden box: %r" % e2e.titles())
        if asked:
            e2e.keys("Return")
        check(e2e.wait_for(lambda: run.prog.poll() is not None, 30), "the program ends")
        check(os.path.getmtime(path) != stamp, "Enter at the question saves the drawing")
        e2e.quit_by_typing(run.prog)

    heads = solid_heads(path)
    check(len(heads) == 1, "states.dwb holds one solid: %d" % len(heads))
    if heads:
        check(heads[0][3] & HIDDEN, "the box is stored hidden: state flags %#x" % heads[0][3])
        check(heads[0][28] & WIRE_EDGES, "the box keeps its wire option: solid flags %#x" % heads[0][28])
    return e2e.report("hiding solids and their wire option are changes the drawing saves")


if __name__ == "__main__":
    sys.exit(main())
