#!/usr/bin/env python3
"""The stroke fonts of quorlin.exe end to end: a drawing with one text in
each of the eight fonts of the font list, opened with "open", shows eight
different pictures; the font chooser of the text settings ("textset") lists
the fonts, and a text written after choosing the fourth one is saved in it.
Screenshots are kept as quorlin_fonts_*.png.

    quorlin_fonts_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check
# Latin letters and three Cyrillic ones (the code-page codes 128 to 130),
# which only the Cyrillic font draws.
SAMPLE = "Quorlin Abg \x80\x81\x82"


def text_entity(font, x, y, height=12):
    """A text entity of the drawing files' text form: one line of SAMPLE."""
    n = len(SAMPLE) + 1
    return ["7 1 1 0 0 5 %d 9 0" % n, "3 1 %d %d -1" % (n, font), SAMPLE,
            "%g %g %g 0 0" % (x, y, height), "1 1.7 %g %g" % (x, y)]


def bands(empty, shot, box):
    """The groups of rows of the box in which shot differs from empty, each
    as the set of its changed pixels relative to the group's top left."""
    x0, y0, x1, y1 = box
    rows = [y for y in range(y0, y1) if any(empty.px(x, y) != shot.px(x, y) for x in range(x0, x1))]
    groups, current = [], []
    for y in rows:
        if current and y - current[-1] > 3:
            groups.append(current)
            current = []
        current.append(y)
    if current:
        groups.append(current)
    out = []
    for g in groups:
        pts = [(x, y) for y in range(g[0], g[-1] + 1) for x in range(x0, x1) if empty.px(x, y) != shot.px(x, y)]
        left = min(x for x, _ in pts)
        out.append(frozenset((x - left, y - g[0]) for x, y in pts))
    return out


def alike(a, b):
    """How much two pictures agree: their common pixels, one pixel of play
    allowed, over the pixels of the larger one."""
    near = {(x + dx, y + dy) for x, y in b for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    return sum(1 for p in a if p in near) / float(max(len(a), len(b)))


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("fonts", "NONAME") as run:
        if not run:
            return e2e.report("")
        ww, wh, wx, wy = run.geometry
        box = (wx + 20, wy + 60, wx + ww - 20, wy + wh - 120)
        empty = e2e.named_shot("quorlin_fonts", "empty")
        # The drawing as the program saves it, with the eight texts added
        # before its end line, so that it opens in the same view.
        e2e.saved_drawing(run, "empty.dwa")
        with open(os.path.join(run.dir, "empty.dwa"), "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        while lines and not lines[-1].strip():
            lines.pop()
        end = lines.pop()
        for k in range(8):
            lines += text_entity(k + 1, 40, 270 - 32 * k)
        with open(os.path.join(run.dir, "fonts.dwa"), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines + [end]).encode("latin-1"))
        e2e.open_drawing("fonts.dwa")
        shot = e2e.settled_shot(os.path.join(WORK, "quorlin_fonts_eight.png"), empty, box)
        pictures = bands(empty, shot, box)
        check(len(pictures) == 8, "eight texts are drawn: %d groups of rows" % len(pictures))
        for a in range(len(pictures)):
            for b in range(a + 1, len(pictures)):
                print("fonts %d and %d: %.3f alike" % (a + 1, b + 1, alike(pictures[a], pictures[b])))
                check(alike(pictures[a], pictures[b]) < 0.8, "fonts %d and %d draw different pictures: %.2f alike" %
                      (a + 1, b + 1, alike(pictures[a], pictures[b])))
        # The text settings: the font button's chooser, its fourth font
        # (duplex) by its digit, OK; then a text written in it.
        e2e.command("textset", wait=1.0)
        dialog = e2e.smallest_window("Quorlin")
        check(dialog is not None, "textset opens its dialog")
        if dialog is None:
            return e2e.report("")
        _, _, x, y = dialog
        e2e.click_at(x + 176, y + 324, wait=1.0)
        e2e.named_shot("quorlin_fonts", "chooser", park=False)
        e2e.type_text("4")
        time.sleep(0.5)
        e2e.click_at(x + 112, y + 371, wait=1.0)
        e2e.command("text")
        e2e.type_text("Duplex")
        e2e.keys("Return", "Return")
        time.sleep(0.5)
        e2e.click_at(wx + ww // 2, wy + wh // 2)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        saved = e2e.saved_drawing(run, "chosen.dwa")
        texts = [line for line in saved.get("entity", []) if line.startswith("entity 7 ")]
        fonts = [int(line.split("|")[1].split()[3]) for line in texts]
        check(len(fonts) == 9 and fonts.count(4) == 2,
              "the text written after choosing duplex is in font 4: fonts %r" % (fonts,))
    return e2e.report("all font checks passed")


if __name__ == "__main__":
    sys.exit(main())
