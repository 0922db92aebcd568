#!/usr/bin/env python3
"""Commands 109 and 122 in quorlin.exe under Wine, played from a macro file
as a user would answer their dialogs.  Command 109 picks a plotter from the
shipped list, opens the paper, pen speed and pen map dialogs and changes a
speed and a pen, and leaves the spool command as it stands; command 122
then plots into a named file, and again through a "plt.con" whose command
copies the plot file (the setup keeps that command up to its ';'), while a
"tmp.plt" of the user's own stays as it was.  The files are read back here
and by hp2xx.

    plot_e2e_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
TITLE = "NONAME"
check = e2e.check
SPOOL = "copy /b %s spooled.plt"


def win(path):
    return "Z:" + path.replace("/", "\\")


def panel(item, value=1, text=";", fields=()):
    lines = ["Panel;+;%d;%d;%d;%s" % (len(fields), item, value, text)]
    lines += [">Text;%d;%s" % f for f in fields]
    return lines


def macro(named):
    m = ["Cmd;+;plotset"]
    m += panel(1, 0, "HP-GL plotter A4;")                                   # the plotter
    m += panel(3) + panel(7, fields=[(1, "11880"), (2, "8400"), (3, "0"), (4, "0")])   # paper, OK
    m += panel(5) + panel(2) + panel(2, fields=[(1, "25")]) + panel(9)      # pen 2 at speed 25
    m += panel(4) + panel(9) + panel(2, fields=[(1, "3")]) + panel(10)      # colour 9 on pen 3
    m += panel(6)                                                           # OK: spool unchanged
    m += ["Cmd;+;plot"]
    m += panel(4, 1) + panel(12, fields=[(1, named)])                       # into a file
    m += ["Cmd;+;plot"]
    m += panel(4, 0) + panel(12)                                            # through plt.con
    return "\r\n".join(m) + "\r\n\r\n"


def type_lines(points):
    """A polyline through the points typed at the command line as a user
    draws it, then the command ended."""
    e2e.type_text("line")
    e2e.keys("Return")
    time.sleep(0.5)
    for x, y in points:
        e2e.type_text("k")
        time.sleep(0.2)
        e2e.type_text("%g,%g" % (x, y))
        e2e.keys("Return")
        time.sleep(0.2)
    e2e.keys("Return", "Escape")
    time.sleep(0.5)


def hp2xx_size(path):
    run = subprocess.run(["hp2xx", "-t", "-N", "-m", "eps", "-f", "/dev/null", path],
                         capture_output=True, text=True, timeout=60)
    return run.returncode, run.stdout + run.stderr


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "plot")
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "plt.con"), "wb") as f:
        f.write(("# test spool command\r\n\r\n" + SPOOL + ";the old plotter\r\n").encode("ascii"))
    # A "tmp.plt" of the user's own: the spool command gets the plot under a
    # name of the run's own, and this file stays as it is.
    users = b"IN;the user's own plot;"
    with open(os.path.join(d, "tmp.plt"), "wb") as f:
        f.write(users)
    named = os.path.join(d, "named.plt")
    spooled = os.path.join(d, "spooled.plt")
    with open(os.path.join(d, "mplot.mcr"), "wb") as f:
        f.write(macro(win(named)).encode("ascii"))
    with e2e.running("plot", TITLE, prepared=True) as run:
        if not run:
            return e2e.report("")
        d, prog = run.dir, run.prog
        # Two lines typed as a user draws them: 100 and 50 mm long.
        type_lines(((20, 20), (120, 20), (120, 70)))
        e2e.type_text("!" + e2e.typed_path(os.path.join(d, "mplot.mcr")))
        e2e.keys("Return")
        deadline = time.time() + 60
        while time.time() < deadline and not os.path.exists(spooled):
            time.sleep(0.5)
        time.sleep(1)
        cfg = os.path.join(d, "cfg")
        vplt = open(os.path.join(cfg, "vplt.con"), "rb").read().decode() if os.path.exists(os.path.join(cfg, "vplt.con")) else ""
        check("\r\n2;25\r\n" in vplt, "vplt.con holds pen 2 at speed 25: %r" % vplt)
        cplt = open(os.path.join(cfg, "cplt.con"), "rb").read().decode() if os.path.exists(os.path.join(cfg, "cplt.con")) else ""
        check("\r\n9;3\r\n" in cplt, "cplt.con holds colour 9 on pen 3: %r" % cplt)
        plt = open(os.path.join(cfg, "plt.con"), "rb").read().decode()
        check(SPOOL + "\r\n" in plt and plt.startswith("#") and "old plotter" not in plt,
              "plt.con written back as the dialog showed it, up to the ';': %r" % plt)
        system = open(os.path.join(cfg, "system.con"), "rb").read().decode() if os.path.exists(os.path.join(cfg, "system.con")) else ""
        check("11880" in system, "system.con holds the plotter's range")
        check(os.path.exists(named), "the named plot file was written: %s" % e2e.error_log(d))
        check(os.path.exists(spooled), "the spool command copied the plot: %s" % e2e.error_log(d))
        for path in (named, spooled):
            if os.path.exists(path):
                data = open(path, "rb").read()
                check(data.startswith(b"\x1b.(;\x1b.I81;;17:\x1b.N;19:;IN;") and data.endswith(b"PU;PA0,0;SP;\r\n"),
                      "%s: HP-GL header and trailer" % os.path.basename(path))
                rc, out = hp2xx_size(path)
                size = re.search(r"Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm", out)
                check(rc == 0 and size and abs(float(size.group(1)) - 100) <= 0.1
                      and abs(float(size.group(2)) - 50) <= 0.1,
                      "%s: hp2xx reads 100 x 50 mm at true size (%s)" % (os.path.basename(path), out[-300:]))
        with open(os.path.join(d, "tmp.plt"), "rb") as f:
            check(f.read() == users, "the user's tmp.plt is left as it was")
        check(prog.poll() is None, "the program runs on after the plots")
    return e2e.report("commands 109 and 122 set up the plotter and plotted to a file and through plt.con")


if __name__ == "__main__":
    sys.exit(main())
