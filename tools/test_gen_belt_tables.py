#!/usr/bin/env python3
"""The V-belt table generator: the shipped source gives tables whose values
are the rating formula's and the standard datum lengths, worked out here by
hand, for the types of the profile table; faulty sources are refused (each
case one fault in a copy of the shipped source)."""
import math
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(os.path.dirname(TOOLS), 'data', 'calc', 'belts.txt')
PROFILES = os.path.join(os.path.dirname(TOOLS), 'data', 'calc', '023179.dat')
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


def group_rows(m, name):
    """The rated-power groups of a type in the main table's data lines:
    diameter -> (speeds, the powers of the ratio-1 row)."""
    names = m[1].split(';')
    at = 2 + len(names) - 1
    for k in range(len(names)):
        G = int(m[at])
        at += 1
        groups = {}
        for g in range(G):
            d, K, speeds, R = float(m[at]), int(m[at + 1]), m[at + 2], int(m[at + 3])
            row = [float(v) for v in m[at + 4].split(';')[1:]]
            groups[d] = ([float(v) for v in speeds.split(';')], row)
            if len(row) != K:
                failures.append('%s d %g: %d powers for %d speeds' % (names[k], d, len(row), K))
            at += 4 + R
        if names[k] == name:
            return groups
    return {}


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
        if m[0] != '10' or m[1] != 'SPZ;SPA;SPB;SPC;Z;A;B;C;D;E':
            failures.append('types: %r' % m[:2])
        # The profile table lists the same types (the calculation looks the
        # smallest diameter up there by the type's name).
        p = data_lines(PROFILES)
        names = [l.split(';')[0] for l in p[1:] if ';' in l and not l[0].isdigit()]
        if int(p[0]) != len(names) or sorted(names) != sorted(m[1].split(';')):
            failures.append('profiles %s %r, types %r' % (p[0], names, m[1]))
        # The chart: SPC serves every drive past SPB (r5 0), so no classical
        # type is ever chosen by it.
        if m[2 + 3].split(';')[4] != '0':
            failures.append('SPC chart line %r' % m[5])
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
        # A (classical) d 100 at 1450/min: 3.937 * 1.45 * (1.004 - 1.652/3.937
        # - 1.547e-4 * 5.709^2 - 0.2126 lg 5.709) hp = 1.78 kW.
        groups = group_rows(m, 'A')
        a100 = groups[100.0]
        hand = d * rr * (1.004 - 1.652 / d - 1.547e-4 * (rr * d) ** 2 - 0.2126 * math.log10(rr * d)) * 0.7457
        got = a100[1][a100[0].index(1450.0)]
        if abs(got - hand) > 0.002 or abs(got - 1.78) > 0.01:
            failures.append('A d 100 at 1450/min: %g kW, by hand %g' % (got, hand))
        # A group ends at the speed where the belt runs faster than its limit:
        # D d 355 at 1450/min runs 26.95 m/s, at 1800/min 33.5 m/s above 30;
        # SPZ d 315 at 4500/min 74.2 m/s is above 40: its last speed 2200
        # (36.3 m/s).  E d 2500 keeps 100 and 200/min (26.2 m/s).
        for name, dd, last in (('D', 355.0, 1450.0), ('SPZ', 315.0, 2200.0), ('E', 2500.0, 200.0),
                               ('SPZ', 63.0, 5500.0)):
            speeds = group_rows(m, name)[dd][0]
            if speeds[-1] != last:
                failures.append('%s d %g: speeds %r, wanted the last %g' % (name, dd, speeds, last))
        for n, line in enumerate(open(main), 1):
            if len(line.rstrip('\r\n')) > 179:
                failures.append('023111.dat line %d too long' % n)
        # Wrap and belt-count factors at the end.
        if m[-5:] != ['4', '1;1', '3;0.95', '6;0.9', '1000;0.85']:
            failures.append('belt-count table: %r' % m[-5:])
        L = data_lines(lengths)
        if L[0] != '10' or L[1] != 'profile SPZ':
            failures.append('lengths head %r' % L[:2])
        spz = [float(v) for v in L[3].split(';')]
        if spz[:7] != [630, 710, 800, 900, 1000, 1120, 1250] or spz[-1] != 3550:
            failures.append('SPZ datum lengths %r' % spz)
        factors = [float(v) for v in L[5].split(';')]
        if factors[spz.index(1600)] != 1.0 or abs(factors[0] - (630 / 1600) ** (1 / 6)) > 0.0005:
            failures.append('SPZ length factors %r' % factors[:3])

    faults = [
        ('type;E\n', 'type;E;1;2;3;4;5\n', 'the last type has no chart line'),
        ('rating;SPA;', 'rating;SPX;', 'type SPA: no rating line'),
        ('lengths;SPZ;1600;630;710;', 'lengths;SPZ;1600;630;700;', 'length 700 is no R20 value'),
        ('diameters;SPZ;63;71;80;', 'diameters;SPZ;63;80;71;', 'diameters of SPZ: not ascending'),
        ('wrap;180;1.00;174;', 'wrap;174;1.00;180;', 'wrap angles (descending): not ascending'),
        ('rating;SPZ;1.1691;1.5295;', 'rating;SPZ;1.1691;x;', 'not a number'),
        ('rating;SPZ;1.1691;1.5295;1.5229e-4', 'rating;SPZ;0.01;1.5295;1.5229e-4', 'above 0 at fewer than two'),
        ('rating;D;7.160;43.21;1.384e-3;1.454;30', 'rating;D;7.160;43.21;1.384e-3;1.454;60',
         'does not grow from d 355 to d 400'),
        ('rating;A;1.004;1.652;1.547e-4;0.2126;30', 'rating;A;1.004;1.652;1.547e-4;0.2126', '5 rating values'),
        ('169;0.97;', '169;0.95;', 'wrap factor 0.95 at 169 degrees'),
        ('lengths;Z;1000;400;', 'lengths;Z;2000;400;', 'reference length 2000 outside'),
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
