#!/usr/bin/env python3
"""Writes the V-belt tables "023111.dat" and "023110.dat" from their source
data/calc/belts.txt (see there for the fields and the rating formula).

    gen_belt_tables.py belts.txt 023111.dat 023110.dat

The source is checked before anything is written, and the build stops on a
fault: every type with a rating, diameters and lengths; ascending lists;
the chart values on every type but the last; datum lengths of the R20
series of preferred numbers that reach the type's reference length; wrap
factors of the wrap-angle formula; rated powers that are positive at two
speeds at least of every group, and grow with the ratio and with the
diameter; every line of the tables within the reader's 179 characters.
"""
import math
import sys

LINE_LIMIT = 179
R20 = [1.00, 1.12, 1.25, 1.40, 1.60, 1.80, 2.00, 2.24, 2.50, 2.80, 3.15, 3.55, 4.00, 4.50, 5.00, 5.60, 6.30,
       7.10, 8.00, 9.00]
HP_KW = 0.7456999


class Fault(Exception):
    pass


def numbers(fields, what):
    try:
        return [float(f) for f in fields]
    except ValueError:
        raise Fault('%s: not a number in %s' % (what, ';'.join(fields)))


def ascending(values, what, strict=True):
    for a, b in zip(values, values[1:]):
        if b < a or (strict and b == a):
            raise Fault('%s: not ascending at %g, %g' % (what, a, b))


def read_source(path):
    src = {'type': [], 'rating': {}, 'diameters': {}, 'lengths': {}}
    for n, raw in enumerate(open(path, encoding='ascii'), 1):
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        f = line.split(';')
        kind, rest = f[0], f[1:]
        where = '%s:%d' % (path, n)
        if kind == 'type':
            if not rest or not rest[0] or len(rest[0]) > 7 or ' ' in rest[0]:
                raise Fault('%s: a type needs a name of 1 to 7 characters without blanks' % where)
            if len(rest) not in (1, 6):
                raise Fault('%s: a type has its name and five chart values, or its name alone' % where)
            if rest[0] in [t[0] for t in src['type']]:
                raise Fault('%s: type %s twice' % (where, rest[0]))
            src['type'].append((rest[0], numbers(rest[1:], where)))
        elif kind in ('rating', 'diameters', 'lengths'):
            if not rest or rest[0] in src[kind]:
                raise Fault('%s: %s without a type, or twice for one' % (where, kind))
            src[kind][rest[0]] = numbers(rest[1:], where)
        elif kind in ('ratio', 'speeds', 'rows', 'wrap', 'belts'):
            if kind in src:
                raise Fault('%s: %s twice' % (where, kind))
            src[kind] = numbers(rest, where)
        else:
            raise Fault('%s: unknown line %s' % (where, kind))
    return src


def pairs(values, what):
    if len(values) < 2 or len(values) % 2:
        raise Fault('%s: needs key and value pairs' % what)
    return list(zip(values[0::2], values[1::2]))


def check(src):
    for kind in ('ratio', 'speeds', 'rows', 'wrap', 'belts'):
        if kind not in src:
            raise Fault('no %s line' % kind)
    names = [t[0] for t in src['type']]
    if not names:
        raise Fault('no type')
    for k, (name, chart) in enumerate(src['type']):
        last = k == len(names) - 1
        if last and chart:
            raise Fault('type %s: the last type has no chart line' % name)
        if not last and len(chart) != 5:
            raise Fault('type %s: five chart values wanted' % name)
        if not last and not (chart[1] < chart[3]):
            raise Fault('type %s: the chart line needs two speeds in order' % name)
        for kind, size in (('rating', 5), ('diameters', None), ('lengths', None)):
            if name not in src[kind]:
                raise Fault('type %s: no %s line' % (name, kind))
            if size and len(src[kind][name]) != size:
                raise Fault('type %s: %d %s values wanted' % (name, size, kind))
        ascending(src['diameters'][name], 'diameters of ' + name)
        lengths = src['lengths'][name][1:]
        if not lengths:
            raise Fault('type %s: no lengths' % name)
        ascending(lengths, 'lengths of ' + name)
        if not lengths[0] <= src['lengths'][name][0] <= lengths[-1]:
            raise Fault('type %s: reference length %g outside its lengths' % (name, src['lengths'][name][0]))
        if src['rating'][name][4] <= 0:
            raise Fault('type %s: no belt speed limit' % name)
        for L in lengths:
            e = math.floor(math.log10(L))
            if round(L / 10 ** e, 2) not in R20:
                raise Fault('type %s: length %g is no R20 value' % (name, L))
    for kind in list(src['rating']) + list(src['diameters']) + list(src['lengths']):
        if kind not in names:
            raise Fault('a table line for type %s, which is not listed' % kind)
    ascending(src['speeds'], 'speeds')
    ascending(src['rows'], 'rows')
    steps = pairs(src['ratio'], 'ratio')
    ascending([s[0] for s in steps], 'ratio steps')
    if steps[0][0] != 1.0:
        raise Fault('the ratio factor starts at ratio 1')
    wrap = pairs(src['wrap'], 'wrap')
    ascending([-w[0] for w in wrap], 'wrap angles (descending)')
    for angle, c1 in wrap:
        if abs(c1 - wrap_factor(angle)) > 0.006:
            raise Fault('wrap factor %g at %g degrees is not the formula\'s %.3f' % (c1, angle, wrap_factor(angle)))
    ascending([b[0] for b in pairs(src['belts'], 'belts')], 'belt counts')


