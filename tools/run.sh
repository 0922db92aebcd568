#!/bin/sh
# Builds quorlin, lays out the installation image, registers it in a Wine
# prefix of the build tree and starts the program there.
#   tools/run.sh [quorlin arguments...]
# The program runs on $DISPLAY when there is one, otherwise on a private Xvfb
# display (so that it still starts).  Its working directory is <build>/work.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_BUILD_DIR:-$top/build}
"$top/tools/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake"
fi
cmake --build "$build" --parallel --target image
cmake --install "$build" >/dev/null
wdir="$build/run-wine"
if [ -n "${DISPLAY:-}" ]; then
  QUORLIN_USE_DISPLAY=$DISPLAY "$top/tools/wine-env.sh" start "$wdir"
else
  "$top/tools/wine-env.sh" start "$wdir"
fi
"$top/tools/wine-env.sh" exec "$wdir" reg add 'HKLM\SOFTWARE\Quorlin\Quorlin\en' \
  /v Path /t REG_SZ /d "Z:$build/image" /f >/dev/null
mkdir -p "$build/work"
cd "$build/work"
set +e
"$top/tools/wine-env.sh" exec "$wdir" "$build/image/bin/quorlin.exe" "$@"
rc=$?
set -e
[ -n "${QUORLIN_KEEP_WINE:-}" ] || "$top/tools/wine-env.sh" stop "$wdir"
exit $rc
