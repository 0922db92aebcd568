#!/usr/bin/env python3
"""Every file `cmake --install` takes from the build tree is built by the
target `image`, so that building that target alone (tools/run.sh) and
installing never stops on a file that was not made.

    check_image.py BUILD_DIR [NINJA]

Reads the install scripts (cmake_install.cmake) of the build tree and the
files of ninja's graph of the target `image`; names each installed file of the build
tree that is not among them.  Fails as well when either list comes out
empty, so that a change of either format cannot make the check pass unseen.
"""
import os
import re
import subprocess
import sys

INSTALL = re.compile(r'file\(INSTALL\b(.*?)\)\s*$', re.S | re.M)
QUOTED = re.compile(r'"([^"]*)"')


def installed_files(build):
    """Absolute paths of the build tree's files the install scripts copy."""
    found = set()
    for root, _dirs, files in os.walk(build):
        if 'cmake_install.cmake' not in files:
            continue
        with open(os.path.join(root, 'cmake_install.cmake'), encoding='utf-8') as f:
            text = f.read()
        for m in INSTALL.finditer(text):
            body = m.group(1)
            at = body.find(' FILES')
            if at < 0:
                continue
            for path in QUOTED.findall(body[at:]):
                path = os.path.normpath(path) if path else ''
                if path.startswith(build + os.sep):
                    found.add(path)
    return found


LABEL = re.compile(r'^"[^"]*" \[label="([^"]*)"\]$', re.M)


def image_inputs(build, ninja):
    """Every file ninja builds or reads on the way to `image`: the nodes of
    its dependency graph (build outputs are named relative to the tree)."""
    out = subprocess.run([ninja, '-C', build, '-t', 'graph', 'image'],
                         check=True, capture_output=True, text=True).stdout
    return {os.path.normpath(os.path.join(build, name)) for name in LABEL.findall(out)}


def main():
    build = os.path.realpath(sys.argv[1])
    ninja = sys.argv[2] if len(sys.argv) > 2 else 'ninja'
    installed = installed_files(build)
    inputs = image_inputs(build, ninja)
    if not installed or not inputs:
        print(f'found {len(installed)} installed files of the build tree and '
              f'{len(inputs)} inputs of the target image: expected both')
        return 1
    missing = sorted(installed - inputs)
    for path in missing:
        print(f'installed but not built by the target image: {os.path.relpath(path, build)}')
    if missing:
        print('(install programs with q_install_program; generated data belongs to a target of data/)')
        return 1
    print(f'{len(installed)} installed files of the build tree, all built by the target image')
    return 0


if __name__ == '__main__':
    sys.exit(main())
