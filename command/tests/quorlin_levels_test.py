#!/usr/bin/env python3
"""A new level made in quorlin.exe as a user makes it on the test's own
display, kept by the drawing: "level", its New level button, the name
typed, the colour 4 and the line type 6 clicked in the level's dialog
(each one in the second row of its group), OK; the new level chosen from
the list becomes current and a line is drawn on it.  The drawing saved as
a binary and as a text drawing holds the level with that name, colour and
line type and the line on it in the level's colour and line type, the level
current (read back by the independent decoder of the drawing files); the
binary drawing opened in a fresh run still has the level current: a line
drawn then lies on it, in its colour and line type.  Back in the dialog
of the list's current colour, and in that of its current line type,
returns to the list and keeps the colour and the line type.
Screenshots of the level's dialog are kept.

    quorlin_levels_test.py
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# Screen points of the level list and of the new level's dialog, both placed
# at the main window's upper left corner.
NEW_LEVEL = (75, 308)
SECOND_ENTRY = (60, 113)
COLOUR_4 = (74, 203)
LINE_TYPE_6 = (205, 312)
OK = (238, 330)
# The list's current colour and line type buttons and Back; Back of the
# colour dialog and of the line type dialog.
CURRENT_COLOUR = (293, 308)
CURRENT_LINE_TYPE = (366, 308)
LIST_BACK = (190, 354)
COLOUR_BACK = (203, 548)
LINE_TYPE_BACK = (198, 456)


def saved(d, name):
    """The drawing saved as d/name by a played macro: {kind: [lines]}."""
    path = os.path.join(d, name)
    e2e.play(d, "save_%s.mcr" % name.replace(".", "_"), ["CmdN;+;118", "File;+;" + e2e.win_path(d, name)])
    check(e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30),
          "saveas writes %s: %s" % (name, e2e.error_log(d)))
    time.sleep(1.0)
    out = {}
    if os.path.exists(path):
        for line in dwg_decode.decode(path):
            out.setdefault(line.split()[0], []).append(line)
    return out


def kept(what, dump, on_walls=1):
    """The level "Walls" (number 1, colour 4, line type 6), current, and
    on_walls lines on it in those attributes, besides the first line on
    level 0."""
    levels = [line.split() for line in dump.get("level", [])]
    check(["level", "0", "1", "1", "0"] in levels and ["level", "Walls", "4", "6", "1"] in levels,
          "%s: the levels 0 and Walls (colour 4, line type 6): %r" % (what, levels))
    header = [int(v) for v in dump.get("header", ["header"])[0].split()[1:4]]
    check(header == [6, 1, 4], "%s: line type 6, level 1 and colour 4 are current: %r" % (what, header))
    lines = [line.split("|")[0].split()[1:5] for line in dump.get("entity", []) if line.startswith("entity 2 ")]
    check(lines == [["2", "1", "1", "0"]] + [["2", "4", "6", "1"]] * on_walls,
          "%s: the first line on level 0, the next ones in colour 4 and line type 6 on level 1: %r" % (what, lines))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("levels") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        e2e.first_line_view("levels")
        e2e.command("level", wait=1.5)
        e2e.click_at(*NEW_LEVEL, wait=1.0)
        e2e.type_text("Walls")
        time.sleep(0.3)
        e2e.click_at(*COLOUR_4, wait=0.5)
        e2e.click_at(*LINE_TYPE_6, wait=0.5)
        e2e.named_shot("levels", "dialog", park=False)
        e2e.click_at(*OK, wait=1.0)
        e2e.named_shot("levels", "list", park=False)
        e2e.click_at(*SECOND_ENTRY, wait=1.0)
        # Back in the current colour's dialog returns to the list and keeps
        # the colour; Back there closes the list.
        e2e.command("level", wait=1.5)
        for what, button, back in (("colour", CURRENT_COLOUR, COLOUR_BACK),
                                   ("line type", CURRENT_LINE_TYPE, LINE_TYPE_BACK)):
            e2e.click_at(*button, wait=0.5)
            check(e2e.wait_windows("Choose", 1), "the current %s's dialog opens: %r" % (what, e2e.window_titles()))
            time.sleep(0.5)
            e2e.named_shot("levels", "current_" + what.replace(" ", "_"), park=False)
            e2e.click_at(*back, wait=0.5)
            check(e2e.wait_windows("Choose", 0) and e2e.wait_windows("Levels", 1),
                  "Back in the %s dialog returns to the level list: %r" % (what, e2e.window_titles()))
            e2e.named_shot("levels", "list_after_" + what.replace(" ", "_"), park=False)
        e2e.click_at(*LIST_BACK, wait=0.5)
        check(e2e.wait_windows("Levels", 0), "Back closes the level list: %r" % e2e.window_titles())
        e2e.typed_line([(100, 200), (320, 200)])
        kept("the binary drawing", saved(d, "walls.dwb"))
        kept("the text drawing", saved(d, "walls.dwa"))
        e2e.ran_cleanly(run)
    with e2e.running("levels_reopened") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        shutil.copy(os.path.join(WORK, "levels", "walls.dwb"), d)
        e2e.play(d, "open.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(d, "walls.dwb")])
        check(e2e.wait_for(lambda: e2e.current_drawing("walls"), 30), "open shows walls.dwb: %r" % e2e.titles())
        time.sleep(1.0)
        e2e.typed_line([(100, 250), (320, 250)])
        kept("the binary drawing opened, a line drawn and saved again", saved(d, "again.dwb"), 2)
        e2e.ran_cleanly(run)
    return e2e.report("the new level is kept by the drawing")


if __name__ == "__main__":
    sys.exit(main())
