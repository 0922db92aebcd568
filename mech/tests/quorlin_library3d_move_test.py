#!/usr/bin/env python3
"""A standard part moved in the 3D model of quorlin.exe keeps its stored
levels with it: the ISO 15 bearing 6204-2RS inserted in 3D and placed,
then every solid selected by "solmove" ("a") and shifted 30 along x; command
393 (played macro) switches every part to level 4.  After each step the
drawing is saved by a played macro and read back twice: its 3D section here
(the level in the model and the placement), and every solid generated and
evaluated from the file by solidops_dwbsolids, the meshes checked by
manifold-3d (closed, their volume) and their boxes compared.  The level 4
form stands where the moved level 1 form stood; undo of the switch gives
level 1 there again, undo of the move takes it back to where it was placed,
and a switch to level 4 then puts level 4 there.  Screenshots are kept.

    quorlin_library3d_move_test.py SOLIDOPS_DWBSOLIDS_EXE
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)
import quorlin_library3d_test as lib3d  # noqa: E402  (the part dialog and the 3D section)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""
SHIFT = 30


shot = e2e.shots("library3d_move")


class State:
    """What one saved drawing holds: the roots of its 3D section (level,
    placement), the evaluated solids (manifold-3d's answers) and their boxes."""

    def __init__(self, d, name):
        # Short names: the typed path of the saving macro has to fit the
        # command line.
        dump = e2e.solids_dumped(d, name, DUMP)
        self.roots = lib3d.roots(lib3d.solids_of(os.path.join(d, name + ".dwb")))
        self.solids, self.boxes = [], []
        if dump:
            self.solids = e2e.manifold_answers(dump)
            self.boxes = e2e.dumped_boxes(dump)
        self.name = name

    def level(self):
        return self.roots[0]["level"] if len(self.roots) == 1 else None

    def x(self):
        return self.roots[0]["x"] if len(self.roots) == 1 else None

    def volume(self):
        return sum(s.get("volume", 0) for s in self.solids)

    def closed(self):
        return bool(self.solids) and all(s.get("status") == "NoError" for s in self.solids)

    def box(self):
        """The box round every evaluated solid."""
        if not self.boxes:
            return None
        return ([min(b[0][k] for b in self.boxes) for k in range(3)], [max(b[1][k] for b in self.boxes) for k in range(3)])


def centre(box):
    return [(box[0][k] + box[1][k]) / 2 for k in range(3)]


def shift_of(a, b):
    """How far the centre of box b stands from that of box a."""
    return [round(cb - ca, 4) for ca, cb in zip(centre(a), centre(b))]


def same_place(a, b, what):
    """The meshes of the states a and b read back stand in one place."""
    if a.box() and b.box():
        check(shift_of(a.box(), b.box()) == [0, 0, 0], "%s: %r" % (what, shift_of(a.box(), b.box())))


def switched_to_4(d, name):
    """Command 393 by played macro: every part to level 4; the drawing
    saved as name."""
    macro.play(macro.write_macro(d, "to4", ["CmdN;+;393", lib3d.panel(lib3d.TARGET_LEVEL_4, 1),
                                           lib3d.panel(lib3d.SWITCH_ALL, 1)]), 8)
    shot(name)
    return State(d, name)


def expect(state, level, x, what):
    check(state.level() == level, "%s: the part in the model at level code %d: %r" % (what, level, state.roots))
    check(state.x() is not None and abs(state.x() - x) < 1e-6, "%s: placed at x %g: %r" % (what, x, state.roots))
    check(state.closed(), "%s: every solid read back is closed for manifold-3d: %r" % (what, state.solids))


def session(d):
    e2e.command("view3d", wait=2.0)
    shot("empty")
    macro.play(macro.write_macro(d, "insert", ["CmdN;+;124", "File;+;" + lib3d.win(lib3d.LIBRARY),
                                              lib3d.panel(lib3d.ROWS, 4, "6204-2RS"), lib3d.panel(lib3d.OK, 1, ";")]), 6)
    e2e.keys("Return")   # placed where the tool shows it
    time.sleep(2.0)
    shot("placed")
    placed = State(d, "placed")
    check(len(placed.roots) == 1 and placed.roots[0]["alternatives"] == [16, 32],
          "placed: one part at level 1 with levels 4 and 8 stored: %r" % placed.roots)
    if len(placed.roots) != 1 or not placed.box():
        check(False, "placed: the part reads back: %s" % e2e.error_log(d))
        return
    start_x = placed.x()
    expect(placed, 4, start_x, "placed")

    # Every solid selected, shifted along the x axis of the part's frame.
    e2e.command("solmove", wait=0.8)
    e2e.type_text("a")
    time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.type_text("x")
    time.sleep(0.5)
    macro.typed(str(SHIFT), 0.5)
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.keys("Return")   # committed
    time.sleep(1.5)
    e2e.keys("Escape")
    time.sleep(1.0)
    shot("moved")
    moved = State(d, "moved")
    expect(moved, 4, start_x + SHIFT, "moved")
    if moved.box():
        check(shift_of(placed.box(), moved.box()) == [SHIFT, 0, 0],
              "moved: the mesh read back stands %d further along x: %r" % (SHIFT, shift_of(placed.box(), moved.box())))

    at4 = switched_to_4(d, "level4")
    expect(at4, 16, start_x + SHIFT, "level 4")
    check(abs(at4.volume() - moved.volume()) > 1e-3,
          "level 4: another form than level 1: %r and %r" % (at4.volume(), moved.volume()))
    same_place(moved, at4, "level 4: the mesh stands where the moved level 1 stood")

    macro.typed("undo", 4.0)
    back1 = State(d, "unswitch")
    expect(back1, 4, start_x + SHIFT, "undo of the switch")
    check(abs(back1.volume() - moved.volume()) < 1e-3, "undo of the switch: level 1 again: %r" % back1.volume())
    macro.typed("undo", 3.0)
    shot("move_undone")
    unmoved = State(d, "unmoved")
    expect(unmoved, 4, start_x, "undo of the move")
    same_place(placed, unmoved, "undo of the move: where it was placed")
    again = switched_to_4(d, "again4")
    expect(again, 16, start_x, "level 4 after the undone move")
    same_place(placed, again, "level 4 after the undone move: where the part was placed")


def main():
    if not os.path.exists(macro.EXE) or not DUMP:
        print("quorlin.exe or the dump program not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "m")
    prog, _ = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        session(d)
        check("not built" not in e2e.error_log(d), "nothing said it is not built: %s" % e2e.error_log(d))
        check(prog.poll() is None, "the program runs on")
    finally:
        e2e.stop(prog)
    return e2e.report("a standard part moved in 3D and switched to another level in its new place")


if __name__ == "__main__":
    sys.exit(main())
