#!/usr/bin/env python3
"""The print preview of command 420 in quorlin.exe, reached from a macro as
a user answers the dialogs: the shipped HP-GL vector printer (an A4 page
across), 1:1, the preview, all pages.  The drawing opened at the start is a
500 x 200 mm rectangle and, across its middle, a red line of line type 4,
on a sheet a little larger: two pages across and two down.

The preview's picture is read off the screen: the frames of the four pages
in pen 13 (magenta), lines two pixels wide, three of them across and three
upwards; the red line in the dashes of the plotter's software line type (the
test's "dash.con": 12 mm dashes, 3 mm gaps on paper, 5/3 of that in the
preview, so one dash and gap every 25 mm of the drawing); the main
window's title as it was after Esc.  A shot of the preview is kept.

A second run has no "dash.con" at all (an installation without one): the
preview says so on the prompt line before its dialog shows, and a key goes
on to it, whose picture shows the page frames without asking anything more.

    print_preview_e2e_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import gen_pictures  # noqa: E402
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

DASH = "# line type 4 of the test\r\n4\r\n12;3\r\n"
SHEET_W = 500 + 2 * (500 * 0.06 + 0.5)   # the sheet of the picture's drawing: its saved view

PRNS = "\r\n".join(["# the printer of the test", "1;", "", "HP-GL vector printer", "1;hpgl.def;", "1; 0;", ""])


def panel(item, value=1, text=";"):
    return ["Panel;+;0;%d;%d;%s" % (item, value, text)]


def macro():
    m = ["Cmd;+;wprint2"]
    m += panel(1, 0, "HP-GL vector printer;") + panel(5)   # the printer, OK
    m += panel(3) + panel(13)                              # 1:1, preview
    m += panel(4) + panel(5)                               # all pages, preview
    return m


def write_drawing(path):
    """The rectangle in pen 1 and the line of line type 4 in pen 2 across it."""
    p = gen_pictures.Picture("pages", 0, 0, path)
    p.colour, p.line_type = 1, 1
    p.polyline([0.0, 0.0, 500.0, 0.0, 500.0, 200.0, 0.0, 200.0, 0.0, 0.0])
    p.colour, p.line_type = 2, 4
    p.polyline([0.0, 100.0, 500.0, 100.0])
    with open(path, "wb") as f:
        f.write(gen_pictures.dwb_bytes(p))


def magenta(p):
    return p[0] >= 240 and p[1] <= 40 and p[2] >= 240


def red(p):
    return p[0] >= 200 and p[1] <= 40 and p[2] <= 40


def runs(flags):
    """(start, length) of every run of true values."""
    out, start = [], None
    for i, f in enumerate(flags + [False]):
        if f and start is None:
            start = i
        elif not f and start is not None:
            out.append((start, i - start))
            start = None
    return out


def main_title():
    """The main window's title (a star follows the name of a modified drawing)."""
    found = [t for t in e2e.window_titles() if t.startswith("Quorlin") and "pages" in t]
    return found[0] if found else None


def preview_box():
    """(width, height, x, y) of the preview dialog once it is up."""
    return e2e.waited(lambda: e2e.window_box(e2e.message(2886)), 60)


