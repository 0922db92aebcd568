#!/usr/bin/env python3
"""The layer check on scratch trees: it passes a tree that keeps the order
and fails, naming the file, the line and the include, on each kind of
breach."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_layers.py')

LAYERS = """# ground up
core       core
ui/xlayer  xlayer
model2d    model2d
ui         ui
programs   -
apart sketra
"""


def make_tree(top, files):
    for rel, text in {'cmake/layers.txt': LAYERS, **files}.items():
        path = os.path.join(top, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(text)


def run(files):
    with tempfile.TemporaryDirectory() as top:
        make_tree(top, files)
        p = subprocess.run([sys.executable, CHECK, top], stdout=subprocess.PIPE, text=True)
        return p.returncode, p.stdout


GOOD = {
    'core/a.cpp': '#include "core/a.h"\n#include <windows.h>\n',
    'core/a.h': '#pragma once\n',
    'ui/xlayer/x.cpp': '#include "core/a.h"\n#include "ui/xlayer/x.h"\n',
    'ui/w.cpp': '#include "ui/xlayer/x.h"\n#include "model2d/m.h"\n#include "ui/w.h"\n',
    'ui/tests/t.cpp': '#include "ui/w.h"\n#include "core/a.h"\n',
    'programs/main.cpp': '#include "ui/w.h"\n#include "core/a.h"\n',
    'sketra/app/s.cpp': '#include "sketra/app/s.h"\n',
    'ui/CMakeLists.txt': 'add_library(ui STATIC w.cpp)\ntarget_link_libraries(ui PUBLIC model2d xlayer core user32)\n',
    'build/core/x.cpp': '#include "ui/w.h"\n',   # build trees are not sources
}

BREACHES = [
    # (what is added to the good tree, the words the report must hold)
    ({'core/b.cpp': '\n#include "ui/w.h"\n'}, ['core/b.cpp:2:', '"ui/w.h"', 'above']),
    ({'core/tests/t.cpp': '#include "model2d/m.h"\n'}, ['core/tests/t.cpp:1:', '"model2d/m.h"']),
    ({'ui/xlayer/y.h': '#include "ui/w.h"\n'}, ['ui/xlayer/y.h:1:', '"ui/w.h"']),
    ({'model2d/m.cpp': '#include "programs/p.h"\n'}, ['model2d/m.cpp:1:', '"programs/p.h"']),
    ({'ui/u.cpp': '#include "sketra/app/s.h"\n'}, ['ui/u.cpp:1:', 'sketra']),
    ({'sketra/app/t.cpp': '#include "core/a.h"\n'}, ['sketra/app/t.cpp:1:', '"core/a.h"']),
    ({'core/CMakeLists.txt': 'add_library(core STATIC a.cpp)\ntarget_link_libraries(core PUBLIC ui)\n'},
     ['core/CMakeLists.txt:2:', 'links ui']),
    ({'ui/CMakeLists.txt': 'cmake_language(DEFER CALL target_link_libraries model2d INTERFACE ui)\n'},
     ['ui/CMakeLists.txt:1:', 'deferred']),
    ({'ui/ui_neighbours.h': '#pragma once\n'}, ['ui/ui_neighbours.h:1:', 'stand-ins']),
    ({'programs/cmd_standins.cpp': '\n'}, ['programs/cmd_standins.cpp:1:', 'stand-ins']),
]


def main():
    failures = []
    rc, out = run(GOOD)
    if rc != 0:
        failures.append(f'a tree that keeps the order fails:\n{out}')
    for added, words in BREACHES:
        rc, out = run({**GOOD, **added})
        if rc != 1 or not all(w in out for w in words):
            failures.append(f'{sorted(added)}: exit {rc}, wanted 1 and {words} in:\n{out}')
    for f in failures:
        print(f)
    print(f'{len(BREACHES) + 1 - len(failures)} of {len(BREACHES) + 1} trees judged right')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
