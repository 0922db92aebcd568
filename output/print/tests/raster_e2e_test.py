#!/usr/bin/env python3
"""Raster printing in quorlin.exe under Wine, played from a macro file as a
user answers the dialogs, on a typed rectangle of 100 x 50 mm:

 - 153 picks the 24-pin model, sets pen 1 to 2 strokes of 0.3 mm
   ("lwprn.con") and endless paper, keeping the spool command of "print.con";
 - 166 prints the sheet in strips into a named file, and again through
   "print.con" after the laser print chose the view (the options of the two
   commands are their own);
 - 177 picks the A4 laser at 300 dots an inch, sets 200 in its settings and
   a new spool command ("lprn.con");
 - 179 prints the view, two copies, into a named file, and again through
   "lprn.con";
 - 177 then picks the HP-GL/2 laser with the command field cleared (the
   command file stays), and 179 prints into a file: HP-GL/2
   inside PCL, read back by hp2xx;
 - 420 prints at 1:1 on the shipped PCL raster printer and the shipped
   24-pin ESC/P printer into files.

Every stream is decoded here (PCL raster rows and ESC/P bit images, from
the published commands) and the rectangle is looked for where it must be.

    raster_e2e_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "output", "plot", "tests"))
import quorlin_e2e as e2e  # noqa: E402
from plot_e2e_test import hp2xx_size, panel, type_lines, win  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def pcl_dots(data):
    """(copies, dpi, rows, dots) of a PCL stream; dots as (x, y) pairs."""
    i, n, row, copies, dpi, dots, rows = 0, len(data), 0, 0, 0, set(), 0
    raster = False
    while i < n:
        if data[i] != 0x1B:
            raise ValueError("byte outside a command at %d" % i)
        if data[i + 1:i + 2] == b"E":
            i += 2
            continue
        family, group = chr(data[i + 1]), chr(data[i + 2])
        i += 3
        while True:
            j = i
            while chr(data[j]) in "0123456789+-.":
                j += 1
            value = int(data[i:j] or b"0")
            letter = chr(data[j])
            i = j + 1
            cmd = family + group + letter.upper()
            if cmd == "&lX":
                copies = value
            elif cmd == "*tR":
                dpi = value
            elif cmd == "*rA":
                raster = True
            elif cmd == "*rB":
                raster = False
            elif cmd == "*bW":
                if not raster:
                    raise ValueError("row outside raster graphics")
                for k in range(value):
                    b = data[i + k]
                    for bit in range(8):
                        if b & (0x80 >> bit):
                            dots.add((k * 8 + bit, row))
                i += value
                row += 1
                rows += 1
            if letter.isupper():
                break
    return copies, dpi, rows, dots


def escp_pages(data):
    """The pages of an ESC/P stream: lists of (column, dot row) and the print
    lines as (mode, columns, bytes)."""
    pages, lines = [set()], []
    i, n, y, spacing = 0, len(data), 0, 360   # y and spacing in 1/2160 inch
    while i < n:
        c = data[i]
        i += 1
        if c == 0x0D:
            continue
        if c == 0x0A:
            y += spacing
            continue
        if c == 0x0C:
            pages.append(set())
            y = 0
            continue
        if c != 0x1B:
            raise ValueError("byte outside a command at %d" % (i - 1))
        cmd = chr(data[i])
        i += 1
        if cmd == "@":
            spacing = 360
        elif cmd == "0":
            spacing = 270
        elif cmd == "3":
            spacing, i = data[i] * 10, i + 1
        elif cmd == "A":
            spacing, i = data[i] * 30, i + 1
        elif cmd == "+":
            spacing, i = data[i] * 6, i + 1
        elif cmd == "C":
            i += 2 if data[i] == 0 else 1
        elif cmd == "*":
            mode, cols = data[i], data[i + 1] | data[i + 2] << 8
            i += 3
            per = 1 if mode in (0, 1, 2, 3, 4, 6) else 3
            pitch = 30 if per == 1 else 12
            for x in range(cols):
                for b in range(per):
                    v = data[i + x * per + b]
                    for bit in range(8):
                        if v & (0x80 >> bit):
                            pages[-1].add((x, y // pitch + b * 8 + bit))
            i += cols * per
            lines.append((mode, cols, cols * per))
        else:
            raise ValueError("unknown command ESC %r" % cmd)
    return pages, lines


def outline_only(dots):
    """Every dot lies on one of the two outermost rows or columns."""
    if not dots:
        return False
    xs = [d[0] for d in dots]
    ys = [d[1] for d in dots]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    return all(x in (x0, x1) or y in (y0, y1) for x, y in dots)


def box(dots):
    xs = [d[0] for d in dots]
    ys = [d[1] for d in dots]
    return (max(xs) - min(xs), max(ys) - min(ys)) if dots else (0, 0)


def macro(matrix_file, laser_file, hpgl_file):
    """The prints into files, then one through "print.con" (a spooled print
    ends its command as Back does, and with it the macro)."""
    m = ["Cmd;+;prnset"]
    m += panel(1, 2, "24-pin printer, 8 in, 180 dots an inch;")            # the model
    m += panel(4) + panel(1) + panel(3, fields=[(1, "2"), (2, "0.3")])      # pens: pen 1 at 2 x 0.3 mm
    m += panel(10) + panel(3) + panel(8) + panel(9)                         # pens OK; settings: endless paper
    m += panel(5)                                                           # setup OK
    m += ["Cmd;+;print2"] + panel(2, 1) + panel(8, fields=[(1, matrix_file)])   # into the file
    m += ["Cmd;+;laserset"]
    m += panel(1, 0, "Laser printer A4, 300 dots an inch;")
    m += panel(3) + panel(6, fields=[(1, "200")])                           # settings: 200 dots an inch
    m += panel(5, fields=[(2, "copy /b * spooled.las")])                   # new command, OK
    m += ["Cmd;+;lprint2"] + panel(3, 1) + panel(6)                         # the view, into the file
    m += panel(8, fields=[(1, laser_file), (2, "2")])
    m += ["Cmd;+;wprint2"] + panel(1, 2, "PCL raster printer;")
    m += panel(5, fields=[(4, "pclrast.prn")]) + panel(3) + panel(15)       # OK, 1:1, print
    m += panel(3) + panel(5)                                                # the lower-left page
    m += ["Cmd;+;wprint2"] + panel(1, 4, "ESC/P 24-pin printer;")
    m += panel(5, fields=[(4, "escp24.prn")]) + panel(3) + panel(15) + panel(3) + panel(5)
    m += ["Cmd;+;laserset"] + panel(1, 4, "HP-GL/2 laser printer A4;")
    m += panel(5, fields=[(2, "")])                                         # the command cleared: kept
    m += ["Cmd;+;lprint2"] + panel(8, fields=[(1, hpgl_file)])              # HP-GL/2 inside PCL
    m += ["Cmd;+;print2"] + panel(2, 0) + panel(8)                          # through print.con
    return "\r\n".join(m) + "\r\n\r\n"


def laser_macro():
    m = ["Cmd;+;lprint2"] + panel(3, 0) + panel(8, fields=[(2, "1")])      # through lprn.con
    return "\r\n".join(m) + "\r\n\r\n"


def read(path):
    return open(path, "rb").read() if os.path.exists(path) else b""


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "raster")
    cfg = os.path.join(d, "cfg")
    os.makedirs(cfg, exist_ok=True)
    with open(os.path.join(cfg, "print.con"), "wb") as f:
        f.write(b"# test spool command\r\n\r\ncopy /b %s spooled.prn\r\n")
    with open(os.path.join(cfg, "lprn.con"), "wb") as f:
        f.write(b"# test spool command\r\n\r\ncopy /b %s old.las\r\n")
    matrix_file = os.path.join(d, "matrix.prn")
    laser_file = os.path.join(d, "laser.las")
    with open(os.path.join(d, "mraster.mcr"), "wb") as f:
        f.write(macro(win(matrix_file), win(laser_file), win(os.path.join(d, "hpgl2.las"))).encode("ascii"))
    with open(os.path.join(d, "mlaser.mcr"), "wb") as f:
        f.write(laser_macro().encode("ascii"))
    # The spool commands are the user's own: they name their folder.
    with e2e.running("raster", "NONAME", prepared=True, args=("-confpath", "cfg\\")) as run:
        if not run:
            return e2e.report("")
        type_lines(((20, 20), (120, 20), (120, 70), (20, 70), (20, 20)))
        e2e.type_text("!" + e2e.typed_path(os.path.join(d, "mraster.mcr")))
        e2e.keys("Return")
        spooled, temp = os.path.join(d, "spooled.prn"), os.path.join(d, "prn1.tmp")
        # The copy is whole once it holds what the print wrote.
        done = e2e.wait_until(lambda: read(spooled) and not os.path.exists(temp), 120)
        check(done, "the first macro ran to its last print: %s" % e2e.error_log(d))
        if not done:
            subprocess.run(["import", "-window", "root", os.path.join(d, "stopped.png")], env=e2e.x_env())
        time.sleep(1)
        e2e.type_text("!" + e2e.typed_path(os.path.join(d, "mlaser.mcr")))
        e2e.keys("Return")
        spooled, temp = os.path.join(d, "spooled.las"), os.path.join(d, "las.tmp")
        check(e2e.wait_until(lambda: read(spooled) and not os.path.exists(temp), 60),
              "the second macro printed through lprn.con: %s" % e2e.error_log(d))
        time.sleep(1)
        check_files(d, cfg, matrix_file, laser_file)
        check(run.prog.poll() is None, "the program runs on after the prints")
    return e2e.report("commands 153, 166, 177, 179 and 420 printed the rectangle as raster dots")


def check_files(d, cfg, matrix_file, laser_file):
    pens = read(os.path.join(cfg, "lwprn.con")).decode()
    check(pens.startswith("#") and "\r\n1;2;0.3\r\n" in pens, "lwprn.con holds pen 1: %r" % pens)
    command = read(os.path.join(cfg, "print.con")).decode()
    check(command.startswith("#") and "\r\ncopy /b %s spooled.prn\r\n" in command,
          "print.con saved back unchanged: %r" % command)
    command = read(os.path.join(cfg, "lprn.con")).decode()
    check("\r\ncopy /b %s spooled.las\r\n" in command, "lprn.con holds the new command: %r" % command)

    # 24 pins, 1440 dots across 203.2 mm: the sheet (210 mm high) in two
    # strips of 193.04 mm, the first with 1368 head columns.
    data = read(matrix_file)
    pages, lines = escp_pages(data) if data else ([set()], [])
    check(data.startswith(b"\x1b@\x1bC\xff\x1b+0") and data.endswith(b"\x1b@"),
          "ESC/P start (endless paper, 48/360 in a line) and end: %r" % data[:8])
    check(len(pages) == 3 and not pages[2], "two strips, each ended by a form feed: %d" % (len(pages) - 1))
    check(lines and all(l[0] == 39 and l[2] == 3 * l[1] for l in lines) and lines[0][1] == 1368,
          "24-dot print lines, 1368 head columns in the first strip: %r" % lines[:1])
    if pages and pages[0]:
        cols = {}
        for x, y in pages[0]:
            cols[x] = cols.get(x, 0) + 1
        full = sorted(x for x, n in cols.items() if n > 500)
        # The rectangle's long sides at y 20 and 70 mm: head columns
        # 20 / 193.04 x 1367 and 70 / 193.04 x 1367, each drawn with the two
        # strokes a side of pen 1 (0.3 and 0.6 mm off: 2 and 4 columns).
        sides = [x for x in full if abs(x - 141) <= 5], [x for x in full if abs(x - 495) <= 5]
        check(len(full) == 10 and len(sides[0]) == 5 and len(sides[1]) == 5 and 141 in full and 495 in full,
              "the long sides in their head columns with the pen's strokes: %r" % full)
        w, h = box(pages[0])
        check(abs(w - 362) <= 3 and abs(h - 717) <= 4, "the rectangle's size in dots: %d x %d" % (w, h))
    spooled = read(os.path.join(d, "spooled.prn"))
    check(spooled != b"" and not os.path.exists(os.path.join(d, "prn1.tmp")),
          "print.con copied prn1.tmp, removed after the command")
    check(spooled == data, "the second dot-matrix print is the sheet in strips again")

    # Laser: two copies at 300 dots an inch, the sheet turned onto A4.
    data = read(laser_file)
    try:
        copies, dpi, rows, dots = pcl_dots(data)
    except (ValueError, IndexError) as err:
        check(False, "laser.las decodes: %s" % err)
        copies, dpi, rows, dots = 0, 0, 0, set()
    check(copies == 2 and dpi == 200, "two copies at the 200 dots an inch set: %d, %d" % (copies, dpi))
    check(data.endswith(b"\x1b*rB\x1bE"), "the PCL stream ends with ESC *rB ESC E")
    w, h = box(dots)
    # The sheet turned onto the paper's 200 mm width: the rectangle upright,
    # twice as high as wide, smaller than at 1:1, and nothing but its sides.
    k = w / 50.0
    check(abs(h - 2 * w) <= 3 and 3 < k < 200 / 25.4, "the turned rectangle: %d x %d dots" % (w, h))
    check(outline_only(dots), "the laser page holds the rectangle's four sides alone")
    spooled = read(os.path.join(d, "spooled.las"))
    check(spooled and not os.path.exists(os.path.join(d, "las.tmp")), "lprn.con copied las.tmp, removed after it")
    check(spooled.startswith(b"\x1bE\x1b%0BIN;"), "the spooled laser print in the HP-GL/2 chosen last")
    check(not os.path.exists(os.path.join(d, "old.las")), "the old command is not used")

    # HP-GL/2 inside PCL: the wrapper's bytes, and the body read by hp2xx.
    data = read(os.path.join(d, "hpgl2.las"))
    check(data.startswith(b"\x1bE\x1b%0BIN;") and data.rstrip(b"\r\n").endswith(b"\x1b%0A\x1bE"),
          "HP-GL/2 wrapped in PCL: %r ... %r" % (data[:12], data[-12:]))
    body = data[len(b"\x1bE\x1b%0B"):data.rfind(b"\x1b%0A")]
    with open(os.path.join(d, "hpgl2_body.plt"), "wb") as f:
        f.write(body)
    rc, out = hp2xx_size(os.path.join(d, "hpgl2_body.plt"))
    size = re.search(r"Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm", out)
    dims = sorted(float(v) for v in size.groups()) if size else [0, 1]
    check(rc == 0 and size and abs(dims[1] / max(dims[0], 1e-9) - 2) < 0.05,
          "hp2xx reads the rectangle, twice as long as high: %s" % out[-200:])

    # The shipped PCL raster printer at 150 dots an inch, 1:1.
    data = read(os.path.join(d, "pclrast.prn"))
    try:
        copies, dpi, rows, dots = pcl_dots(data)
    except (ValueError, IndexError) as err:
        check(False, "pclrast.prn decodes: %s" % err)
        dpi, dots = 0, set()
    check(dpi == 150, "the PCL raster printer at 150 dots an inch: %d" % dpi)
    dims = sorted(box(dots))
    check(abs(dims[0] - 50 / 25.4 * 150) <= 3 and abs(dims[1] - 100 / 25.4 * 150) <= 3,
          "the rectangle at true size: %r" % dims)
    data = read(os.path.join(d, "escp24.prn"))
    try:
        pages, lines = escp_pages(data)
    except (ValueError, IndexError) as err:
        check(False, "escp24.prn decodes: %s" % err)
        pages = [set()]
    dims = sorted(box(pages[0]))
    check(abs(dims[0] - 50 / 25.4 * 180) <= 3 and abs(dims[1] - 100 / 25.4 * 180) <= 3,
          "the 24-pin printer's rectangle at true size: %r" % dims)


if __name__ == "__main__":
    sys.exit(main())
