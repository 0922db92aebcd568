#!/usr/bin/env python3
"""Names and texts edited through the names file in quorlin.exe end to
end: a drawing of a line and the text "Plate" opened from the command line,
command 156 writes the names file.  A names file of the levels alone, the
level renamed, read back by command 157: the drawing is marked modified
(the title's star), so that the new name is not lost without a question,
and the status panel shows the new name.  Then the text is made longer in
the names file and 157 reads it back: the drawing area shows the new text
at once and after the "redraw" command, reaching beyond where the old one
ended, and the old text is gone: the picture of the text differs from the
one before.  The drawing saved afterwards holds the new level name and the
new text (read back by the independent decoder of the drawing files).
Screenshots are kept.

    quorlin_names_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402
from drawing_files import drawing  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
check = e2e.check

OLD, NEW = "Plate", "Cover plate of the pump"
LEVEL = "walls"


def text_chunk(text, x, y, height):
    """A text entity of pen 6 on level 0, one line, as the text commands
    store it."""
    body = text.encode() + b"\0"
    ints = [3, 1, len(body), 1, -1]
    reals = [x, y, height, 0, 0, 1, 1.5, x, y]
    return (struct.pack("<9h", 7, 6, 1, 0, 0, len(ints), len(body), len(reals), 0)
            + struct.pack("<%dh" % len(ints), *ints) + body + struct.pack("<%df" % len(reals), *reals))


def source_drawing(path):
    """The default drawing's settings, a line (0, 0)-(200, 0) and the text
    OLD at (20, 30), 10 high."""
    drawing(path, [(0, 0, 200, 0)])
    with open(path, "rb") as f:
        data = f.read()
    end = struct.pack("<9h", 0, 0, 0, 0, 0, 0, 0, 0, 0)
    at = data.rfind(end)
    with open(path, "wb") as f:
        f.write(data[:at] + text_chunk(OLD, 20, 30, 10) + data[at:])


def text_pixels(shot, area):
    """The pixels (x, y) of the drawing area in the text's pen (magenta):
    the background, the line and the crosshair are shades of grey."""
    w, h, x0, y0 = area
    out = []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            r, g, b = shot.px(x, y)[:3]
            if r != g or g != b:
                out.append((x, y))
    return out


def shot(name):
    e2e.park_pointer()
    time.sleep(0.5)
    return e2e.Shot(os.path.join(WORK, "names_%s.png" % name))


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "names")
    source_drawing(os.path.join(d, "plate.dwb"))
    with e2e.running("names", prepared=True, args=("plate.dwb",), escape=False) as run:
        if not run:
            return e2e.report("")
        e2e.opened_at_start(os.path.join(WORK, "names_opened.png"))
        w, h, x, y = run.geometry
        area = (int(w * 0.8), int(h * 0.8), x + 10, y + 60)
        before_shot = shot("before")
        before = text_pixels(before_shot, area)
        check(before, "the text %r shows" % OLD)

        names = os.path.join(d, "names.txt")
        e2e.play(d, "out.mcr", ["CmdN;+;156", "File;+;" + e2e.win_path(d, "names.txt")])
        check(e2e.wait_for(lambda: os.path.exists(names), 30), "156 writes names.txt: %s" % e2e.error_log(d))
        if not os.path.exists(names):
            return e2e.report("")
        time.sleep(0.5)
        with open(names, "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        check(lines[:2] == ["# 2D layers", "0"] and OLD in lines, "names.txt holds the level and the text: %r" % lines)

        # The level alone renamed.
        check(not any("plate*" in t for t in e2e.titles()), "the drawing opens unmodified: %r" % e2e.titles())
        levels = os.path.join(d, "levels.txt")
        with open(levels, "wb") as f:
            f.write(b"# 2D layers\r\n" + LEVEL.encode() + b"\r\n")
        e2e.play(d, "levels.mcr", ["CmdN;+;157", "File;+;" + e2e.win_path(d, "levels.txt")])
        check(e2e.wait_for(lambda: any("plate*" in t for t in e2e.titles()), 10),
              "the renamed level marks the drawing modified: %r" % e2e.titles())
        renamed = shot("renamed")
        panel = (x + w - 150, y + 55, x + w - 10, y + 90)
        check(e2e.differs(before_shot, renamed, panel, step=1) > 0, "the status panel shows the level's new name")

        # The text made longer, the level's new name kept.
        lines[1] = LEVEL
        with open(names, "wb") as f:
            f.write("\r\n".join(NEW if line == OLD else line for line in lines).encode("latin-1"))
        e2e.play(d, "in.mcr", ["CmdN;+;157", "File;+;" + e2e.win_path(d, "names.txt")])
        time.sleep(2.0)

        for when in ("read", "redrawn"):
            if when == "redrawn":
                e2e.command("redraw", wait=2.0)
            now = text_pixels(shot(when), area)
            check(now and before and max(p[0] for p in now) > max(p[0] for p in before) + 50,
                  "%s: the longer text reaches beyond the old one: %s .. %s"
                  % (when, max(p[0] for p in before) if before else None, max(p[0] for p in now) if now else None))
            check(set(now) != set(before), "%s: the picture of the text changed" % when)

        saved = os.path.join(d, "saved.dwb")
        e2e.play(d, "save.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(d, "saved.dwb")])
        check(e2e.wait_for(lambda: os.path.exists(saved), 30), "the drawing is saved: %s" % e2e.error_log(d))
        if os.path.exists(saved):
            time.sleep(1.0)
            decoded = dwg_decode.decode(saved)
            texts = [line for line in decoded if line.startswith("entity 7 ")]
            check(len(texts) == 1 and (NEW.encode() + b"\0").hex() in texts[0], "saved.dwb holds %r: %r" % (NEW, texts))
            level_lines = [line for line in decoded if line.startswith("level ")]
            check(len(level_lines) == 1 and LEVEL in level_lines[0], "saved.dwb names its level %r: %r" % (LEVEL, level_lines))
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)
    return e2e.report("a text changed through the names file is drawn anew and saved")


if __name__ == "__main__":
    sys.exit(main())