def wrap_factor(angle):
    """The wrap-angle factor of ISO 5292 at a wrap angle in degrees."""
    return 1.25 * (1 - 5 ** (-angle / 180.0))


def ratio_factor(steps, i):
    k = steps[0][1]
    for start, factor in steps:
        if i >= start - 1e-9:
            k = factor
    return k


def rated_power(constants, d_mm, n, ki):
    """kW per belt at datum diameter d_mm, speed n (1/min), ratio factor ki."""
    k1, k2, k3, k4 = constants[:4]
    d = d_mm / 25.4
    r = n / 1000.0
    hp = d * r * (k1 - k2 / d - k3 * (r * d) ** 2 - k4 * math.log10(r * d)) + k2 * r * (1 - 1 / ki)
    return hp * HP_KW


def group_speeds(src, name, d):
    """The speeds of the group of diameter d: those of the source up to the
    last at which the belt runs within its limit and its rating is above 0."""
    constants = src['rating'][name]
    kept = []
    for n in src['speeds']:
        if math.pi * d * n / 60000 > constants[4] or rated_power(constants, d, n, 1.0) <= 0:
            break
        kept.append(n)
    return kept


def group_powers(src, name, d):
    """The rated powers of the group of diameter d: one list a ratio row."""
    steps = pairs(src['ratio'], 'ratio')
    return [[rated_power(src['rating'][name], d, n, ratio_factor(steps, i)) for n in group_speeds(src, name, d)]
            for i in src['rows']]


def fmt(v):
    s = ('%.4f' % v).rstrip('0').rstrip('.')
    return s if s not in ('', '-0') else '0'


def main_table(src):
    names = [t[0] for t in src['type']]
    steps = pairs(src['ratio'], 'ratio')
    out = ['# V-belt types, selection chart, rated powers per belt (kW) and the',
           '# wrap-angle and belt-count factors; written by tools/gen_belt_tables.py',
           '# from data/calc/belts.txt: edit that file, not this one.',
           str(len(names)), ';'.join(names)]
    for name, chart in src['type'][:-1]:
        out.append(';'.join(fmt(v) for v in chart))
    for name in names:
        diameters = src['diameters'][name]
        out.append('# %s: %d small-pulley diameters' % (name, len(diameters)))
        out.append(str(len(diameters)))
        for d in diameters:
            speeds = group_speeds(src, name, d)
            out.append(fmt(d))
            out.append(str(len(speeds)))
            out.append(';'.join(fmt(n) for n in speeds))
            out.append(str(len(src['rows'])))
            for i, powers in zip(src['rows'], group_powers(src, name, d)):
                out.append(';'.join([fmt(i)] + ['%.3f' % p for p in powers]))
    wrap = pairs(src['wrap'], 'wrap')
    out.append(str(len(wrap)))
    out += ['%s;%s' % (fmt(a), fmt(c)) for a, c in wrap]
    belts = pairs(src['belts'], 'belts')
    out.append(str(len(belts)))
    out += ['%s;%s' % (fmt(z), fmt(c)) for z, c in belts]
    return out


def lengths_table(src):
    names = [t[0] for t in src['type']]
    out = ['# Datum lengths of the V-belt types (ISO 4184) with their series marks',
           '# (0: both series) and length factors; written by tools/gen_belt_tables.py',
           '# from data/calc/belts.txt: edit that file, not this one.',
           str(len(names))]
    for name in names:
        ref, lengths = src['lengths'][name][0], src['lengths'][name][1:]
        out.append('profile %s' % name)
        out.append(str(len(lengths)))
        out.append(';'.join(fmt(L) for L in lengths))
        out.append(';'.join('0' for L in lengths))
        out.append(';'.join('%.3f' % ((L / ref) ** (1 / 6.0)) for L in lengths))
    return out


def check_lines(lines, what):
    for n, line in enumerate(lines, 1):
        if len(line) > LINE_LIMIT:
            raise Fault('%s line %d is longer than %d characters' % (what, n, LINE_LIMIT))


def check_powers(src):
    """Every group holds two speeds at least; its rated powers grow with the
    ratio, and at each speed two neighbouring groups hold, with the
    diameter."""
    for name in [t[0] for t in src['type']]:
        before = None
        for d in src['diameters'][name]:
            rows = group_powers(src, name, d)
            if len(rows[0]) < 2:
                raise Fault('type %s: d %g has a rated power above 0 at fewer than two speeds' % (name, d))
            for low, high in zip(rows, rows[1:]):
                if any(h <= l for h, l in zip(high, low)):
                    raise Fault('type %s: d %g: the rated power does not grow with the ratio' % (name, d))
            if before and any(p <= q for p, q in zip(rows[0], before)):
                raise Fault('type %s: the rated power does not grow from d %g to d %g' % (name, before_d, d))
            before, before_d = rows[0], d


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        src = read_source(argv[1])
        check(src)
        main_lines = main_table(src)
        length_lines = lengths_table(src)
        check_lines(main_lines, argv[2])
        check_lines(length_lines, argv[3])
        check_powers(src)
    except (Fault, OSError) as e:
        print('gen_belt_tables: %s' % e, file=sys.stderr)
        return 1
    for path, lines in ((argv[2], main_lines), (argv[3], length_lines)):
        with open(path, 'w', newline='\r\n', encoding='ascii') as f:
            f.write('\n'.join(lines) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
