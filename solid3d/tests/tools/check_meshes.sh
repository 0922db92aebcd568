#!/bin/sh
# The meshes of the dump program read back by two independent tools: numpy
# (closed, oriented loops, tessellation, volume) and the manifold-3d package
# under node (a manifold, its volume and genus).
#   check_meshes.sh DUMP_EXE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dump=$1
rm -f meshes.txt
"$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$dump" meshes.txt
if ! /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
  echo "numpy for /usr/bin/python3 is missing (Debian package python3-numpy): run tools/setup.sh" >&2
  exit 1
fi
/usr/bin/python3 "$here/check_meshes.py" meshes.txt
modules=$QUORLIN_BINARY_DIR/npm/node_modules
if [ ! -f "$modules/manifold-3d/manifold.js" ]; then
  echo "manifold-3d is not installed in $modules: run tools/setup.sh" >&2
  exit 1
fi
node "$here/check_manifold.mjs" meshes.txt "$modules/manifold-3d"
