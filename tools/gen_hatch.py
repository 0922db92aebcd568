#!/usr/bin/env python3
"""Writes "hatch.con" from data/hatch/patterns.src in the layout of the
program's own pattern writer: the header comments (messages 4380 to 4395
of the catalogue), the pattern count and the patterns, CR LF line ends.

Usage: gen_hatch.py patterns.src messages.en.txt hatch.con
The source is checked against the pattern editor's limits (8 families, 32
line definitions, 16 values, angles within 180 degrees, lengths 0.005 to
500 with at most two decimals)."""
import re
import sys

HEADER = range(4380, 4396)


def fail(where, text):
    sys.exit(f'{where}: {text}')


def two_decimals(word, where):
    if not re.fullmatch(r'-?\d+(\.\d{1,2})?', word):
        fail(where, f'"{word}" is not a number with at most two decimals')
    return float(word)


def read_patterns(path):
    patterns = []
    names = set()
    for no, raw in enumerate(open(path, encoding='ascii'), 1):
        where = f'{path}:{no}'
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        words = line.split()
        if words[0] == 'pattern':
            if len(words) != 2 or words[1] in names:
                fail(where, 'a pattern needs one name of its own')
            names.add(words[1])
            patterns.append([])
        elif words[0] == 'family':
            if not patterns or len(words) != 2:
                fail(where, 'a family needs a pattern and one angle')
            angle = two_decimals(words[1], where)
            if not -180.1 <= angle <= 180.1:
                fail(where, 'angle out of range')
            patterns[-1].append((angle, []))
        elif words[0] == 'line':
            if not patterns or not patterns[-1] or len(words) < 2:
                fail(where, 'a line needs a family')
            kind = words[1]
            if kind == 'continuous' and len(words) == 2:
                d = (1, 1, 0, [])
            elif kind == 'empty' and len(words) == 2:
                d = (0, 0, 0, [])
            elif kind in ('dash', 'gap') and 4 <= len(words) <= 18:
                values = [two_decimals(w, where) for w in words[2:]]
                if any(not 0.005 <= v <= 500 for v in values):
                    fail(where, 'a length out of range')
                d = (1, len(values), 1 if kind == 'dash' else 0, values)
            else:
                fail(where, f'unknown line "{line}"')
            patterns[-1][-1][1].append(d)
        else:
            fail(where, f'unknown line "{line}"')
    if not patterns:
        fail(path, 'no pattern')
    for p in patterns:
        if not 1 <= len(p) <= 8:
            fail(path, 'a pattern needs 1 to 8 families')
        for _, lines in p:
            if not 1 <= len(lines) <= 32:
                fail(path, 'a family needs 1 to 32 line definitions')
    return patterns


def header_lines(path):
    texts = {}
    for raw in open(path, encoding='ascii'):
        parts = raw.rstrip('\n').split('\t')
        if len(parts) == 3 and parts[0].isdigit() and int(parts[0]) in HEADER:
            texts[int(parts[0])] = parts[2]
    out = []
    for n in HEADER:
        if n not in texts:
            fail(path, f'message {n} is missing')
        t = texts[n]
        out.append(t if t.startswith('#') else '#' + t)
    return out


def main():
    src, messages, target = sys.argv[1:4]
    patterns = read_patterns(src)
    lines = header_lines(messages) + ['', '%d' % len(patterns), '']
    for p in patterns:
        lines.append('%d' % len(p))
        for angle, defs in p:
            lines.append('%1.2f' % angle)
            lines.append('%d' % len(defs))
            for drawn, n, m, values in defs:
                lines.append('  %d' % drawn)
                if not drawn:
                    continue
                if n == 1:
                    lines.append('    1')
                    continue
                lines.append('    %d %d' % (n, m))
                lines.append('    ' + ' '.join('%1.2f' % v for v in values))
        lines.append('')
    lines += ['', '', '']
    with open(target, 'wb') as f:
        f.write('\r\n'.join(lines).encode('ascii'))


if __name__ == '__main__':
    main()