def read_picture(shot, box):
    """The page frames and the dashes inside the dialog's box."""
    w, h, x0, y0 = box
    rows = range(y0, y0 + h)
    cols = range(x0, x0 + w)
    # The rows and columns most magenta pixels lie on: the frames' sides.
    row_count = [sum(magenta(shot.px(x, y)) for x in cols) for y in rows]
    col_count = [sum(magenta(shot.px(x, y)) for y in rows) for x in cols]
    across = runs([c > h // 8 for c in col_count])   # vertical sides, by column
    upward = runs([c > w // 8 for c in row_count])   # horizontal sides, by row
    return across, upward


def image_without_dash(image, where):
    """An installation at where that is image without its "lib/cfg/dash.con"
    (links to everything else)."""
    kept_apart = ("lib", os.path.join("lib", "cfg"), os.path.join("lib", "cfg", "dash.con"))
    for sub in ("", "lib", os.path.join("lib", "cfg")):
        os.makedirs(os.path.join(where, sub), exist_ok=True)
        for name in os.listdir(os.path.join(image, sub)):
            path = os.path.join(sub, name)
            if path not in kept_apart and not os.path.lexists(os.path.join(where, path)):
                os.symlink(os.path.join(image, path), os.path.join(where, path))
    return where


def frames_shown(name, box):
    across, upward = read_picture(e2e.Shot(os.path.join(WORK, name)), box)
    return len(across) == 3 and len(upward) == 3, (across, upward)


def without_dash_file():
    e2e.register_install(image_without_dash(e2e.IMAGE, os.path.join(WORK, "image_without_dash")))
    d = e2e.fresh(WORK, "print_preview_nodash")
    write_drawing(os.path.join(d, "pages.dwb"))
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "prns.def"), "wb") as f:
        f.write(PRNS.encode("ascii"))
    with e2e.running("print_preview_nodash", "pages", args=(e2e.win_path(d, "pages.dwb"),), escape=False,
                     prepared=True) as run:
        if not run:
            return
        e2e.opened_at_start(os.path.join(WORK, "print_preview_nodash_start.png"))
        e2e.play(d, "preview.mcr", macro())
        # The message waits on the prompt line, its cursor after it.
        told = [e2e.message(4886) + "_"]
        shot = e2e.shot_until(os.path.join(WORK, "print_preview_nodash_told.png"),
                              lambda shot: e2e.prompt_reads(shot, told))
        check(e2e.prompt_reads(shot, told), "without dash.con the preview says so: %s" % e2e.error_log(d))
        check(e2e.window_box(e2e.message(2886)) is None, "the preview's dialog waits for the key")
        e2e.keys("Return")
        box = preview_box()
        check(box is not None, "a key after the message goes on to the preview")
        if not box:
            return
        e2e.park_pointer()
        time.sleep(1.5)
        shown, sides = frames_shown("print_preview_nodash_pages.png", box)
        check(shown, "without dash.con the picture shows the pages: %r" % (sides,))
        e2e.keys("Escape")
        check(e2e.gone(e2e.message(2886)), "Esc leaves the preview")
        for _ in range(4):
            e2e.keys("Escape")
            time.sleep(0.4)
        e2e.ran_cleanly(run)


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "print_preview")
    write_drawing(os.path.join(d, "pages.dwb"))
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "prns.def"), "wb") as f:
        f.write(PRNS.encode("ascii"))
    with open(os.path.join(d, "cfg", "dash.con"), "wb") as f:
        f.write(DASH.encode("ascii"))
    with e2e.running("print_preview", "pages", args=(e2e.win_path(d, "pages.dwb"),), escape=False,
                     prepared=True) as run:
        if not run:
            return e2e.report("")
        e2e.opened_at_start(os.path.join(WORK, "print_preview_start.png"))
        title = main_title()
        e2e.play(d, "preview.mcr", macro())
        box = preview_box()
        check(box is not None, "the preview dialog is up: %s" % e2e.error_log(d))
        if not box:
            return e2e.report("")
        e2e.park_pointer()
        time.sleep(1.5)
        shot = e2e.Shot(os.path.join(WORK, "print_preview_pages.png"))
        across, upward = read_picture(shot, box)
        check(len(across) == 3 and len(upward) == 3,
              "the frames of 2 x 2 pages: sides at columns %r and rows %r" % (across, upward))
        outer = [across[0], across[-1], upward[0], upward[-1]] if across and upward else []
        check(outer and all(n == 2 for _, n in outer), "the outer sides are two pixels wide: %r %r" % (across, upward))
        if len(across) == 3 and len(upward) == 3:
            # The line across the middle of the rectangle, between the two
            # rows of pages' frames: the row with the most red runs.
            x_left, x_right = across[0][0] + box[2], across[-1][0] + box[2]
            best = None
            for y in range(upward[0][0] + box[3] + 3, upward[-1][0] + box[3] - 2):
                reds = [red(shot.px(x, y)) for x in range(x_left, x_right)]
                found = runs(reds)
                if best is None or len(found) > len(best):
                    best = found
            dashes = [r for r in (best or []) if r[1] >= 3]
            per_mm = (across[-1][0] - across[0][0]) / SHEET_W
            starts = [a for a, _ in dashes]
            steps = sorted(b - a for a, b in zip(starts, starts[1:]))
            step = steps[len(steps) // 2] if steps else 0
            check(18 <= len(dashes) <= 22 and abs(step - 25 * per_mm) <= 0.1 * 25 * per_mm + 1,
                  "the line in the plotter's dashes, one every %.1f pixels: %d dashes %r"
                  % (25 * per_mm, len(dashes), best))
        e2e.keys("Escape")
        check(e2e.gone(e2e.message(2886)), "Esc leaves the preview")
        for _ in range(4):
            e2e.keys("Escape")
            time.sleep(0.4)
        check(title and main_title() == title, "the drawing is as it was: %r, %r" % (title, main_title()))
        e2e.ran_cleanly(run)
    without_dash_file()
    return e2e.report("the print preview shows the pages and the plotter's dashes, and says before its"
                      " dialog that dash.con is missing")


if __name__ == "__main__":
    sys.exit(main())
