#!/usr/bin/env python3
"""Attributes of solids in quorlin.exe end to end with the shipped attribute
definitions: the dialogs answered by played macro files, the solids picked
with the pointer.  A box, a second box and a cylinder are made from the
primitive dialogs.  "attr" on the first box gives it a name, a material, a
quantity (set to 1), its mass (density 7.85, in kg) and its surface area (in
mm^2), both computed; the cylinder gets a name and a material.  "attrexport"
writes the parts list, decoded here: one item a name with its values and
quantity.  The drawing is saved and opened again: the values are still there.
A copy of the box (the move tool's "+") counts twice; a union of the second
box, named "*N"-marked, into the cylinder keeps the cylinder's values alone.
"attrname" replaces the material S235 by S355 on every solid; "attrselect"
with one solid of a value asks before its dialog, and the key "E" of the
selection takes the solids of a value; "attreach" walks the solids that lack
a name; "attrlist" shows a solid's summary.  The catalogue manager lists the
parts list and its summary sums up the quantities.

    quorlin_attributes_test.py
"""
import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
differs = e2e.differs
MAGIC = 100146

# Active items of the dialogs, counted from 1 in the order they are added.
ATTR_LIST, ATTR_OK = 3, 4              # change, remove, rows, OK, Back, Cancel
VALUE_FIELD, VALUE_OK = 1, 2           # the typing dialog
ACCURACY_OK = 5                        # four accuracies, OK
VOLUME_MATERIAL, VOLUME_OK = 1, 2      # the volume dialog
DENSITY_FIELD, DENSITY_OK = 2, 3       # the materials dialog (its choice list first)
UNIT_LIST, UNIT_OK = 1, 2              # the unit of a computed value
# Rows of the attribute dialog: the shipped definitions in file order.
NAME, QUANTITY, DRAWING, MATERIAL, STANDARD, MASS, AREA, OMIT = range(8)


def panel(item, value=0, text=""):
    return "Panel;+;0;%d;%d;%s" % (item, value, text)


def with_field(item, field, text):
    """An answer firing item with a field's text set."""
    return ["Panel;+;1;%d;0;" % item, ">Text;%d;%s" % (field, text)]


def typed_value(row, text):
    """A row clicked, its value typed and confirmed."""
    return [panel(ATTR_LIST, row)] + with_field(VALUE_OK, VALUE_FIELD, text)


def quantity():
    return [panel(ATTR_LIST, QUANTITY), "Wt;+"]


def mass():
    return [panel(ATTR_LIST, MASS), "Y-N;+;1", panel(ACCURACY_OK), panel(VOLUME_MATERIAL)] + \
        with_field(DENSITY_OK, DENSITY_FIELD, "7.85") + [panel(VOLUME_OK), panel(UNIT_LIST, 0), panel(UNIT_OK)]


def area():
    return [panel(ATTR_LIST, AREA), "Y-N;+;1", panel(UNIT_LIST, 0), panel(UNIT_OK)]


def items(path):
    """The items of a catalogue file: (name, {value name: value})."""
    with open(path, "rb") as f:
        data = f.read()
    magic, count = struct.unpack_from("<ii", data, 0)
    check(magic == MAGIC, "%s is a catalogue file" % os.path.basename(path))
    out, at = [], 8
    for _ in range(count):
        length, _level, _flags = struct.unpack_from("<iii", data, at)
        end = data.index(b"\0", at + 12)
        name = data[at + 12:end].decode("latin-1")
        values, v = {}, end + 1
        while True:
            vlen = struct.unpack_from("<i", data, v)[0]
            if vlen == 0:
                break
            vflags = struct.unpack_from("<i", data, v + 4)[0]
            vend = data.index(b"\0", v + 28)
            vname = data[v + 28:vend].decode("latin-1")
            body = data[vend + 1:v + vlen]
            kind = vflags & 0xFF
            if kind == 1:
                values[vname] = body[:body.index(b"\0")].decode("latin-1")
            elif kind == 2:
                values[vname] = struct.unpack_from("<i", body)[0]
            elif kind == 3:
                values[vname] = struct.unpack_from("<d", body)[0]
            v += vlen
        out.append((name, values))
        at += length
    check(at == len(data), "%s holds its %d items and nothing else" % (os.path.basename(path), count))
    return out


