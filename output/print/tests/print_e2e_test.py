#!/usr/bin/env python3
"""Commands 369, 370, 368 and 420 in quorlin.exe under Wine, played from a
macro file as a user answers their dialogs.  The prefix gets a PostScript
printer as its default printer whose jobs are appended to jobs.ps; the
printer table "prns.def" of the test names the Windows printer, the shipped
HP-GL vector printer and a test printer of a definition file of its own.

 - 369 sets pen 1 to 0.3 mm and pen 9 to 50 mm ("wpen.con");
 - 370 prints the current view on the default printer, fitted;
 - 368 prints through the system print dialog (confirmed here with Return)
   at 1:1 on all four pages;
 - 420 prints on the test printer through its command after its options
   dialog set the copies, and on the HP-GL printer into a file after its
   options dialog switched the page feed on, through the preview, the
   lower-left part at 1:1, and on the Windows printer by a factor of 0.5.

The jobs are read here and rendered by ghostscript, the test printer's
bytes are checked as its definition prescribes, the HP-GL file is measured
by hp2xx at true size, and "prns.def" must hold the options afterwards.

    print_e2e_test.py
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

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
BINARY = os.environ["QUORLIN_BINARY_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
WINEPS = "Z:/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/wineps.drv"
check = e2e.check

PRNS = "\r\n".join([
    "# printers of the test",
    "4;",
    "", "Windows printer", "-1;;", "0; 0;",
    "", "HP-GL vector printer", "1;hpgl.def;", "1; 0;",
    "", "Test printer", "1;test.def;copy /b %s spooled.prn & rem ;kept", "0; 0;",
    "", "Unknown printer", "7;;", "0; 0;",
    ""]) + "\r\n"

# A printer of 100 dots an inch on an 18 x 13 in page: a reset with the
# document width as two bytes, the copies as a text option, moves and lines.
TEST_DEF = "\r\n".join([
    "5",
    "0;0", "18;13;100;100;0;0;0;0;0",
    "1;2", "40;1;Reset", "0;0;0;Reset", "\\EE?2?3", "30;1;Copies", "0;0;0;1", "\\E&l?X",
    "3;1", "40;1;Move", "0;0;0;Move", "M?4,?5;",
    "4;1", "40;1;Line", "0;0;0;Line", "L?4,?5;",
    "6;1", "40;1;End", "0;0;0;End", "\\E%-12345X?8x?9\\N",
    ""]) + "\r\n"


def macro():
    m = ["Cmd;+;penwidth", "Menu;+;1"]
    m += panel(1) + panel(3, fields=[(1, "0.3")])                      # pen 1: 0.3 mm
    m += panel(9) + panel(3, fields=[(1, "50")]) + panel(10)           # pen 9 (unused): 50 mm, OK
    m += ["ESC;+"]
    m += ["Cmd;+;wprint1"] + panel(2) + panel(15)                        # default printer: the view, fitted
    m += ["Cmd;+;wprint"]                                                # the system dialog first
    m += panel(3) + panel(15) + panel(4) + panel(5)                      # 1:1, print, all pages
    m += ["Cmd;+;wprint2"]
    m += panel(1, 2, "Test printer;") + panel(2)                         # the test printer, setup
    m += panel(1, 0, "Copies;") + panel(3, fields=[(2, "3")])            # copies 3, OK
    m += panel(5) + panel(3) + panel(15)                                 # OK, print at 1:1
    m += ["Cmd;+;wprint2"]
    m += panel(1, 1, "HP-GL vector printer;") + panel(2)                 # HP-GL, setup
    m += panel(1, 0, "Page feed after each page;") + panel(2) + panel(4)   # switched on, OK
    m += panel(5) + panel(3) + panel(13)                                 # OK, 1:1, preview
    m += panel(3) + panel(5) + panel(1)                                  # lower-left part, preview, print
    m += ["Cmd;+;wprint2"]
    m += panel(1, 0, "Windows printer;") + panel(5)                      # the Windows printer, OK
    m += panel(5) + panel(15, fields=[(6, "0.5")])                       # by factor 0.5, print
    return "\r\n".join(m) + "\r\n\r\n"


def read(path):
    return open(path, "rb").read() if os.path.exists(path) else b""


def jobs_of(data):
    """The jobs of the appended job file, each from its "%!PS"."""
    parts = data.split(b"%!PS")
    return [b"%!PS" + p for p in parts[1:]]


def ghostscript_pages(path):
    run = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", path],
                         capture_output=True, text=True, timeout=120)
    return run.returncode, re.findall(r"%%BoundingBox: (\d+) (\d+) (\d+) (\d+)", run.stderr), run.stderr


def print_dialog_confirmed():
    """The system print dialog, once up, confirmed with Return."""
    def up():
        out = subprocess.run(["xdotool", "search", "--name", "^Print$"], env=e2e.x_env(),
                             capture_output=True, text=True, timeout=30).stdout.split()
        if not out:
            return False
        e2e.xdotool("windowactivate", "--sync", out[0])
        time.sleep(0.5)
        e2e.keys("Return")
        return True
    return e2e.wait_until(up, 60)


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "print")
    jobs = os.path.join(d, "jobs.ps")
    helper = os.path.join(BINARY, "output", "wine_printer.exe")
    run = subprocess.run([e2e.WINE_ENV, "run", e2e.WINE_DIR, helper, "|cat >> " + jobs, WINEPS],
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, "the test printer is the prefix's default printer: %s" % run.stderr)
    cfg = os.path.join(d, "cfg")
    os.makedirs(os.path.join(cfg, "printers"), exist_ok=True)
    with open(os.path.join(cfg, "prns.def"), "wb") as f:
        f.write(PRNS.encode("ascii"))
    with open(os.path.join(cfg, "printers", "test.def"), "wb") as f:
        f.write(TEST_DEF.encode("ascii"))
    with open(os.path.join(d, "mprint.mcr"), "wb") as f:
        f.write(macro().encode("ascii"))
    # The printer table is the user's own: they name its folder.
    prog = e2e.start(EXE, d, "-confpath", "cfg\\")
    try:
        run_prints(prog, d, cfg, jobs)
    finally:
        e2e.stop(prog)
        # The prefix is left without the printer for the tests after this one.
        subprocess.run([e2e.WINE_ENV, "run", e2e.WINE_DIR, helper, "--remove"], capture_output=True, timeout=120)
    return e2e.report("commands 369, 370, 368 and 420 printed on the Windows, test and HP-GL printers")


def run_prints(prog, d, cfg, jobs):
    """The macro played and what the prints left checked."""
    if not e2e.wait_window(prog, "NONAME"):
        check(False, "main window up: %s%s" % (e2e.error_log(d), e2e.ended(prog)))
        return
    for _ in range(6):
        e2e.keys("Escape")
        time.sleep(0.3)
    # A rectangle of 100 x 50 mm typed as a user draws it.
    type_lines(((20, 20), (120, 20), (120, 70), (20, 70), (20, 20)))
    e2e.type_text("!" + e2e.typed_path(os.path.join(d, "mprint.mcr")))
    e2e.keys("Return")
    check(e2e.wait_until(lambda: read(jobs).count(b"%%Title:") >= 1, 60), "370 printed a job: %s" % e2e.error_log(d))
    check(print_dialog_confirmed(), "368 showed the system print dialog")
    hpgl = os.path.join(d, "NONAME.prn")
    spooled = os.path.join(d, "spooled.prn")
    check(e2e.wait_until(lambda: os.path.exists(hpgl) and os.path.getsize(hpgl) > 0, 90),
          "the HP-GL printer wrote NONAME.prn: %s" % e2e.error_log(d))
    check(e2e.wait_until(lambda: read(jobs).count(b"%%Title:") >= 3, 60), "420 printed on the Windows printer")
    time.sleep(1)

    wpen = read(os.path.join(cfg, "wpen.con")).decode()
    check("\r\n1;0.3\r\n" in wpen and wpen.startswith("#"), "wpen.con holds pen 1 at 0.3 mm: %r" % wpen)
    check("\r\n9;50\r\n" in wpen, "wpen.con holds pen 9 at 50 mm, a width past 10 mm: %r" % wpen)

    all_jobs = jobs_of(read(jobs))
    check(len(all_jobs) == 3, "one job for each Windows print: %d" % len(all_jobs))
    if len(all_jobs) == 3:
        first, second, third = all_jobs
        check(all(b"%%Title: NONAME" in j for j in all_jobs), "the jobs are named NONAME")
        check(b"%%Pages: 1" in first and b"%%Pages: 1" in third, "370 and 420: one page")
        check(b"%%Pages: 4" in second, "368 at 1:1: four pages")
        check(re.search(rb"\n4 setlinewidth", first) is not None, "the 0.3 mm pen is 4 dots wide at 300 dpi")
        check(re.search(rb"\d+ \d+ moveto\s+\d+ \d+ lineto", first) is not None, "the lines are in the job")
        rc, boxes, err = ghostscript_pages(jobs)
        check(rc == 0 and len(boxes) == 6, "ghostscript renders six pages: %s" % err[-300:])
        inked = [b for b in boxes if b != ("0", "0", "0", "0")]
        check(len(inked) == 3, "ghostscript finds ink on one page of each job: %r" % boxes)
        if len(inked) == 3:
            # At 1:1 the rectangle is 100 x 50 mm (283.5 x 141.7 points), at
            # 0.5 half that, turned, widened by the 4-dot pen (about 1 point).
            for box, scale in ((inked[1], 1), (inked[2], 0.5)):
                x0, y0, x1, y1 = (int(v) for v in box)
                dims = sorted((x1 - x0, y1 - y0))
                check(abs(dims[0] - 141.7 * scale) <= 2.5 and abs(dims[1] - 283.5 * scale) <= 2.5,
                      "the page at %g holds the rectangle at its size: %r" % (scale, dims))

    data = read(spooled)
    # The document is the sheet at 1:1: its size in dots ends the job, its
    # width opens it as two bytes; the rectangle is 100 x 50 mm at 100 dpi.
    end = re.search(rb"\x1b%-12345X(\d+)x(\d+)\n$", data)
    check(end is not None, "the document end with its size: %r" % data[-24:])
    if end:
        w, h = int(end.group(1)), int(end.group(2))
        check(400 <= w * 25.4 / 100 <= 440 and 280 <= h * 25.4 / 100 <= 320, "the sheet at 1:1: %d x %d dots" % (w, h))
        check(data.startswith(b"\x1bE" + bytes([w & 0xFF, w >> 8]) + b"\x1b&l3X"),
              "the test printer's reset: the width as two bytes, 3 copies: %r" % data[:16])
    points = [(int(x), int(y)) for x, y in re.findall(rb"[ML](-?\d+),(-?\d+);", data)]
    check(len(points) >= 5, "the test printer got moves and lines: %r" % data[:80])
    if points:
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        check(abs(max(xs) - min(xs) - 393.7) <= 1.5 and abs(max(ys) - min(ys) - 196.9) <= 1.5,
              "the rectangle at true size on the test printer: %d x %d dots"
              % (max(xs) - min(xs), max(ys) - min(ys)))
    check(not os.path.exists(os.path.join(d, "tmp.prn")), "tmp.prn is removed after its command")

    hp = read(hpgl)
    check(hp.startswith(b"IN;PA;SP1;SP1;PU") and b"PG;" in hp and hp.endswith(b"PU;SP0;"),
          "HP-GL start, pen 1, page feed and end: %r ... %r" % (hp[:20], hp[-20:]))
    rc, out = hp2xx_size(hpgl)
    size = re.search(r"Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm", out)
    dims = [float(v) for v in size.groups()] if size else []
    check(rc == 0 and dims and abs(dims[0] - 100) <= 0.1 and abs(dims[1] - 50) <= 0.1,
          "hp2xx reads the rectangle as 100 x 50 mm at true size (%s)" % out[-300:])

    prns = read(os.path.join(cfg, "prns.def")).decode()
    check("\r\nTest printer\r\n1;test.def;copy /b %s spooled.prn & rem ;kept\r\n0; 4;\r\n"
          "1; 0; 51; 0; 0; 0; 0; 0;\r\n" in prns, "prns.def keeps the command and the copies: %r" % prns)
    check("\r\nHP-GL vector printer\r\n1;hpgl.def;\r\n1; 3;\r\n5; 0; 1; 0; 0; 0; 0; 0;\r\n" in prns,
          "prns.def keeps the page feed switched on")
    check("\r\nUnknown printer\r\n7;;\r\n0; 0;\r\n" in prns, "the unknown printer stays in the table")
    check(prog.poll() is None, "the program runs on after the prints")


if __name__ == "__main__":
    sys.exit(main())
