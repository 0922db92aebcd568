#!/bin/sh
# partprog_tool end to end: write "tmp0.fbw", run ballbearing01 under Wine in
# a scratch directory, and check the dump of its "tmp1.fbw".
set -eu
bin=$QUORLIN_BINARY_DIR
work=$QUORLIN_TEST_DIR
mkdir -p "$work/scratch"
values=20,47,14,1,25,42,0,0,0,0,0,0,28,39,0.5
run() {
  "$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$bin/partprog/harness/partprog_tool.exe" \
    run "Z:$bin/partprog/ballbearings1/ballbearing01.exe" "Z:$work/scratch" \
    --values $values "$@" | tr -d '\r'
}
run --mode 2 --codes 0 >"$work/2d.txt"
run --mode 3 --codes 0 >"$work/3d.txt"
fail=0
check() {  # file, pattern, count
  n=$(grep -c "$2" "$1" || true)
  if [ "$n" != "$3" ]; then echo "$1: $3 lines matching '$2' expected, $n found"; fail=1; fi
}
check "$work/2d.txt" '^2d header 2$' 1
check "$work/2d.txt" '^line ' 40
check "$work/2d.txt" '^arc ' 14
check "$work/2d.txt" '^hatch ' 4
check "$work/2d.txt" '^point ' 9
check "$work/3d.txt" '^3d flags 13$' 1
check "$work/3d.txt" '^class ' 54
check "$work/3d.txt" '^class 4 place .* move (7, ' 10
# The tool's own tmp0 writer and dump of a file.
"$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$bin/partprog/harness/partprog_tool.exe" \
  tmp0 "Z:$work/scratch/t.fbw" --mode 3 --values 1,2 --codes 4 --units none
size=$(wc -c <"$work/scratch/t.fbw")
if [ "$size" != 36 ]; then echo "tmp0 of 36 bytes expected, $size written"; fail=1; fi
exit $fail
