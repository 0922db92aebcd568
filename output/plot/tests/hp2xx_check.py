#!/usr/bin/env python3
"""Reads back every plot file the plot tests wrote with hp2xx at true size.

    hp2xx_check.py DIR

Each DIR/NAME.plt has DIR/NAME.size with the width and height in mm that
hp2xx must report for it (within 0.1 mm), or -1 -1 when only a clean read
with a drawing of some size is asked.  Exit code 1 on any difference.
"""
import os
import re
import subprocess
import sys


def main():
    top = sys.argv[1]
    failures = 0
    checked = 0
    for name in sorted(os.listdir(top)):
        if not name.endswith('.plt'):
            continue
        base = os.path.join(top, name[:-4])
        try:
            want = [float(v) for v in open(base + '.size').read().split()]
        except OSError:
            print(f'{name}: no .size file')
            failures += 1
            continue
        run = subprocess.run(['hp2xx', '-t', '-N', '-m', 'eps', '-f', '/dev/null', base + '.plt'],
                             capture_output=True, text=True, timeout=60)
        out = run.stdout + run.stderr
        m = re.search(r'Width\s+x\s+height:\s+([\d.]+)\s+x\s+([\d.]+)\s+mm, true sizes', out)
        ignored = re.search(r'HPGL command\(s\) ignored:\s+(\d+)', out)
        checked += 1
        if run.returncode != 0 or not m:
            print(f'{name}: hp2xx failed ({run.returncode})\n{out}')
            failures += 1
            continue
        got = (float(m.group(1)), float(m.group(2)))
        if ignored and int(ignored.group(1)) != 0:
            print(f'{name}: hp2xx ignored {ignored.group(1)} instructions')
            failures += 1
        if want[0] >= 0:
            if abs(got[0] - want[0]) > 0.1 or abs(got[1] - want[1]) > 0.1:
                print(f'{name}: {got[0]} x {got[1]} mm, expected {want[0]} x {want[1]}')
                failures += 1
        elif got[0] <= 1 or got[1] <= 1:
            print(f'{name}: an empty drawing ({got[0]} x {got[1]} mm)')
            failures += 1
        print(f'{name}: {got[0]:.2f} x {got[1]:.2f} mm')
    if checked == 0:
        print('no plot files')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
