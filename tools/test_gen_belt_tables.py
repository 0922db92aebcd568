#!/usr/bin/env python3
"""The V-belt table generator: the shipped source gives tables whose values
are the rating formula's and the standard datum lengths, worked out here by
hand; faulty sources are refused (each case one fault in a copy of the
shipped source)."""
import math
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(os.path.dirname(TOOLS), 'data', 'calc', 'belts.txt')
failures = []


def run(text, tmp):
    src = os.path.join(tmp, 'belts.txt')
    with open(src, 'w') as f:
        f.write(text)
    main, lengths = os.path.join(tmp, '023111.dat'), os.path.join(tmp, '023110.dat')
    for p in (main, lengths):
        if os.path.exists(p):
            os.remove(p)
    r = subprocess.run([sys.executable, os.path.join(TOOLS, 'gen_belt_tables.py'), src, main, lengths],
                       capture_output=True, text=True)
    return r, main, lengths


def data_lines(path):
    return [l.rstrip('\r\n') for l in open(path, newline='') if l.strip() and not l.startswith('#')]


shipped = open(SOURCE).read()
with tempfile.TemporaryDirectory() as tmp:
    r, main, lengths = run(shipped, tmp)
    if r.returncode != 0:
        failures.append('shipped source refused: ' + r.stderr)
    else:
        raw = open(main, 'rb').read()
        if b'\r\n' not in raw or raw.replace(b'\r\n', b'').count(b'\n'):
            failures.append('the tables are not CR LF text')
        m = data_lines(main)
        if m[0] != '4' or m[1] != 'SPZ;SPA;SPB;SPC':
            failures.append('types: %r' % m[:2])
        # SPZ, first group d 63; the group of d 100 is the fifth.  Its row of
        # ratio 1 at 1450/min: the formula by hand with d = 100/25.4 in,
        # r = 1.45: 3.937 * 1.45 * (1.1691 - 1.5295/3.937 - 1.5229e-4 * 5.709^2
        # - 0.1596 lg 5.709) hp = 2.79 kW.
        at = m.index('100', 5)
        speeds = m[at + 2].split(';')
        row = m[at + 4].split(';')
        d, rr = 100 / 25.4, 1.45
        hand = d * rr * (1.1691 - 1.5295 / d - 1.5229e-4 * (rr * d) ** 2 - 0.1596 * math.log10(rr * d)) * 0.7457
        got = float(row[1 + speeds.index('1450')])
        if abs(got - hand) > 0.002 or abs(got - 2.79) > 0.01:
            failures.append('SPZ d 100 at 1450/min: %g kW, by hand %g' % (got, hand))
        # The row of ratio 3.39 adds K2 r (1 - 1/1.1373) hp.
        high = float(m[at + 9].split(';')[1 + speeds.index('1450')])
        extra = 1.5295 * 1.45 * (1 - 1 / 1.1373) * 0.7457
        if abs(high - got - extra) > 0.002:
            failures.append('SPZ ratio addition %g, by hand %g' % (high - got, extra))
        for n, line in enumerate(open(main), 1):
            if len(line.rstrip('\r\n')) > 179:
                failures.append('023111.dat line %d too long' % n)
        # Wrap and belt-count factors at the end.
        if m[-5:] != ['4', '1;1', '3;0.95', '6;0.9', '1000;0.85']:
            failures.append('belt-count table: %r' % m[-5:])
        L = data_lines(lengths)
        if L[0] != '4' or L[1] != 'profile SPZ':
            failures.append('lengths head %r' % L[:2])
        spz = [float(v) for v in L[3].split(';')]
        if spz[:7] != [630, 710, 800, 900, 1000, 1120, 1250] or spz[-1] != 3550:
            failures.append('SPZ datum lengths %r' % spz)
        factors = [float(v) for v in L[5].split(';')]
        if factors[spz.index(1600)] != 1.0 or abs(factors[0] - (630 / 1600) ** (1 / 6)) > 0.0005:
            failures.append('SPZ length factors %r' % factors[:3])

    faults = [
        ('type;SPC\n', 'type;SPC;1;2;3;4;5\n', 'the last type has no chart line'),
        ('rating;SPA;', 'rating;SPX;', 'type SPA: no rating line'),
        ('lengths;SPZ;1600;630;710;', 'lengths;SPZ;1600;630;700;', 'length 700 is no R20 value'),
        ('diameters;SPZ;63;71;80;', 'diameters;SPZ;63;80;71;', 'diameters of SPZ: not ascending'),
        ('wrap;180;1.00;174;', 'wrap;174;1.00;180;', 'wrap angles (descending): not ascending'),
        ('rating;SPZ;1.1691;1.5295;', 'rating;SPZ;1.1691;x;', 'not a number'),
        ('rating;SPZ;1.1691;1.5295;1.5229e-4', 'rating;SPZ;0.01;1.5295;1.5229e-4', 'at or below 0'),
        ('speeds;100;200;', 'speeds;' + ';'.join(str(100 + k) for k in range(40)) + ';200;', 'longer than 179'),
    ]
    for old, new, want in faults:
        if old not in shipped:
            failures.append('case source missing: ' + old)
            continue
        r, main, lengths = run(shipped.replace(old, new, 1), tmp)
        if r.returncode == 0 or want not in r.stderr:
            failures.append('%r: rc %d, %r (wanted %r)' % (new, r.returncode, r.stderr.strip(), want))
        elif os.path.exists(main) or os.path.exists(lengths):
            failures.append('%r: tables written despite the fault' % new)

for f in failures:
    print('FAIL:', f)
print('%d failures' % len(failures))
sys.exit(1 if failures else 0)
