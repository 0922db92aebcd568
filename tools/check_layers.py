#!/usr/bin/env python3
"""Holds the source tree to the layer order of cmake/layers.txt.

    check_layers.py [TOP]

Every C++ source and header below a library's folder (its tests included)
may include headers of its own library and of the libraries below it, never
of one above it; a folder marked "apart" includes only its own headers, and
no other folder includes its headers.  Each CMakeLists.txt of a library
links only library targets below it.  No source is a file of stand-ins or
of names borrowed from a neighbour (named "*_neighbours.*" or "*standins*"):
a name is defined by the module that owns it.  Every breach is printed as
"file:line: ..." and the exit code is 1; 0 when the tree keeps the rule.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK = re.compile(r'target_link_libraries\s*\(([^)]*)\)', re.S)
SOURCE_ENDINGS = ('.cpp', '.h', '.hpp', '.c', '.inc')
BORROWED = re.compile(r'(_neighbours\.|standins)', re.I)


def read_layers(top):
    """[(folder, target)] ground up, and the folders that stand apart."""
    layers, apart = [], []
    path = os.path.join(top, 'cmake', 'layers.txt')
    with open(path, encoding='utf-8') as f:
        for raw in f:
            words = raw.split('#', 1)[0].split()
            if not words:
                continue
            if words[0] == 'apart' and len(words) == 2:
                apart.append(words[1])
            elif len(words) == 2:
                layers.append((words[0], None if words[1] == '-' else words[1]))
            else:
                raise SystemExit(f'{path}: bad line: {raw.strip()}')
    return layers, apart


class Layers:
    def __init__(self, top):
        layers, apart = read_layers(top)
        self.rank = {folder: i for i, (folder, _) in enumerate(layers)}
        self.apart = set(apart)
        self.folders = sorted(list(self.rank) + apart, key=len, reverse=True)
        self.target_rank = {t: i for i, (_, t) in enumerate(layers) if t}
        self.target_folder = {t: f for f, t in layers if t}

    def owner(self, rel):
        """The library folder a path (relative to the top, '/'-separated) lies in."""
        for folder in self.folders:
            if rel == folder or rel.startswith(folder + '/'):
                return folder
        return None

    def breach(self, src_folder, inc_folder):
        """Why src_folder may not include from inc_folder, or None."""
        if inc_folder is None or inc_folder == src_folder:
            return None
        if src_folder in self.apart:
            return f'{src_folder}/ is a program of its own and includes only its own headers'
        if inc_folder in self.apart:
            return f'{inc_folder}/ is a program of its own; its headers serve it alone'
        if self.rank[inc_folder] > self.rank[src_folder]:
            return f'{inc_folder}/ lies above {src_folder}/ in cmake/layers.txt'
        return None


def source_files(top, layers):
    skip = {'.git'}
    for root, dirs, files in os.walk(top):
        rel_root = os.path.relpath(root, top).replace(os.sep, '/')
        if rel_root == '.':
            rel_root = ''
        dirs[:] = [d for d in dirs if d not in skip and not d.startswith('build')]
        for name in files:
            rel = f'{rel_root}/{name}' if rel_root else name
            if layers.owner(rel) is None:
                continue
            yield rel


def check_includes(top, layers, rel, out):
    src = layers.owner(rel)
    with open(os.path.join(top, rel), encoding='utf-8', errors='replace') as f:
        for lineno, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            why = layers.breach(src, layers.owner(inc))
            if why:
                out.append(f'{rel}:{lineno}: includes "{inc}": {why}')


def check_links(top, layers, rel, out):
    src = layers.owner(rel)
    if src in layers.apart or src not in layers.rank:
        return
    with open(os.path.join(top, rel), encoding='utf-8') as f:
        text = f.read()
    if 'cmake_language(DEFER' in text.replace(' ', ''):
        line = text[:text.index('cmake_language')].count('\n') + 1
        out.append(f'{rel}:{line}: a deferred call: links are made where the library is defined')
    for m in LINK.finditer(text):
        line = text[:m.start()].count('\n') + 1
        for word in m.group(1).split()[1:]:
            folder = layers.target_folder.get(word)
            if folder is None:
                continue
            why = layers.breach(src, folder)
            if why:
                out.append(f'{rel}:{line}: links {word}: {why}')


def main(argv):
    top = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    layers = Layers(top)
    breaches = []
    for rel in sorted(source_files(top, layers)):
        if rel.endswith(SOURCE_ENDINGS):
            if BORROWED.search(os.path.basename(rel)):
                breaches.append(f'{rel}:1: a file of stand-ins or borrowed names: '
                                'its names belong in the modules that own them')
            check_includes(top, layers, rel, breaches)
        elif os.path.basename(rel) == 'CMakeLists.txt':
            check_links(top, layers, rel, breaches)
    for b in breaches:
        print(b)
    if breaches:
        print(f'{len(breaches)} breach(es) of the layer order')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
