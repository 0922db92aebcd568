#!/usr/bin/env python3
"""The part library editor in quorlin.exe end to end, played from a macro
file as a user's session would be: command 371 ("edit part library") creates
a new library in a scratch directory, gives it the variables d (F), m (C) and
s (A, following m), two rows, a literal and a reference attribute, a name
template with the title of its size list, the dialog layout and the program
hexnut01, and saves it.  The file is then read as text: every section where
the format puts it.  Command 124 inserts the row M10 with its second height
through the real hexnut01; the drawing saved as DXF and read back with ezdxf
holds the nut with the library's attributes.

    quorlin_lib_edit_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import transform_e2e_test as macro  # noqa: E402  (the macro session helpers)

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

# The answerable items of the editor's dialogs, in order.
MAIN_ROWS, MAIN_VARS, MAIN_ATTRS, MAIN_NAME, MAIN_LAYOUT, MAIN_PROGRAM, MAIN_SAVE = 8, 9, 10, 11, 13, 14, 15
VAR_NAME, VAR_DESC, VAR_C, VAR_A, VAR_PICK, VAR_INSERT, VAR_BACK = 1, 2, 4, 6, 10, 14, 18
PICK_LIST, PICK_OK = 1, 2
ROW_INSERT, ROW_BACK = 9, 13
ATTR_NAME, ATTR_VALUE, ATTR_REF, ATTR_LIST, ATTR_INSERT, ATTR_BACK = 1, 2, 4, 5, 9, 13
NAME_TEMPLATE, NAME_TITLE, NAME_STORE = 1, 6, 8
LAYOUT_STORE = 14
PROGRAM_FIELD, PROGRAM_STORE = 1, 2
# The part dialog of the new library: the rows, the heights, OK.
PART_ROWS, PART_HEIGHTS, PART_OK = 1, 2, 3
POINT = (120, 100)


def win(path):
    return "Z:" + path.replace("/", "\\")


def panel(item, value=1, text=";"):
    return "Panel;+;0;%d;%d;%s" % (item, value, text)


def field(item, text):
    return panel(item, 0, text)


def editor_session(library):
    r = ["CmdN;+;371", "File;+;" + win(library), "Y-N;+;1"]
    # Variables: d fixed, m a choice, s following m.
    r += [panel(MAIN_VARS)]
    r += [field(VAR_NAME, "d"), field(VAR_DESC, "Thread diameter"), panel(VAR_INSERT)]
    r += [field(VAR_NAME, "m"), field(VAR_DESC, "Height"), panel(VAR_C), panel(VAR_INSERT)]
    r += [field(VAR_NAME, "s"), field(VAR_DESC, "Width across flats"), panel(VAR_A), panel(VAR_PICK),
          field(PICK_LIST, "Height m"), panel(PICK_OK), panel(VAR_INSERT)]
    r += [panel(VAR_BACK)]
    # Two rows.
    r += [panel(MAIN_ROWS)]
    for name, d, m, s in (("M10", "10", "8 9", "16 17"), ("M12", "12", "10 11", "18 19")):
        r += [field(1, name), field(2, d), field(3, m), field(4, s), panel(ROW_INSERT)]
    r += [panel(ROW_BACK)]
    # A literal attribute and one that refers to d.
    r += [panel(MAIN_ATTRS)]
    r += [field(ATTR_NAME, "Material"), field(ATTR_VALUE, "steel"), panel(ATTR_INSERT)]
    r += [field(ATTR_NAME, "Thread"), panel(ATTR_REF), field(ATTR_LIST, "Thread diameter d"), panel(ATTR_INSERT)]
    r += [panel(ATTR_BACK)]
    # The name template and the size list's title, the layout, the program.
    r += [panel(MAIN_NAME), field(NAME_TEMPLATE, "Hex nut <>"), field(NAME_TITLE, "Thread"), panel(NAME_STORE)]
    r += [panel(MAIN_LAYOUT), panel(LAYOUT_STORE)]
    r += [panel(MAIN_PROGRAM), field(PROGRAM_FIELD, "hexnut01"), panel(PROGRAM_STORE)]
    # Save under the same name.
    r += [panel(MAIN_SAVE), "File;+;" + win(library)]
    return r


def sections(text):
    """The sections of a library file: keyword -> list of content lines."""
    out, current = {}, None
    for line in text.split("\r\n"):
        if current is None:
            if line.startswith("<") and line != "":
                current = line
                out.setdefault(current, [])
        elif line == "<endsec>":
            current = None
        else:
            out[current].append(line)
    return out


def inserts(path):
    import ezdxf
    try:
        doc = ezdxf.readfile(path)
    except Exception as err:  # noqa: BLE001
        print("%s: %s" % (path, err))
        return None
    if doc.audit().has_errors:
        return None
    return [(round(e.dxf.insert[0], 6), round(e.dxf.insert[1], 6), {a.dxf.tag: a.dxf.text for a in e.attribs})
            for e in doc.modelspace() if e.dxftype() == "INSERT"]


def main():
    if not os.path.exists(macro.EXE):
        print("quorlin.exe not built")
        return 77
    e2e.register_install(macro.IMAGE)
    d = e2e.fresh(WORK, "lib_edit")
    scratch = os.path.join(d, "parts")
    os.makedirs(scratch, exist_ok=True)
    library = os.path.join(scratch, "bolts.pdt")
    prog, g = macro.at_command_line(d)
    if not prog:
        return e2e.report("")
    try:
        macro.play(macro.write_macro(d, "edit", editor_session(library)), 3)
        check(e2e.wait_until(lambda: os.path.exists(library), 40), "the library is saved: %s" % e2e.error_log(d))
        text = open(library, "rb").read().decode("ascii") if os.path.exists(library) else ""
        s = sections(text)
        check(s.get("<exe>") == ["hexnut01;exe"], "program: %r" % s.get("<exe>"))
        check(s.get("<units>") == ["0"], "a millimetre drawing gives units 0: %r" % s.get("<units>"))
        check(s.get("<draw>") == ["1;32;12", "1;30;6", "10;18;10;10", "15;1"],
              "the layout dialog's values: %r" % s.get("<draw>"))
        check(s.get("<select>") == ["Thread", "M10 M12"], "title and rows: %r" % s.get("<select>"))
        check(s.get("<name>") == ["Hex nut <>"], "name template: %r" % s.get("<name>"))
        check(s.get("<attrib>") == ["Material;steel", "Thread;<d>"], "attributes: %r" % s.get("<attrib>"))
        check(s.get("<var>") == ["F;d;Thread diameter", "C;m;Height", "A;s;m;Width across flats"],
              "variables: %r" % s.get("<var>"))
        check(s.get("<data>") == ["M10", "10", "8 9 <>", "16 17 <>", "", "M12", "12", "10 11 <>", "18 19 <>", ""],
              "rows: %r" % s.get("<data>"))
        check("not built" not in e2e.error_log(d), "nothing said it is not built: %s" % e2e.error_log(d))

        # The new library through the part command and the real hexnut01.
        records = ["CmdN;+;124", "File;+;" + win(library), panel(PART_ROWS, 0, "M10"), panel(PART_HEIGHTS, 1, "9"),
                   panel(PART_OK), macro.pt(*POINT), "RET;CoordP", "ESC;CoordP"]
        macro.play(macro.write_macro(d, "insert", records), 3)
        dxf = os.path.join(d, "placed.dxf")
        macro.play(macro.write_macro(d, "save", ["CmdN;+;118", "File;+;" + win(dxf)]), 1)
        e2e.wait_until(lambda: os.path.exists(dxf), 40)
        time.sleep(1.0)
        got = inserts(dxf) if os.path.exists(dxf) else None
        check(got is not None and len(got) == 1, "one nut in the drawing saved as DXF: %r %s" % (got, e2e.error_log(d)))
        if got:
            x, y, attribs = got[0]
            check((x, y) == POINT, "at the given point: %r" % ((x, y),))
            check(attribs.get("Material") == "steel" and attribs.get("Thread") == "10",
                  "the library's attributes: %r" % attribs)
        check(prog.poll() is None, "the program runs on")
    finally:
        e2e.stop(prog)
    return e2e.report("a part library made in the editor, saved, and one of its rows placed through hexnut01")


if __name__ == "__main__":
    sys.exit(main())
