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
# A test program that hangs is stopped by its watchdog, which names the test
# in hung-tests.txt (tools/wine-env.sh names one that hangs at its start or
# exit); ctest runs a failed test once more.  At the end the run lists the
# hangs, also those that passed the second time, and the tests that passed
# only on their second try.
rm -f "$build/hung-tests.txt"
set +e
ctest --output-on-failure -j "$jobs" --resource-spec-file "$build/displays.json" --repeat until-pass:2 "$@"
rc=$?
set -e
if [ -s "$build/hung-tests.txt" ]; then
  echo "Tests that hung and were stopped by their watchdog:"
  cat "$build/hung-tests.txt"
fi
second=$(python3 "$top/tools/second_tries.py" "$build/Testing/Temporary/LastTest.log" 2>/dev/null || true)
if [ -n "$second" ]; then
  echo "Tests that passed only on their second try:"
  echo "$second"
fi
# The fuzz targets of the file readers, built natively in a tree of their
# own: each over its corpus and kept findings, then 20 seconds of fuzzing.
echo "Fuzz targets of the file readers:"
if ! QUORLIN_FUZZ_BUILD_DIR="$build/fuzz-native" "$top/tools/fuzz.sh" --check; then
  rc=1
fi
exit $rc
