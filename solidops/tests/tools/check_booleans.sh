#!/bin/sh
# The Booleans of the dump program compared with manifold-3d under node;
# numpy takes the volumes.
#   check_booleans.sh DUMP_EXE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
rm -f booleans.txt manifold.jsonl
"$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$1" booleans.txt
modules=$QUORLIN_BINARY_DIR/npm/node_modules
if [ ! -f "$modules/manifold-3d/manifold.js" ]; then
  echo "manifold-3d is not installed in $modules: run tools/setup.sh" >&2
  exit 1
fi
node "$here/bool_manifold.mjs" booleans.txt "$modules/manifold-3d" > manifold.jsonl
/usr/bin/python3 "$here/bool_compare.py" booleans.txt manifold.jsonl
