"""The files the exchange tests leave, read back by independent tools.

Every check_*.dxf is read by ezdxf and audited (no errors) and turned into a
PDF by LibreCAD (exit code 0, a PDF made); every check_*.hpg is rendered by
hp2xx at true size, and the rectangle plot measures 25.40 by 12.70 mm.
Usage: check_exports.py <folder the exchange tests worked in>
"""
import glob
import os
import re
import subprocess
import sys

import ezdxf

TOOL_SECONDS = 60


def check_dxf(path, failures):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in auditor.errors:
        failures.append("%s: ezdxf audit error %s: %s" % (path, e.code, e.message))
    pdf = path[:-4] + ".pdf"
    if os.path.exists(pdf):
        os.remove(pdf)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        r = subprocess.run(["librecad", "dxf2pdf", "-o", pdf, path], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=TOOL_SECONDS)
    except subprocess.TimeoutExpired:
        failures.append("%s: librecad dxf2pdf did not finish in %d s" % (path, TOOL_SECONDS))
        return
    if r.returncode != 0:
        failures.append("%s: librecad dxf2pdf exit code %d:\n%s"
                        % (path, r.returncode, r.stdout.decode(errors="replace")))
    elif not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
        failures.append("%s: librecad dxf2pdf made no PDF" % path)
    else:
        with open(pdf, "rb") as f:
            if f.read(5) != b"%PDF-":
                failures.append("%s: %s is not a PDF" % (path, pdf))


def hp2xx_size(path, failures):
    out = path[:-4] + ".eps"
    try:
        r = subprocess.run(["hp2xx", "-t", "-N", "-m", "eps", "-f", out, path],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=TOOL_SECONDS)
    except subprocess.TimeoutExpired:
        failures.append("%s: hp2xx did not finish in %d s" % (path, TOOL_SECONDS))
        return None
    text = r.stdout.decode(errors="replace")
    if r.returncode != 0 or not os.path.exists(out):
        failures.append("%s: hp2xx exit code %d:\n%s" % (path, r.returncode, text))
        return None
    m = re.search(r"Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm, true sizes", text)
    if not m:
        failures.append("%s: hp2xx gave no true size:\n%s" % (path, text))
        return None
    return m.group(1), m.group(2)


def main():
    folder = sys.argv[1]
    failures = []
    dxfs = sorted(glob.glob(os.path.join(folder, "check_*.dxf")))
    plots = sorted(glob.glob(os.path.join(folder, "check_*.hpg")))
    if len(dxfs) < 2 or len(plots) < 2:
        failures.append("the exchange tests left %d DXF and %d plot files in %s"
                        % (len(dxfs), len(plots), folder))
    for path in dxfs:
        check_dxf(path, failures)
        print("checked", os.path.basename(path))
    for path in plots:
        size = hp2xx_size(path, failures)
        print("checked", os.path.basename(path), size)
        if os.path.basename(path) == "check_rect.hpg" and size and size != ("25.40", "12.70"):
            failures.append("%s: hp2xx size %s x %s mm, not 25.40 x 12.70" % (path, size[0], size[1]))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
