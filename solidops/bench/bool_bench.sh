#!/bin/sh
# Runs the Boolean benchmark and times manifold-3d on the same pairs.
#   bool_bench.sh BENCH_EXE [PAIRS [MAX_SIDES [MAX_GRID [TOUCHING]]]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
shift
"$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$exe" "${1:-1000}" "${2:-5000}" "${3:-40}" "${4:-200}" bool_bench.txt
modules=$QUORLIN_BINARY_DIR/npm/node_modules
if [ ! -f "$modules/manifold-3d/manifold.js" ]; then
  echo "manifold-3d is not installed in $modules: run tools/setup.sh" >&2
  exit 1
fi
node "$here/bool_bench.mjs" bool_bench.txt "$modules/manifold-3d"
