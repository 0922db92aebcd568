#!/usr/bin/env python3
"""What the catalogue manager of quorlin.exe writes, end to end, from a
catalogue as the parts-list export of a 3D model leaves it (items named by
their drawing numbers D-100 and D-101, a heading, a part without a drawing,
written here from the file layout).  Played macro files open it with the
"Catalogue file" dialog, export it as text, print the list and save it
under another name: the saved catalogue keeps the names as they were
written; the export has a header, the fields in the order of the attribute
definitions and the drawing numbers in the Drawing column (python's csv
module reads it); every printed row has every column.  The manual says that
the next "catalogue" opens the last catalogue without asking.

    catalog_output_test.py
"""
import csv
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
MAGIC = 100146
check = e2e.check

# The manager's active items: the list, then its buttons in form order.
SERVICES, SAVE, CLOSE = 15, 16, 18
# The print dialog: its name field, then OK.
PRINT_FIELD, PRINT_OK = 1, 2

# The shipped attribute definitions: flags, list width, outputs, text
# width, left, separator.
DEFS = {"Name": (0x101, 20, 3, 40, 1, 124), "Quantity": (0x202, 8, 3, 8, 0, 124),
        "Drawing": (0x401, 20, 3, 20, 1, 124), "Material": (1, 15, 3, 15, 1, 124),
        "Standard": (1, 15, 3, 15, 1, 124), "Mass": (0x1003, 8, 3, 10, 0, 124)}


def value(name, v):
    flags, lw, show, tw, left, sep = DEFS[name]
    kind = flags & 0xFF
    body = v.encode("latin-1") + b"\0" if kind == 1 else struct.pack("<i", v) if kind == 2 else struct.pack("<d", v)
    head = name.encode("latin-1") + b"\0"
    return struct.pack("<7i", 28 + len(head) + len(body), flags, lw, show, tw, left, sep) + head + body


def item(level, name, values):
    body = name.encode("latin-1") + b"\0" + b"".join(value(n, v) for n, v in values) + struct.pack("<i", 0)
    return struct.pack("<3i", 12 + len(body), level, 0) + body


def button(n):
    return "Panel;+;0;%d;0;" % n


def main():
    e2e.register_install(IMAGE)
    with e2e.running("catalogue_output") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        w = lambda name: e2e.win_path(d, name)  # noqa: E731
        items = [item(0, "*Pump", []),
                 item(1, "D-100", [("Name", "Shaft"), ("Quantity", 2), ("Material", "C45"), ("Mass", 1.5)]),
                 item(1, "D-101", [("Name", "Cover"), ("Quantity", 1), ("Standard", "DIN 1"), ("Mass", 0.25)]),
                 item(1, "_Bolt", [("Name", "Bolt"), ("Quantity", 4), ("Material", "")])]
        with open(os.path.join(d, "parts.arc"), "wb") as f:
            f.write(struct.pack("<ii", MAGIC, len(items)) + b"".join(items))
        exported, printed, saved = (os.path.join(d, n) for n in ("parts.csv", "list.txt", "saved.arc"))
        e2e.play(d, "output.mcr", [
            "CmdN;+;150", "File;+;" + w("parts.arc"),
            # Export as text; its list of missing values answered.
            button(SERVICES), "Menu;+;7", "File;+;" + w("parts.csv"), "Wt;+",
            # Print the list.
            button(SERVICES), "Menu;+;9", "Panel;+;1;%d;0;" % PRINT_OK, ">Text;%d;%s" % (PRINT_FIELD, w("list.txt")),
            # Saved under another name.
            button(SAVE), "File;+;" + w("saved.arc"),
            button(CLOSE)])
        check(e2e.wait_for(lambda: all(os.path.exists(p) for p in (exported, printed, saved)), 60),
              "the export, the list and the saved catalogue are written: %s" % e2e.error_log(d))

        if os.path.exists(saved):
            got = e2e.catalogue_names(saved)
            check(got == ["*Pump", "D-100", "D-101", "_Bolt"], "the saved names keep their case: %r" % got)

        if os.path.exists(exported):
            with open(exported, newline="", encoding="latin-1") as f:
                rows = list(csv.reader(f, delimiter=";"))
            header = ["#<i>", "Name", "Quantity", "Drawing", "Material", "Standard", "Mass", "Area", "<o>", ""]
            want = [header,
                    ["0", "", "", "", "", "", "", "", "0", ""],
                    ["1", "Shaft", "2", "D-100", "C45", "", "1.5", "", "1", ""],
                    ["1", "Cover", "1", "D-101", "", "DIN 1", "0.25", "", "1", ""],
                    ["1", "Bolt", "4", "", "", "", "", "", "1", ""], [], []]
            check(rows == want, "the export: a header, the fields in the definitions' order: %r" % rows)

        if os.path.exists(printed):
            with open(printed, encoding="latin-1") as f:
                lines = [line.rstrip("\r\n") for line in f if line.strip()]
            # The name column is 26 characters wide; then the six listed
            # attributes, each followed by "; ".
            fields = [line[26:].split("; ") for line in lines]
            check(len(lines) == 4 and all(len(f) == 7 for f in fields),
                  "every printed row has every column: %r" % lines)
            if len(fields) == 4:
                check(fields[1][:6] == ["Shaft", "2", "", "C45", "", "1.5"]
                      and fields[2][:6] == ["Cover", "1", "", "", "DIN 1", "0.25"],
                      "the printed columns stand in place: %r" % fields)

        with open(os.path.join(IMAGE, "lib", "help", "man.en"), encoding="latin-1") as f:
            manual = f.read()
        for n in (150, 255):
            section = " ".join(manual.split("##O %d\n" % n, 1)[-1].split("##O", 1)[0].split())
            check("the catalogue opened last" in section and "without asking" in section,
                  "the manual of command %d says the last catalogue opens again: %r" % (n, section[:300]))
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("catalogue output: names, text export, printed list and the manual passed")


if __name__ == "__main__":
    sys.exit(main())
