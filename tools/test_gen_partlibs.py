#!/usr/bin/env python3
"""The part library generator writes the file format the part command reads
and refuses faulty sources (each case a small source with one fault); the
shipped sources all generate."""
import glob
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
SOURCES = sorted(glob.glob(os.path.join(TOOLS, '..', 'data', 'parts', '*.txt')))
failures = []


def run(source, out):
    src = os.path.join(out, 'src.txt')
    with open(src, 'w') as f:
        f.write(source)
    return subprocess.run([sys.executable, os.path.join(TOOLS, 'gen_partlibs.py'), '--some', os.path.join(out, 'pdt'),
                           src],
                          capture_output=True, text=True)


GOOD = """library nut
program hexnut01
standard ISO 4032; Hexagon nuts; 2012
select Thread
name Nut <> m<m>
separator -;1
attribute Standard; ISO 4032
attribute Height; <m>
option View; Front view; Top view
column P
var F; d; Thread diameter
var F; m; Height
var C; s; Width across flats
var A; d1; s; Minor diameter; = d - 1.0825 * P + s * 0
table d P m s
M10 10 1.5 8.4 16/17
M12 12 1.75 10.8 18/19
end
"""

EXPECTED = ("<exe>\r\nhexnut01;exe\r\n<endsec>\r\n<units>\r\n0\r\n<endsec>\r\n<select>\r\nThread\r\nM10 M12\r\n"
            "<endsec>\r\n<opt>\r\nView\r\nFront view\r\nTop view\r\n<endsec>\r\n<name>\r\nNut <> m<m>\r\n-;1\r\n"
            "<endsec>\r\n<attrib>\r\nStandard;ISO 4032\r\nHeight;<m>\r\n<endsec>\r\n<var>\r\nF;d;Thread diameter\r\n"
            "F;m;Height\r\nC;s;Width across flats\r\nA;d1;s;Minor diameter\r\n<endsec>\r\n<data>\r\n"
            "M10\r\n10 8.4 16 17 <> 8.37625 8.37625 <>\r\nM12\r\n12 10.8 18 19 <> 10.1056 10.1056 <>\r\n<endsec>\r\n")

# (what is wrong, the text replaced, its replacement, a word of the message)
FAULTS = [
    ("one value fewer than the program reads", "var F; m; Height\n", "", "reads 4"),
    ("an option group the program does not have", "option View; Front view; Top view\n",
     "option View; Front view; Top view; Side view\n", "selection strings"),
    ("a row name twice", "M12 12 1.75", "M10 12 1.75", "twice"),
    ("a list where one number belongs", "M12 12 1.75 10.8 18", "M12 12 1.75 10.8/11 18/19", "not a list"),
    ("one number where a list belongs", "M10 10 1.5 8.4 16/17", "M10 10 1.5 8.4 16", "needs a list"),
    ("a cell that is no number", "M12 12 1.75", "M12 x 1.75", "not a number"),
    ("a row short of a cell", "M12 12 1.75 10.8 18/19", "M12 12 1.75 10.8", "cells"),
    ("a line over 179 characters", "name Nut <> m<m>", "name Nut " + "x" * 176, "characters"),
    ("no standard attribute", "attribute Standard; ISO 4032\n", "", "Standard"),
    ("an unknown program", "program hexnut01", "program hexnut99", "unknown program"),
    ("a rule that fails", "= d - 1.0825 * P + s * 0", "= d - q", "rule"),
    ("a description that ends with its name", "var F; m; Height\n", "var F; m; Height m\n", "ends with its name"),
    ("a description that ends with its name in the other case", "var F; m; Height\n", "var F; m; Height M\n",
     "ends with its name"),
]

# Rows of the shipped libraries as their standards' tables give them (each
# checked by hand against the table as known here): a change of one of
# them must be a correction listed where the session's work is reported.
SHIPPED_ROWS = [
    ('iso4032', 'M10', {'m': 8.4, 's': 16}),
    ('din315', 'M8', {'d2': 16, 'e': 39, 'h': 20, 'h1': 10}),
    ('din630h', '1216K', {'ds': 70, 'D': 140, 'B': 26, 'Ls': 46, 'Nf': 95, 'ND': 105, 'Nw': 15, 'WD': 112,
                          'Wt': 1.75}),
    ('din715', '52210', {'dc': 40, 'D': 78, 'H': 39, 'Bc': 9}),
    ('din935', 'M20', {'m': 22, 'w': 16, 'n': 4.5, 's': 30, 'de': 28}),
    ('din1587', 'M16', {'h': 28, 's': 24, 'm': 13, 'D': 23}),
    ('iso2341b', '10', {'dk': 18, 'dh': 3.2, 'c': 2, 'k': 4, 'le': 4.5}),
    ('channel10', '200', {'b': 75, 's': 8.5, 't': 11.5, 'e': 20.1}),
    ('en10055', '100', {'s': 11, 'e': 27.4}),
]


