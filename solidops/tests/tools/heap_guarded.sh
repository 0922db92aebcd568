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
# Wine's own error lines go into each case's log, telling why a case that
# never reached its program failed to start.
echo "$list" | xargs -P 4 -n 1 sh -c '
  QUORLIN_WINEDEBUG=-all,err+all "$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$exe" --gtest_color=no --gtest_filter="$0" > "guarded-$0.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    # A case whose program wrote nothing never reached it: Wine failed to start it.
    grep -q "^\[==========\] Running" "guarded-$0.log" ||
      echo "(no output of the program: it did not start)" >> "guarded-$0.log"
    echo "FAILED $0 with exit status $rc (guarded-$0.log):"; tail -n 30 "guarded-$0.log"; exit 255
  fi'
echo "$(echo "$list" | wc -l) cases passed with guarded blocks"
