#!/bin/sh
# Builds everything and runs every test under Wine on a private Xvfb display.
#   tools/test.sh [ctest arguments...]
# Installs the missing Debian packages first (tools/setup.sh).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_BUILD_DIR:-$top/build}
"$top/tools/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake"
fi
cmake --build "$build" --parallel
cmake --install "$build" >/dev/null
jobs=$(nproc 2>/dev/null || echo 4)
cd "$build"
# displays.json: the private displays of the typed tests, handed out by ctest.
ctest --output-on-failure -j "$jobs" --resource-spec-file "$build/displays.json" "$@"
