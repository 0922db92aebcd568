#!/usr/bin/env python3
"""The picture generator turns a source into drawing files of the layout the
drawing reader walks, and refuses faulty sources naming the line (each case
a small source with one fault)."""
import os
import struct
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
failures = []


def run(source, out):
    with open(os.path.join(out, 'pictures.txt'), 'w') as f:
        f.write(source)
    return subprocess.run([sys.executable, os.path.join(TOOLS, 'gen_pictures.py'),
                           os.path.join(out, 'pictures.txt'), os.path.join(out, 'dwb')],
                          capture_output=True, text=True)


GOOD = """picture box 10 5
pen 3 1
line 0 0 10 0 10 5
arc 5 2 1 350 10
dim 0 -2 10 -2
text 4 -6 2 L
"""

with tempfile.TemporaryDirectory() as tmp:
    r = run(GOOD, tmp)
    if r.returncode != 0:
        failures.append(f'good source refused: {r.stderr}')
    else:
        b = open(os.path.join(tmp, 'dwb', 'box.dwb'), 'rb').read()
        if struct.unpack_from('<i', b, 0)[0] != 100146:
            failures.append('no drawing magic')
        header = struct.unpack_from('<35h', b, 4)
        at = 4 + 70 + 140 + 26 * header[3]
        zoom = struct.unpack_from('<4f', b, at)
        at += 304
        kinds = []
        while True:
            head = struct.unpack_from('<9h', b, at)
            at += 18
            if head[0] == 0:
                break
            ints = struct.unpack_from(f'<{head[5]}h', b, at)
            at += 2 * head[5] + head[6]
            wide = head[0] == 3 or (head[0] == 2 and ints[1] != 1)
            reals = struct.unpack_from(f'<{head[7]}{"d" if wide else "f"}', b, at)
            at += head[7] * (8 if wide else 4)
            kinds.append((head[0], head[1], reals))
        if at != len(b):
            failures.append(f'{len(b) - at} bytes after the end chunk')
        # line, arc, the dimension's line and two heads, the text
        if [k for k, _, _ in kinds] != [2, 3, 2, 2, 2, 7]:
            failures.append(f'entities {kinds}')
        elif kinds[1][2][3:] != (350, 370):
            failures.append(f'arc angles {kinds[1][2]}')
        if not (zoom[0] < -0.5 and zoom[1] < -6 and zoom[2] > 10 and zoom[3] > 5):
            failures.append(f'zoom {zoom} does not hold the figure')
        if any(c != 3 for _, c, _ in kinds):
            failures.append('pen colour not taken')

    # Levels: each name once, numbered after "0", the elements after a
    # "level" line on it.
    r = run('picture lv 10 5\nline 0 0 1 0\nlevel walls\nline 0 1 1 1\nlevel axes\narc 0 0 1 0 90\n'
            'level walls\nline 0 2 1 2\n', tmp)
    if r.returncode != 0:
        failures.append(f'levels refused: {r.stderr}')
    else:
        b = open(os.path.join(tmp, 'dwb', 'lv.dwb'), 'rb').read()
        header = struct.unpack_from('<35h', b, 4)
        levels = [(b[at:at + 20].rstrip(b'\0').decode(), struct.unpack_from('<3h', b, at + 20)[2])
                  for at in range(4 + 70 + 140, 4 + 70 + 140 + 26 * header[3], 26)]
        if levels != [('0', 0), ('walls', 1), ('axes', 2)]:
            failures.append(f'levels {levels}')
        at = 4 + 70 + 140 + 26 * header[3] + 304
        on = []
        while True:
            head = struct.unpack_from('<9h', b, at)
            if head[0] == 0:
                break
            on.append(head[3])
            at += 18 + 2 * head[5] + head[6] + 8 * head[7]
        if on != [0, 1, 2, 1]:
            failures.append(f'entity levels {on}')

    faults = {
        'element before a picture': 'line 0 0 1 1\n',
        'unknown element': 'picture a 1 1\nsquare 0 0 1\n',
        'odd point count': 'picture a 1 1\nline 0 0 1 1 2\n',
        'not a number': 'picture a 1 1\ncircle 0 x 1\n',
        'picture twice': 'picture a 1 1\nline 0 0 1 1\npicture a 1 1\nline 0 0 1 1\n',
        'empty picture': 'picture a 1 1\n',
        'bad colour': 'picture a 1 1\npen 0 1\nline 0 0 1 1\n',
        'zero radius': 'picture a 1 1\ncircle 0 0 0\n',
        'text without text': 'picture a 1 1\ntext 0 0 1\n',
        'arrow of one point': 'picture a 1 1\narrow 1 1 1 1\n',
        'level without a name': 'picture a 1 1\nlevel\nline 0 0 1 1\n',
    }
    for what, source in faults.items():
        r = run(source, tmp)
        if r.returncode == 0 or 'pictures.txt:' not in r.stderr:
            failures.append(f'{what}: exit {r.returncode} {r.stderr.strip()}')


def dimension_labels(source, name):
    """The dimensions of a picture of the source, each as its direction
    ('across', 'up' or 'slanted') and the label of the text that follows it."""
    out, dims, inside = {}, [], False
    for line in source.splitlines():
        words = line.split()
        if words[:1] == ['picture']:
            inside = words[1] == name
        elif inside and words[:1] == ['dim']:
            x0, y0, x1, y1 = (float(v) for v in words[1:5])
            dims.append('up' if x0 == x1 else 'across' if y0 == y1 else 'slanted')
        elif inside and words[:1] == ['text'] and dims:
            out[dims.pop()] = words[4]
    return out


# The box dialog's picture labels its edges as the box is placed and the
# manual names them: x the width, y the height, z the length towards the
# viewer of the front view.
with open(os.path.join(os.path.dirname(TOOLS), 'data', 'vol3', 'pictures.txt')) as f:
    box = dimension_labels(f.read(), 'v3_0')
if box != {'across': 'x', 'up': 'y', 'slanted': 'z'}:
    failures.append(f'the box picture labels its edges {box}')

if failures:
    print('\n'.join(failures))
    sys.exit(1)
