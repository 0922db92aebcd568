#!/bin/sh
# Runs the cases of the guarded kernel test program that FILTER selects, each
# in a process of its own, four at a time; any case that fails or faults
# fails the check.
#   heap_guarded.sh GUARDED_TEST_EXE FILTER
set -eu
exe=$1
filter=$2
# The cases read their data through Windows paths.
export QUORLIN_SOURCE_DIR="Z:$QUORLIN_SOURCE_DIR" QUORLIN_BINARY_DIR="Z:$QUORLIN_BINARY_DIR" \
       QUORLIN_TEST_DIR="Z:$QUORLIN_TEST_DIR" QUORLIN_TEST_LIMIT=120
list=$("$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$exe" --gtest_list_tests --gtest_filter="$filter" |
       tr -d '\r' | awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
[ -n "$list" ] || { echo "no cases listed" >&2; exit 1; }
export exe
echo "$list" | xargs -P 4 -n 1 sh -c '
  "$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$exe" --gtest_color=no --gtest_filter="$0" > "guarded-$0.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    # A case that wrote nothing never reached its program: Wine failed to start it.
    [ -s "guarded-$0.log" ] || echo "(no output: the program did not start)" >> "guarded-$0.log"
    echo "FAILED $0 with exit status $rc (guarded-$0.log):"; tail -n 30 "guarded-$0.log"; exit 255
  fi'
echo "$(echo "$list" | wc -l) cases passed with guarded blocks"