def shipped_row(path, row):
    """The fixed values of one row of a written library, by variable name:
    those of the variables before its first one of another kind (after a
    choice the cells no longer line up with the variables)."""
    lines = open(path, newline='').read().split('\r\n')
    names = []
    for line in lines[lines.index('<var>') + 1:lines.index('<endsec>', lines.index('<var>'))]:
        kind, name = line.split(';')[:2]
        if kind != 'F':
            break
        names.append(name)
    data = lines.index('<data>')
    at = lines.index(row, data)
    return {n: float(v) for n, v in zip(names, lines[at + 1].split())}


with tempfile.TemporaryDirectory() as tmp:
    r = run(GOOD, tmp)
    if r.returncode != 0:
        failures.append(f'good source refused: {r.stderr}')
    else:
        text = open(os.path.join(tmp, 'pdt', 'nut.pdt'), newline='').read()
        body = text[text.index('<exe>'):]
        if body != EXPECTED:
            failures.append(f'library text differs:\n{body!r}\n{EXPECTED!r}')
        manifest = open(os.path.join(tmp, 'pdt', 'libraries.txt')).read()
        if manifest.strip() != 'nut hexnut01':
            failures.append(f'manifest: {manifest!r}')
    # A library made like another keeps its lines and replaces the kinds
    # given again: here its program's name and its rows.
    r = run(GOOD + "library nut2\nlike nut\nprogram hexnut02\ntable d P m s\nM16 16 2 14.8 24/25\nend\n", tmp)
    if r.returncode != 0:
        failures.append(f'a library made like another refused: {r.stderr}')
    else:
        text = open(os.path.join(tmp, 'pdt', 'nut2.pdt'), newline='').read()
        body = text[text.index('<exe>'):]
        base = EXPECTED.replace('hexnut01', 'hexnut02').replace('M10 M12', 'M16')
        want = base[:base.index('<data>') + len('<data>\r\n')] + 'M16\r\n16 14.8 24 25 <> 13.835 13.835 <>\r\n<endsec>\r\n'
        if body != want:
            failures.append(f'library made like another:\n{body!r}\n{want!r}')
    # The codes a library may offer are those partprog/suite/views.txt names
    # as views: the ball's code 2 draws its centre lines alone.
    ball = ("library ball\nprogram pin07\nstandard ISO 3290-1; Balls; 2014\nselect Ball diameter\nname Ball <>\n"
            "attribute Standard; ISO 3290-1\noption View; Section; Outline\nvar F; d; Ball diameter\ntable d\n1 1\nend\n")
    r = run(ball, tmp)
    if r.returncode != 0:
        failures.append(f'the ball with its two views refused: {r.stderr}')
    r = run(ball.replace("Section; Outline", "Section; Outline; Centre lines only"), tmp)
    if r.returncode == 0 or 'selection strings' not in r.stderr:
        failures.append(f'a code that draws no view offered: ({r.returncode}, {r.stderr.strip()})')
    for what, old, new, word in FAULTS:
        if old not in GOOD:
            failures.append(f'{what}: the case does not apply')
            continue
        r = run(GOOD.replace(old, new, 1), tmp)
        if r.returncode == 0 or word not in r.stderr:
            failures.append(f'{what}: accepted or unexplained ({r.returncode}, {r.stderr.strip()})')
    # Every shipped source generates.
    r = subprocess.run([sys.executable, os.path.join(TOOLS, 'gen_partlibs.py'), os.path.join(tmp, 'all')] + SOURCES,
                       capture_output=True, text=True)
    if r.returncode != 0:
        failures.append(f'shipped sources refused: {r.stderr}')
    else:
        for lib, row, want in SHIPPED_ROWS:
            got = shipped_row(os.path.join(tmp, 'all', lib + '.pdt'), row)
            for name, value in want.items():
                if got.get(name) != value:
                    failures.append(f'{lib} {row}: {name} {got.get(name)}, the table has {value}')
        # The part dialog's summary lists every fixed variable by its
        # description: a value the program does not read says so.
        for path in glob.glob(os.path.join(tmp, 'all', '*.pdt')):
            lines = open(path, newline='').read().split('\r\n')
            for line in lines[lines.index('<var>') + 1:lines.index('<endsec>', lines.index('<var>'))]:
                if line.split(';')[-1].strip().lower() == 'unused':
                    failures.append(f'{os.path.basename(path)}: {line!r} shows as "Unused" in the summary')
    # Without one of them the programs it serves have no library: refused.
    for left_out in SOURCES:
        if os.path.basename(left_out) != 'nuts.txt':
            continue
        rest = [s for s in SOURCES if s != left_out]
        r = subprocess.run([sys.executable, os.path.join(TOOLS, 'gen_partlibs.py'), os.path.join(tmp, 'less')] + rest,
                           capture_output=True, text=True)
        if r.returncode == 0 or 'hexnut01' not in r.stderr:
            failures.append(f'a program without a library accepted: {r.returncode} {r.stderr.strip()}')

for f in failures:
    print('FAIL', f)
print(f'{len(FAULTS)} faults checked, {len(failures)} failures')
sys.exit(1 if failures else 0)
