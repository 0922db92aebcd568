#!/usr/bin/env python3
"""Command 444 in quorlin.exe under Wine, played from a macro file as a user
would answer its dialogs: every group of settings is edited (Start text,
Global parameters with one refused entry, colours, line fonts, widths,
entity kinds and IGES types, the report switch), the settings are saved to a
named copy, loaded from it, and saved and closed into it.  The copy is read
back here by position; the user's "igesout.con", copied from the
installation when missing, stays as shipped.

    iges_444_e2e_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
TITLE = "Quorlin 6.2-0.3 NONAME"
check = e2e.check


def win(path):
    return "Z:" + path.replace("/", "\\")


def values(path):
    """The values of a settings file in their order (comments and blank
    lines dropped)."""
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    return [line for line in text.split("\r\n") if line.strip() and not line.startswith("#")]


def panel(item, value=1, text=";", fields=()):
    lines = ["Panel;+;%d;%d;%d;%s" % (len(fields), item, value, text)]
    lines += [">Text;%d;%s" % f for f in fields]
    return lines


def macro(copy):
    m = ["Cmd;+;igesset"]
    m += panel(1) + panel(2, fields=[(1, "E2E START")])                       # Start text
    m += panel(2) + panel(24, fields=[(19, "--")])                             # Global: refused,
    m += ["Panel;+;0;1;1;;"]                                                   # its message box,
    m += panel(24, fields=[(3, "6HSENDER"), (19, "5HALICE")])                  # then stored
    m += panel(3) + panel(1) + panel(1) + panel(10)                            # colour 1 -> IGES 0
    m += panel(4) + panel(2) + panel(6) + panel(8)                             # line type 2 -> 5
    m += panel(5) + panel(9) + panel(2, fields=[(1, "0.75*2")]) + panel(10)    # width of colour 9
    m += panel(6) + panel(6) + panel(3) + panel(4) + panel(10)                 # hatches: subfigure
    m += panel(7) + panel(1, 0, "100. Circular Arc") + panel(1) + panel(2) + panel(2)
    m += panel(8)                                                              # report on
    m += panel(10) + ["File;+;" + copy]                                        # save a copy
    m += panel(9) + ["File;+;" + copy]                                         # load it
    m += panel(11)                                                             # save and close
    return "\r\n".join(m) + "\r\n\r\n"


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "igesset")
    copy = os.path.join(d, "copy.con")
    with open(os.path.join(d, "m444.mcr"), "wb") as f:
        f.write(macro(win(copy)).encode("ascii"))
    with e2e.running("igesset", TITLE, prepared=True) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        e2e.type_text("!" + e2e.typed_path(os.path.join(d, "m444.mcr")))
        e2e.keys("Return")
        deadline = time.time() + 60
        while time.time() < deadline and not os.path.exists(copy):
            time.sleep(0.5)
        time.sleep(2)
        check(os.path.exists(copy), "the copy was saved: %s" % e2e.error_log(d))
        user = os.path.join(d, "cfg", "igesout.con")
        shipped = os.path.join(IMAGE, "lib", "cfg", "igesout.con")
        check(os.path.exists(user) and open(user, "rb").read() == open(shipped, "rb").read(),
              "the user's igesout.con was copied from the installation and left as it was")
        if os.path.exists(copy):
            v = values(copy)
            check(len(v) == 3 + 25 + 18 + 9 + 7 + 9 + 4 * 500, "copy: %d values" % len(v))
            check(v[1] == "1", "copy: report on (%s)" % v[1])
            check(v[2] == "E2E START", "copy: Start text %r" % v[2])
            g = v[3:28]
            check(g[0] == "1H," and g[2] == "6HSENDER" and g[20] == "5HALICE", "copy: Global %r" % g)
            kinds = v[28:46]
            check(kinds[10:12] == ["1", "2"], "copy: hatches as a subfigure %r" % kinds[10:12])
            colours, fonts, widths = v[46:55], v[55:62], v[62:71]
            check(colours[0] == "1;0", "copy: colour 1 -> IGES 0 (%s)" % colours[0])
            check(fonts[1] == "2;5", "copy: line type 2 -> pattern 5 (%s)" % fonts[1])
            check(widths[8] == "9;1.50", "copy: width of colour 9 (%s)" % widths[8])
            types = v[71:]
            check(types[0:4] == ["1", "Circular Arc", "1", "0"], "copy: type 100 %r" % types[0:4])
            check(types[40:44] == ["1", "Line", "1", "1"], "copy: type 110 %r" % types[40:44])
        rc = e2e.quit_by_typing(prog)
        check(rc == 0, "quit: exit code %r" % rc)
    return e2e.report("command 444 edited, saved, loaded and saved the settings")


if __name__ == "__main__":
    sys.exit(main())