class Session:
    def __init__(self, run):
        self.run, self.d = run, run.dir
        w, h = run.geometry[0], run.geometry[1]
        self.area = (20, 70, w - 170, h - 80)
        self.n = 0

    def shot(self, name):
        e2e.park_pointer()
        return e2e.Shot(os.path.join(WORK, "attributes_%s.png" % name))

    def shot_until(self, name, cond, seconds=20):
        e2e.park_pointer()
        return e2e.shot_until(os.path.join(WORK, "attributes_%s.png" % name), cond, seconds)

    def play(self, records, wait=1.0):
        """A macro of the records played; short names fit the command line."""
        self.n += 1
        e2e.play(self.d, "m%02d.mcr" % self.n, records)
        time.sleep(wait)

    def picked(self, records, point, wait=3.0):
        """A command's macro whose solid is picked with the pointer: the
        macro waits for the pick, then answers the dialogs."""
        self.n += 1
        e2e.write_crlf(os.path.join(self.d, "m%02d.mcr" % self.n), records + ["", ""])
        e2e.type_text("!" + e2e.typed_path(os.path.join(self.d, "m%02d.mcr" % self.n)))
        e2e.keys("Return")
        time.sleep(1.2)
        e2e.click_at(*point, wait=wait)

    def path(self, name):
        return os.path.join(self.d, name)

    def save(self, name):
        path = self.path(name)
        if os.path.exists(path):
            os.remove(path)
        self.play(["CmdN;+;118", "File;+;" + e2e.win_path(self.d, name)], 1.0)
        check(e2e.wait_for(lambda: os.path.exists(path), 30), "%s written: %s" % (name, e2e.error_log(self.d)))
        time.sleep(0.8)

    def export(self, name):
        """attrexport into name: its items, or [] when none was written."""
        path = self.path(name)
        if os.path.exists(path):
            os.remove(path)
        self.play(["CmdN;+;425", "File;+;" + e2e.win_path(self.d, name)], 0.3)
        if not e2e.wait_for(lambda: os.path.exists(path), 30):
            check(False, "attrexport wrote %s: %s" % (name, e2e.error_log(self.d)))
            return []
        time.sleep(0.5)
        return items(path)

    def primitive(self, name, values, shift, before):
        """A primitive from its dialog, shifted along x by the move tool and
        placed; the view once it shows."""
        e2e.command(name, wait=0.8)
        check(e2e.wait_windows("Quorlin", 2), "%s: the dialog opens" % name)
        time.sleep(0.5)
        for v in values:
            e2e.type_text(v)
            e2e.keys("Return")
            time.sleep(0.25)
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1), "%s: the dialog closes" % name)
        time.sleep(0.8)
        if shift:
            e2e.type_text("x")
            time.sleep(0.5)
            e2e.type_text(shift)
            e2e.keys("Return")
            time.sleep(0.6)
        placing = self.shot_until(name + "_placing", lambda s: differs(before, s, self.area) > 10)
        e2e.keys("Return")
        time.sleep(0.8)
        return self.shot_until(name + "_placed", lambda s: differs(placing, s, self.area) >= 0, 5)

    def pick_point(self, before, after, others=()):
        """A pixel the later shot shows lit that the earlier did not, away
        from the pixels of others."""
        x0, y0, x1, y1 = self.area
        lit = [(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2) if after.px(x, y) != before.px(x, y)]
        far = [p for p in lit if all(abs(p[0] - q[0]) > 10 or abs(p[1] - q[1]) > 10 for q in others)]
        check(far, "a pick point of the new solid (%d lit)" % len(lit))
        return (far[len(far) // 2] if far else None), lit


def by_name(got):
    return {name: values for name, values in got}


def wait_dialogs(count, what):
    check(e2e.wait_windows("Quorlin", count), what)


def session(s):
    e2e.command("view3d", wait=1.5)
    e2e.command("shademode", wait=1.0)
    empty = s.shot("empty3d")
    # Along x: the box at 0, the cylinder from 60 (its end inside the second
    # box), the second box at 120, a third box at 180.
    box = s.primitive("box", ["30", "40", "20"], "", empty)
    box_at, box_px = s.pick_point(empty, box)
    edge = e2e.edge_pixel(empty, box, s.area)
    cyl = s.primitive("shaftprim", ["20", "70"], "60", box)
    cyl_at, cyl_px = s.pick_point(box, cyl, box_px)
    box2 = s.primitive("box", ["30", "40", "20"], "60", cyl)
    box2_at, box2_px = s.pick_point(cyl, box2, box_px + cyl_px)
    box3 = s.primitive("box", ["30", "40", "20"], "60", box2)
    box3_at, _ = s.pick_point(box2, box3, box_px + cyl_px + box2_px)
    if not (box_at and cyl_at and box2_at and box3_at and edge):
        return

    # The first box: name, material, quantity, computed mass and area.
    s.picked(["CmdN;+;424"] + typed_value(NAME, "Bolt") + typed_value(MATERIAL, "S235") + quantity() + mass()
             + area() + [panel(ATTR_OK)], box_at, 6.0)
    e2e.keys("Escape")
    time.sleep(0.6)
    s.picked(["CmdN;+;424"] + typed_value(NAME, "Shaft") + typed_value(STANDARD, "DIN 1") + [panel(ATTR_OK)], cyl_at)
    e2e.keys("Escape")
    time.sleep(0.6)
    s.shot("attributes_given")
    got = by_name(s.export("first.arc"))
    check(set(got) == {"_Bolt", "_Shaft"}, "the parts list names both solids: %r" % got)
    bolt = got.get("_Bolt", {})
    check(bolt.get("Name") == "Bolt" and bolt.get("Material") == "S235" and bolt.get("Quantity") == 1,
          "the box's values: %r" % bolt)
    # 30 x 40 x 20 mm of density 7.85: 0.1884 kg; its surface 5200 mm^2.
    check(abs(bolt.get("Mass", 0) - 0.1884) < 0.002, "the computed mass in kg: %r" % bolt.get("Mass"))
    check(abs(bolt.get("Area", 0) - 5200) < 1, "the computed area in mm^2: %r" % bolt.get("Area"))
    check(got.get("_Shaft", {}).get("Standard") == "DIN 1", "the cylinder's values: %r" % got.get("_Shaft"))

    # A copy of the box (the move tool's "+", the box moved up by 40) bears
    # its values: two of them.
    e2e.command("solmove", wait=0.8)
    e2e.xdotool("mousemove", str(edge[1]), str(edge[2]))
    time.sleep(0.4)
    e2e.keys("space")
    time.sleep(0.5)
    e2e.keys("Return")
    time.sleep(0.6)
    for t in ("+", "z", "40"):
        e2e.type_text(t)
        time.sleep(0.4)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Escape")
    time.sleep(0.5)
    copied = s.shot("copied")
    got = by_name(s.export("copied.arc"))
    check(got.get("_Bolt", {}).get("Quantity") == 2 and got["_Bolt"].get("Material") == "S235",
          "the copy bears the box's values: %r" % got)

    # The cylinder united into the second box: the result bears the
    # cylinder's values, the part it became is no item of its own.
    e2e.command("union", wait=0.8)
    e2e.click_at(*cyl_at, wait=0.6)
    e2e.click_at(*box2_at, wait=0.6)
    s.shot_until("united", lambda t: differs(copied, t, s.area) > 20, 30)
    for _ in range(2):
        e2e.keys("Escape")
        time.sleep(0.6)
    got = by_name(s.export("united.arc"))
    check(set(got) == {"_Bolt", "_Shaft"} and got["_Shaft"].get("Quantity") == 1
          and got["_Shaft"].get("Standard") == "DIN 1", "the union hands the cylinder's values on: %r" % got)

    # attrname: S235 replaced by S355 on every solid (Material is the third
    # name of the index, S235 its only value).
    s.play(["CmdN;+;426", panel(1, 2), panel(1, 0)] + with_field(4, 2, "S355") + ["BS;Panel"], 3.0)
    e2e.keys("Escape")
    time.sleep(0.5)
    got = by_name(s.export("renamed.arc"))
    check(got.get("_Bolt", {}).get("Material") == "S355", "attrname replaced the material: %r" % got.get("_Bolt"))

    # A value removed in the dialog and Cancel: the box keeps its material.
    s.picked(["CmdN;+;424", panel(2), panel(ATTR_LIST, MATERIAL), panel(6)], box_at)
    got = by_name(s.export("kept.arc"))
    check(got.get("_Bolt", {}).get("Material") == "S355", "Cancel keeps the removed value: %r" % got.get("_Bolt"))

    # attrselect: the value choice of the names, another name (Standard,
    # the fourth), its one value borne by one solid: the question, yes,
    # and its dialog gives it a material; the next choice is cancelled.
    s.play(["CmdN;+;427", panel(2), panel(1, 3), panel(1, 0), panel(3), "Y-N;+;1"]
           + typed_value(MATERIAL, "C45") + [panel(ATTR_OK), panel(5)], 4.0)
    got = by_name(s.export("selected.arc"))
    check(got.get("_Shaft", {}).get("Material") == "C45", "attrselect opened the one solid's dialog: %r" % got)

    # attreach for solids without a name, their dialogs at once: the third
    # box gets one.
    s.play(["CmdN;+;428", panel(2), panel(5), panel(7)] + typed_value(NAME, "Plate") + [panel(ATTR_OK)], 4.0)
    got = by_name(s.export("reviewed.arc"))
    check("_Plate" in got, "attreach gave the nameless box its name: %r" % sorted(got))

    # A material typed for the plate, then Cancel in the next value's own
    # dialog (Cancel is its fourth item): the dialog stays open, and its OK
    # keeps the material.
    s.picked(["CmdN;+;424"] + typed_value(MATERIAL, "C10") + [panel(ATTR_LIST, STANDARD), panel(4), panel(ATTR_OK)],
             box3_at)
    e2e.keys("Escape")
    time.sleep(0.6)
    got = by_name(s.export("cancelled.arc"))
    check(got.get("_Plate", {}).get("Material") == "C10" and "Standard" not in got.get("_Plate", {}),
          "Cancel in one value's dialog keeps the value typed before it: %r" % got.get("_Plate"))

    # attrlist on the box: its summary opens.
    s.picked(["CmdN;+;429"], box_at, 2.0)
    wait_dialogs(2, "attrlist: the summary opens")
    s.shot("summary")
    e2e.keys("Return")
    time.sleep(0.6)
    e2e.keys("Escape")
    time.sleep(0.5)

    # The key E of the selection: solhide, E, the last name chosen
    # (Standard) and its value: the united solid is hidden; the export says
    # so and leaves it out.
    s.play(["CmdN;+;283", panel(1, 0), panel(3)], 1.5)
    e2e.type_text("E")
    time.sleep(2.0)
    e2e.keys("Return")
    time.sleep(1.0)
    e2e.keys("Escape")
    time.sleep(0.5)
    path = s.path("hidden.arc")
    s.play(["CmdN;+;425", "Wt;+", "File;+;" + e2e.win_path(s.d, "hidden.arc")], 2.0)
    check(e2e.wait_for(lambda: os.path.exists(path), 30), "attrexport with a hidden solid: %s" % e2e.error_log(s.d))
    got = by_name(items(path)) if os.path.exists(path) else {}
    check("_Shaft" not in got and "_Bolt" in got, "the solid selected by E is hidden and left out: %r" % sorted(got))
    e2e.command("solunhide", wait=1.0)
    e2e.keys("Escape")
    time.sleep(0.5)
    final = by_name(s.export("final.arc"))

    # Saved and opened again: the values came through the file.
    s.save("attrs.dwb")
    shutil.copyfile(s.path("attrs.dwb"), s.path("again.dwb"))
    s.play(["CmdN;+;119", "File;+;" + e2e.win_path(s.d, "again.dwb")], 3.0)
    e2e.command("view3d", wait=1.5)
    reopened = by_name(s.export("reopened.arc"))
    check(reopened == final and "_Shaft" in reopened, "the reopened drawing exports the same parts list: %r" % reopened)

    # The catalogue manager opens the parts list; its summary sums the
    # quantities up by name.  The manager's active items: the list, then its
    # buttons.
    pick = lambda row: panel(1, row)  # noqa: E731
    SORT, FILTER, SERVICES, CLOSE = 11, 12, 15, 18
    summary = s.path("reopened_s.arc")
    s.play(["CmdN;+;150", "File;+;" + e2e.win_path(s.d, "reopened.arc"), panel(SERVICES), "Menu;+;3",
            "File;+;" + e2e.win_path(s.d, "reopened_s.arc"), panel(6), pick(0), panel(CLOSE)], 3.0)
    check(e2e.wait_for(lambda: os.path.exists(summary), 30), "the summary catalogue: %s" % e2e.error_log(s.d))
    if os.path.exists(summary):
        # Names read from catalogue files keep their case.
        sums = {n: v.get("Quantity") for n, v in items(summary)}
        check(sums.get("_Bolt") == 2 and sums.get("_Shaft") == 1 and sums.get("_Plate") == 1,
              "the summary sums the quantities: %r" % sums)

    # Reopened, the manager shows the row picked last (no file question):
    # the pictures after picking the first and the last row differ.
    shots = []
    for row in (0, 2):
        s.play(["CmdN;+;150", pick(row), panel(CLOSE)], 2.0)
        s.play(["CmdN;+;150"], 2.0)
        check(e2e.wait_windows("Catalogue", 1), "the manager reopens without a file question")
        shots.append(s.shot("manager_row%d" % row))
        e2e.keys("Escape")
        check(e2e.wait_windows("Catalogue", 0), "Escape closes the unchanged catalogue")
    check(differs(shots[0], shots[1], s.area) > 0, "the reopened manager shows the last row picked")

    # Sorted by the material, then filtered to the items of S355, saved.
    sorted_arc = s.path("sorted.arc")
    s.play(["CmdN;+;150", panel(SORT), panel(1), panel(1, MATERIAL), panel(4),
            panel(FILTER), panel(2), panel(1, MATERIAL)] + with_field(6, 3, "S355")
           + [panel(10), panel(CLOSE), "Y-N;+;1", "File;+;" + e2e.win_path(s.d, "sorted.arc")], 3.0)
    check(e2e.wait_for(lambda: os.path.exists(sorted_arc), 30), "the sorted catalogue: %s" % e2e.error_log(s.d))
    if os.path.exists(sorted_arc):
        with open(sorted_arc, "rb") as f:
            data = f.read()
        order, at = [], 8
        for _ in range(struct.unpack_from("<i", data, 4)[0]):
            length, _level, flags = struct.unpack_from("<iii", data, at)
            order.append((data[at + 12:data.index(b"\0", at + 12)].decode("latin-1"), bool(flags & 0x100)))
            at += length
        names = [n for n, _ in order]
        check("_Shaft" in names and "_Bolt" in names and names.index("_Shaft") < names.index("_Bolt"),
              "sorted by the material, C45 before S355: %r" % order)
        check(dict(order).get("_Bolt") is False and dict(order).get("_Shaft") is True,
              "the filter keeps S355 shown and hides the others: %r" % order)
    log = e2e.error_log(s.d)
    check("not built yet" not in log and "internal error" not in log.lower(), "the commands ran: %r" % log)


def main():
    e2e.register_install(e2e.IMAGE)
    # Each new solid starts where the last one was moved.
    e2e.placing_like_last(e2e.fresh(e2e.WORK, "attributes"))
    with e2e.running("attributes", prepared=True) as run:
        if run:
            session(Session(run))
            check(run.prog.poll() is None, "the program runs on")
    return e2e.report("all attribute checks passed")


if __name__ == "__main__":
    sys.exit(main())
