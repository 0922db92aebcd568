#!/usr/bin/env python3
"""The drawing description commands of quorlin.exe end to end, typed as a
user types them: "catinf1" names the new drawing, takes the shipped title
block, places three values clicked into by typed points (a text, a real
and a drawing number)
and saves the description when asked; the ".inf" beside the drawing is then
read here, independently of the program, record by record.  "catinffile"
lists it, and "attrdefs" opens the attribute definitions, which the program
has copied unchanged from the installation into the user's configuration
directory.  Pictures of the steps are kept in the test's directory.

    catalog_commands_test.py
"""
import os
import re
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
MAIN_TITLE = "Quorlin 6.2-0.3 NONAME"
MAGIC = 100146

check = e2e.check


def dialogs():
    """The number of dialog windows (all titled by the program's name)."""
    return sum(1 for t in e2e.window_titles() if t in ("Quorlin", "Question", "List"))


def focus_dialog():
    """The keyboard to the newest dialog (the first window of the tree with a
    dialog's title)."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=e2e.x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    ids = re.findall(r'^\s*(0x[0-9a-f]+) "(?:Quorlin|Question|List|Files)"', out, re.M)
    if ids:
        e2e.xdotool("windowfocus", ids[0])
        time.sleep(0.3)


def shot(name):
    e2e.root_shot(os.path.join(WORK, name + ".png"))


def point(x, y, first=False):
    """A point typed as absolute coordinates ("k" the first time: the point
    input stays in that mode)."""
    if first:
        e2e.type_text("k")
        time.sleep(0.3)
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")
    time.sleep(0.5)


def records(data):
    """The records of a description file: (kind, number, real, name, text)."""
    magic, = struct.unpack_from("<i", data, 0)
    if magic != MAGIC:
        return None
    out, at = [], 4
    while at + 28 <= len(data):
        kind, length, _, name_len, number = struct.unpack_from("<5i", data, at)
        real, = struct.unpack_from("<d", data, at + 20)
        strings = data[at + 28:at + length]
        name = strings[:name_len - 1].decode("latin-1")
        text = strings[name_len:].split(b"\0")[0].decode("latin-1")
        out.append((kind, number, real, name, text))
        at += length
    return out if at == len(data) else None


def main():
    e2e.register_install(IMAGE)
    with e2e.running("catalog", MAIN_TITLE) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        base = dialogs()

        # catinf1 on the unnamed drawing: first its name.
        e2e.type_text("catinf1")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: dialogs() > base, 10), "catinf1 asks for the drawing's name")
        time.sleep(1.5)
        focus_dialog()
        e2e.type_text("part1")  # into the name field, which holds the focus
        e2e.keys("Return")
        time.sleep(1.0)
        # The template: the shipped title block, by its name alone.
        shot("catalog_template_dialog")
        e2e.type_text("titleblk")
        e2e.keys("Return")
        time.sleep(1.0)
        point(0, 0, True)     # the origin
        point(10, 30)         # into the box of Name
        e2e.type_text("Shaft")
        e2e.keys("Return")
        time.sleep(0.5)
        point(110, 15)        # into the box of Mass
        e2e.type_text("2.5")
        e2e.keys("Return")
        time.sleep(0.5)
        point(120, 30)        # into the box of Drawing: a drawing number
        e2e.type_text("SH-0040")
        e2e.keys("Return")
        time.sleep(0.5)
        shot("catalog_values_placed")
        e2e.keys("Escape")    # ends the series and the command: save it?
        time.sleep(1.0)
        shot("catalog_save_question")
        e2e.keys("shift+Tab", "Return")   # from No (the default) to Yes
        time.sleep(1.0)

        inf = os.path.join(d, "part1.inf")
        check(os.path.exists(inf), "the description part1.inf is written: %s" % os.listdir(d))
        if os.path.exists(inf):
            with open(inf, "rb") as f:
                recs = records(f.read())
            check(recs is not None, "part1.inf reads as whole records")
            if recs:
                check(recs[0][0] == 0 and recs[0][3] == "titleblk" and recs[0][4] == "Title block"
                      and recs[0][1] == 3, "the title block's section heads the file: %r" % (recs[0],))
                values = {r[3]: r for r in recs[1:]}
                check("Name" in values and values["Name"][4].strip() == "Shaft",
                      "the name's value is Shaft: %r" % (values.get("Name"),))
                check("Mass" in values and values["Mass"][2] == 2.5 and values["Mass"][4] == "2.5",
                      "the mass holds 2.5 as a number and as text: %r" % (values.get("Mass"),))
                check("Drawing" in values and values["Drawing"][4].strip() == "SH-0040",
                      "the title block's Drawing takes a drawing number: %r" % (values.get("Drawing"),))

        # catinffile lists it (the current drawing's name is proposed).
        before = dialogs()
        e2e.type_text("catinffile")
        e2e.keys("Return")
        time.sleep(1.5)
        focus_dialog()
        e2e.type_text("part1.dwb")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: "List" in e2e.window_titles(), 10), "catinffile lists the description")
        time.sleep(0.5)
        shot("catalog_listing")
        for _ in range(3):
            e2e.keys("Escape")
            time.sleep(0.4)

        # attrdefs: the shipped definitions, copied to the user's folder.
        e2e.type_text("attrdefs")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: dialogs() > base, 10), "attrdefs opens its dialog")
        time.sleep(0.5)
        shot("catalog_attrdefs")
        e2e.keys("Escape")
        time.sleep(0.5)
        user = os.path.join(d, "cfg", "stand.ams")
        shipped = os.path.join(IMAGE, "lib", "cfg", "stand.ams")
        check(os.path.exists(user), "stand.ams is in the user's configuration directory")
        if os.path.exists(user) and os.path.exists(shipped):
            with open(user, "rb") as a, open(shipped, "rb") as b:
                check(a.read() == b.read(), "stand.ams is the shipped file unchanged")

        text = e2e.error_log(d)
        for name in ("cat_inf_edit_cmd", "cat_inf_edit_file", "attr_defs_edit_cmd"):
            check("%s: not built yet" % name not in text, "%s runs its own function: %r" % (name, text))
        check(prog.poll() is None, "the program runs on")
        # The drawing holds the placed values: quit asks to save it (no), then
        # whether to quit (yes).
        e2e.type_text("quit")
        e2e.keys("Return")
        time.sleep(1.5)
        focus_dialog()
        e2e.keys("Tab", "Return")
        time.sleep(1.5)
        focus_dialog()
        e2e.keys("Return")
        e2e.wait_for(lambda: prog.poll() is not None, 20)
        rc = prog.poll()
        if rc is None:
            rc = e2e.quit_by_typing(prog)
        check(rc == 0, "exit code %r after quit" % rc)
    return e2e.report("all catalogue command checks passed")


if __name__ == "__main__":
    sys.exit(main())
