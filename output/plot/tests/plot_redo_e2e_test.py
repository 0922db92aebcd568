#!/usr/bin/env python3
"""Command 122 with the software line types in quorlin.exe, played from
macros between typed commands, on a drawing that waits with a redo step.

The drawing opened at the start holds, on an A4 sheet, one line of line
type 4, 100 mm long (the test's "dash.con": 12 mm dashes, 3 mm gaps, so 7 dashes at scale).  A
line typed and undone leaves a redo step; then the plot writes the drawing
into a file, "redo" brings the typed line back and a second plot shows it,
"undo" takes it off again and a third plot must be the first one byte for
byte.  The plot files are read back here and by hp2xx.

    plot_redo_e2e_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import gen_pictures  # noqa: E402
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check

DASH = "# line type 4 of the test\r\n4\r\n12;3\r\n"
# The items of the plot dialog: the to-file switch, the software line
# types switch and OK.
TO_FILE, DASHES, OK = 4, 10, 12


def panel(item, value=1, text=";", fields=()):
    lines = ["Panel;+;%d;%d;%d;%s" % (len(fields), item, value, text)]
    lines += [">Text;%d;%s" % f for f in fields]
    return lines


def plot_macro(target, dashes_on=False):
    m = ["Cmd;+;plot"]
    if dashes_on:
        m += panel(DASHES, 1)
    m += panel(TO_FILE, 1) + panel(OK, fields=[(1, target)])
    return m


def write_drawing(path):
    p = gen_pictures.Picture("dashed", 0, 0, path)
    p.colour, p.line_type = 2, 4
    p.polyline([20.0, 100.0, 120.0, 100.0])
    with open(path, "wb") as f:
        f.write(gen_pictures.dwb_bytes(p, zoom=(0, 0, 297, 210)))   # the sheet: A4 across


def strokes(data):
    """The pen-down runs of an HP-GL file."""
    return re.findall(rb"PD[-\d,]*;", data)


def hp2xx_size(path):
    run = subprocess.run(["hp2xx", "-t", "-N", "-m", "eps", "-f", "/dev/null", path],
                         capture_output=True, text=True, timeout=60)
    size = re.search(r"Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm", run.stdout + run.stderr)
    return (float(size.group(1)), float(size.group(2))) if run.returncode == 0 and size else None


def wait_file(path, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline and not os.path.exists(path):
        time.sleep(0.3)
    time.sleep(1)   # written and closed
    return open(path, "rb").read() if os.path.exists(path) else b""


def main():
    e2e.register_install(e2e.IMAGE)
    d = e2e.fresh(WORK, "plot_redo")
    write_drawing(os.path.join(d, "dashed.dwb"))
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "dash.con"), "wb") as f:
        f.write(DASH.encode("ascii"))
    with e2e.running("plot_redo", "dashed", args=(e2e.win_path(d, "dashed.dwb"),), escape=False,
                     prepared=True) as run:
        if not run:
            return e2e.report("")
        d = run.dir
        e2e.opened_at_start(os.path.join(WORK, "plot_redo_start.png"))
        e2e.typed_line(((20, 150), (120, 150)))
        e2e.command("undo", wait=1.0)
        names = ("undone.plt", "redone.plt", "undone_again.plt")
        files = {}
        for i, name in enumerate(names):
            if i == 1:
                e2e.command("redo", wait=1.0)
            if i == 2:
                e2e.command("undo", wait=1.0)
            e2e.play(d, "plot%d.mcr" % i, plot_macro(e2e.win_path(d, name), dashes_on=i == 0))
            files[name] = wait_file(os.path.join(d, name))
            check(files[name].startswith(b"\x1b.(;") and files[name].endswith(b"PU;PA0,0;SP;\r\n"),
                  "%s written whole: %s" % (name, e2e.error_log(d)))
        first, redone, again = (files[n] for n in names)
        check(b"LT" not in first, "with software line types no line type goes to the plotter")
        check(len(strokes(first)) == 7, "the dashed line in 7 dashes: %r" % strokes(first))
        size = hp2xx_size(os.path.join(d, "undone.plt"))
        check(size and abs(size[0] - 100) <= 0.1 and size[1] <= 0.1,
              "hp2xx reads the dashed line alone, 100 mm long: %r" % (size,))
        check(len(strokes(redone)) == 8, "redo after the plot brings the typed line back: %r" % strokes(redone))
        size = hp2xx_size(os.path.join(d, "redone.plt"))
        check(size and abs(size[0] - 100) <= 0.1 and abs(size[1] - 50) <= 0.1,
              "hp2xx reads both lines, 100 x 50 mm: %r" % (size,))
        check(again == first, "after undo again the plot is the first one byte for byte")
        e2e.ran_cleanly(run)
    return e2e.report("the plot with software line types kept the redo step and the drawing")


if __name__ == "__main__":
    sys.exit(main())
