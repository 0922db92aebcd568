#!/usr/bin/env python3
"""Standard parts in the 3D model of quorlin.exe end to end, the dialogs
answered by played macro files, the move tool and the picks by real keys and
clicks: in the 3D view command 124 inserts the ISO 15 bearing 6204-2RS that
ballbearing01 builds; the part is moved along x by 40 with the move tool and
confirmed.  The drawing is saved after every step and its 3D section read
back here: one root at level 1 in the model, levels 4 and 8 stored in its
chain in the order 1, 4, 8, placed 40 along x.  One undo takes it out again,
a redo brings it back, a second bearing is placed 120 beyond it.  The part dialog's
3D button (6683) puts a 6202-2RS in the place of both bearings picked: the
copies stand where the bearings stood and one undo brings the bearings back.
Command 393 switches every part to level 4 and back to level 1, and each
undo brings back the level before; with level 4 preferred the next bearing
goes into the model at level 4, and with level 1 chosen from the part
dialog's representation button the next one at level 1.  Screenshots are
kept.

    quorlin_library3d_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# The part dialog's answerable items in 3D: the row list, the three bore
# buttons, the 3D button, OK.
ROWS, OK_3D, OK, REPRESENTATION = 1, 5, 6, 7
# The representation dialog of command 393: the preferred levels, the
# target levels, switch all, switch selected, OK, Back, Cancel.
PREFERRED_LEVEL_4, TARGET_LEVEL_4, SWITCH_ALL, REPR_OK = 3, 6, 7, 9
# The same dialog from the part dialog: the preferred levels and OK.
PREFERRED_LEVEL_1, PART_REPR_OK = 1, 4
LEVEL_BITS = 0x3C


def win(path):
    return "Z:" + path.replace("/", "\\")


def panel(item, value, text=""):
    return "Panel;+;0;%d;%d;%s" % (item, value, text)


# ------------------------------------------------------------ the 3D section


class Reader:
    def __init__(self, data, at):
        self.d, self.at = data, at

    def take(self, fmt):
        v = struct.unpack_from("<" + fmt, self.d, self.at)
        self.at += struct.calcsize("<" + fmt)
        return v

    def skip(self, n):
        self.at += n

    def peek_i32(self):
        return struct.unpack_from("<i", self.d, self.at)[0]


def read_solid(r, top):
    """One solid record; for a top-level solid its alternative chains (the
    level bits of each alternative's first part, in file order)."""
    head = r.take("32i")
    kind, contour_len, elements, links = head[0], head[4], head[5], head[13]
    groups, params, flags = head[18], head[24], head[28]
    placement = r.take("12d")
    r.skip(80)
    r.skip(4 * groups + 8 * params)
    ident, combo, root_id = r.take("3i")
    for _ in range(links):
        lflags = r.take("3i")[0]
        if lflags & 1:
            r.skip(24)
    r.skip(4 * contour_len)
    for _ in range(elements):
        ekind, _eid = r.take("2i")
        if ekind == 2:
            n = r.take("h")[0]
            r.skip(16 * n)
        elif ekind == 3:
            r.skip(40)
        elif ekind == 14:
            _i1, n_ctrl, n_poly, _i2 = r.take("4h")
            r.skip(16 * (n_ctrl + n_poly))
    if 64 <= kind <= 67:
        raise ValueError("rounding data are not read here")
    solid = {"id": ident, "root": root_id == ident or links == 0, "level": flags & LEVEL_BITS,
             "x": placement[9], "y": placement[10], "z": placement[11], "alternatives": []}
    if top and flags & 2:
        first = True
        while True:
            w = r.peek_i32()
            if w in (-1, -2):
                r.skip(128)
                if w == -2:
                    break
                first = True
                continue
            part = read_solid(r, False)
            if first:
                solid["alternatives"].append(part["level"])
                first = False
    if top and flags & 0x400:
        while True:
            atype, name_len, text_len = r.take("8h")[:3]
            if atype == 127:
                break
            r.skip(name_len)
            r.skip(text_len if atype == 0 else 4 if atype == 1 else 8)
    return solid


def solids_of(path):
    """The top-level solids of a drawing's 3D section, newest first; None
    when the file has none that reads."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    at = data.find(struct.pack("<3h3i", 32, 32, 8, 0, 0, 0))
    if at < 0:
        return None
    r = Reader(data, at + 6 + 128 + 256)
    while True:   # the groups
        number = r.take("i")[0]
        if number == 0:
            break
        r.skip(120)
        kind = r.take("2B")[1]
        if kind & 0x0C:
            r.skip(4)
            r.skip(r.take("h")[0])
            for _ in range(r.take("i")[0]):
                r.skip(r.take("h")[0])
        if kind & 0x10:
            r.skip(8)
            mflags = r.take("i")[0]
            r.skip(128 * ((mflags & 1) + ((mflags >> 1) & 1)))
    r.skip(1024)
    out = []
    try:
        while r.peek_i32() != 0:
            out.append(read_solid(r, True))
    except (struct.error, ValueError) as err:
        print("%s: %s" % (path, err))
        return None
    return out


def roots(solids):
    return [s for s in solids or [] if s["root"]]


# ------------------------------------------------------------ the session


class Unsaved(Exception):
    pass


class Session:
    def __init__(self, d, geometry):
        self.d, self.g, self.saved = d, geometry, 0

    def play(self, name, records, wait=3.0):
        macro.play(macro.write_macro(self.d, name, records), wait)

    def save(self, name):
        """The drawing saved as name.dwb and its top-level solids."""
        self.saved += 1
        path = os.path.join(self.d, "%02d_%s.dwb" % (self.saved, name))
        # Short macro names: the typed path of a macro has to fit the
        # command line.
        self.play("s%02d" % self.saved, ["CmdN;+;118", "File;+;" + win(path)], 1)
        if not e2e.wait_for(lambda: os.path.exists(path), 20):
            self.shot("unsaved_" + name)
            raise Unsaved(name)
        time.sleep(1.0)
        return solids_of(path)

    def shot(self, name):
        e2e.park_pointer()
        return e2e.Shot(os.path.join(WORK, "library3d_%s.png" % name))

    def insert(self, row, text, button, before=()):
        self.play("i" + text, ["CmdN;+;124", "File;+;" + win(LIBRARY)] + list(before)
                  + [panel(ROWS, row, text), panel(button, 1, ";")], 6)

    def moved_along_x(self, distance):
        """The move tool: a shift along x by the distance, Enter commits."""
        e2e.type_text("x")
        time.sleep(0.8)
        macro.typed(str(distance), 1.0)
        e2e.keys("Return")
        time.sleep(2.0)


LIBRARY = os.path.join(macro.IMAGE, "bin", "iso15-2rs.pdt")


def pixels_changed(a, b, area):
    """The pixels (x, y) of the drawing area that differ between the
    screenshots a and b (every second row and column)."""
    w, h, x0, y0 = area
    return [(x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2) if a.px(x, y) != b.px(x, y)]


def session(s):
    e2e.command("view3d", wait=2.0)
    empty = s.shot("empty")

    # Inserted, moved along x by 40, confirmed.
    s.insert(4, "6204-2RS", OK)
    s.moved_along_x(40)
    first = s.shot("first")
    placed = s.save("first")
    check(placed is not None, "the drawing saved with the bearing reads back: %s" % e2e.error_log(s.d))
    r = roots(placed)
    check(len(r) == 1, "one root in the model: %r" % placed)
    if len(r) != 1:
        return
    check(r[0]["level"] == 4 and r[0]["alternatives"] == [16, 32],
          "level 1 in the model, levels 4 and 8 stored in that order: %r" % r[0])
    check(abs(r[0]["x"] - 40) < 1e-6, "moved 40 along x: %r" % r[0])
    first_ids = {x["id"] for x in placed}

    macro.typed("undo", 2.0)
    undone = s.save("undone")
    check(not roots(undone), "one undo takes the part out: %r" % undone)
    macro.typed("redo", 2.0)
    redone = s.save("redone")
    check({x["id"] for x in redone or []} == first_ids, "redo brings it back: %r" % redone)

    # A second bearing, started where the first was placed, 120 further.
    s.insert(4, "6204-2RS", OK)
    s.moved_along_x(120)
    both = s.shot("both")
    two = roots(s.save("two"))
    check(sorted(round(x["x"]) for x in two) == [40, 160], "two bearings at 40 and 160: %r" % two)

    # In the place of both: the 3D button, the two bearings picked, Enter.
    area = macro.area(s.g)
    a_px = pixels_changed(empty, first, area)
    taken = set(a_px)
    b_px = [p for p in pixels_changed(first, both, area) if p not in taken]
    check(a_px and b_px, "the bearings show: %d and %d pixels" % (len(a_px), len(b_px)))
    if not (a_px and b_px):
        return
    s.insert(2, "6202-2RS", OK_3D)
    for px, py in (a_px[len(a_px) // 2], b_px[len(b_px) // 2]):
        e2e.click_at(px, py, wait=0.8)
    e2e.keys("Return")
    time.sleep(4.0)
    s.shot("replaced")
    replaced = roots(s.save("replaced"))
    check(len(replaced) == 2 and all(x["alternatives"] for x in replaced),
          "two copies with their stored levels: %r" % replaced)
    check(sorted(round(x["x"]) for x in replaced) == [40, 160], "the copies stand at 40 and 160: %r" % replaced)
    check(not ({x["id"] for x in replaced} & {x["id"] for x in two}), "the bearings are gone: %r" % replaced)
    macro.typed("undo", 3.0)
    s.shot("replace_undone")
    back = roots(s.save("replace_undone"))
    check({x["id"] for x in back} == {x["id"] for x in two}, "one undo brings both bearings back: %r" % back)
    macro.typed("redo", 3.0)
    copies = roots(s.save("replace_redone"))
    check({x["id"] for x in copies} == {x["id"] for x in replaced}, "redo puts the copies in again: %r" % copies)

    # Command 393: every part to level 4, then back to level 1.
    s.play("switch4", ["CmdN;+;393", panel(TARGET_LEVEL_4, 1), panel(SWITCH_ALL, 1)], 8)
    s.shot("level4")
    at4 = roots(s.save("level4"))
    check(len(at4) == 2 and all(x["level"] == 16 for x in at4), "both parts at level 4: %r" % at4)
    check(all(len(x["alternatives"]) == 2 and 32 in x["alternatives"] for x in at4), "levels 1 and 8 stored: %r" % at4)
    check(sorted(round(x["x"]) for x in at4) == [40, 160], "in their places: %r" % at4)
    s.play("switch1", ["CmdN;+;393", panel(SWITCH_ALL, 1)], 6)
    s.shot("level1")
    at1 = roots(s.save("level1"))
    check(sorted(x["id"] for x in at1) == sorted(x["id"] for x in copies), "back at level 1: %r" % at1)
    macro.typed("undo", 6.0)
    undo1 = roots(s.save("switch1_undone"))
    check(sorted(x["id"] for x in undo1) == sorted(x["id"] for x in at4), "undo: level 4 again: %r" % undo1)
    macro.typed("undo", 3.0)
    s.shot("switch4_undone")
    undo4 = roots(s.save("switch4_undone"))
    check(sorted(x["id"] for x in undo4) == sorted(x["id"] for x in copies), "undo: level 1 again: %r" % undo4)

    # Level 4 preferred: the next part goes into the model at level 4, the
    # parts there stay as they are.
    s.play("prefer4", ["CmdN;+;393", panel(PREFERRED_LEVEL_4, 1), panel(REPR_OK, 1)], 3)
    s.insert(4, "6204-2RS", OK)
    s.moved_along_x(120)
    s.shot("preferred4")
    now = roots(s.save("preferred4"))
    new = [x for x in now if x["id"] not in {y["id"] for y in copies}]
    check(len(new) == 1 and new[0]["level"] == 16 and sorted(new[0]["alternatives"]) == [4, 32],
          "the new part at level 4, levels 1 and 8 stored: %r" % now)
    check(sorted(x["id"] for x in now if x["level"] != 16) == sorted(x["id"] for x in copies),
          "the parts there stay at level 1: %r" % now)

    # Level 1 preferred again from the part dialog's button, which offers
    # no switch: the next part at level 1, the others as they were.
    s.insert(4, "6204-2RS", OK, before=[panel(REPRESENTATION, 1), panel(PREFERRED_LEVEL_1, 1), panel(PART_REPR_OK, 1)])
    s.moved_along_x(120)
    s.shot("preferred1")
    last = roots(s.save("preferred1"))
    newest = [x for x in last if x["id"] not in {y["id"] for y in now}]
    check(len(newest) == 1 and newest[0]["level"] == 4, "the next part at level 1: %r" % last)
    check(sorted((x["id"], x["level"]) for x in last if x not in newest) == sorted((x["id"], x["level"]) for x in now),
          "the parts there stay as they were: %r" % last)


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "library3d")
    e2e.placing_like_last(d)
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        try:
            session(Session(d, g))
        except Unsaved as err:
            check(False, "the drawing is saved as %s: %s" % (err, e2e.error_log(d)))
        for name in ("tmp0.fbw", "tmp1.fbw"):
            check(not os.path.exists(os.path.join(d, name)), "no %s is left" % name)
        check("not built" not in e2e.error_log(d), "nothing said it is not built: %s" % e2e.error_log(d))
        check(prog.poll() is None, "the program runs on")
    finally:
        e2e.stop(prog)
    return e2e.report("standard parts inserted in 3D, moved, replaced, switched between levels and undone")


if __name__ == "__main__":
    sys.exit(main())
