#!/bin/sh
# Builds the fuzz targets of the file readers natively (clang, libFuzzer,
# address and undefined-behaviour sanitizers) and runs them.
#   tools/fuzz.sh [MINUTES [TARGET ...]]
#                             each target (or those named) MINUTES long
#                             (default 10), in parallel, then a table:
#                             executions, line coverage of the reader's
#                             files, findings.
#   tools/fuzz.sh --check     each target over its corpus and the kept
#                             findings, then 20 seconds of fuzzing (the
#                             test command's run).
# A target's dictionary of keywords, when it has one, is fuzz/dict/<target>.dict.
# The build tree is QUORLIN_FUZZ_BUILD_DIR, or build-fuzz/.  Findings are
# written to the run folder (QUORLIN_FUZZ_RUN_DIR, or <build>/runs); an
# input that found a fault belongs in fuzz/regressions/<target>/ once mended.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_FUZZ_BUILD_DIR:-$top/build-fuzz}
mode=long
minutes=10
case "${1:-}" in
  --check) mode=check ;;
  "") ;;
  *) minutes=$1; shift ;;
esac
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DQUORLIN_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fi
# The build's output is kept, and its end shown when it fails.
if ! cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-3}" >"$build/build.log" 2>&1; then
  echo "The fuzz targets did not build (the whole output is in $build/build.log):" >&2
  tail -n 40 "$build/build.log" >&2
  exit 1
fi
run=${QUORLIN_FUZZ_RUN_DIR:-$build/runs}
rm -rf "$run"
mkdir -p "$run"
targets=$(cd "$top/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
if [ "$mode" = long ] && [ $# -gt 0 ]; then
  for t in "$@"; do
    [ -f "$top/fuzz/fuzz_$t.cpp" ] || { echo "no fuzz target $t" >&2; exit 2; }
  done
  targets=$*
fi
seconds=$((minutes * 60))
[ "$mode" = check ] && seconds=20
jobs=${QUORLIN_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 4)}

# One target: the corpus and the kept findings first (each must pass),
# then fuzzing from a scratch copy of the corpus.
run_target() {
  t=$1
  d=$run/$t
  mkdir -p "$d/corpus" "$d/found"
  exe=$build/fuzz/fuzz_$t
  # The target's own temporary files (inputs, sketra's work files), removed
  # after the run.
  mkdir -p "$d/tmp"
  export TMPDIR="$d/tmp"
  opts="-timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1"
  rc=0
  # Each kept finding runs alone, so that what the leak check at exit sees
  # is left by that input, not hidden by the inputs run after it.
  for seeds in "$top/fuzz/corpus/$t" "$top/fuzz/regressions/$t"/*; do
    [ -e "$seeds" ] || continue
    [ ! -d "$seeds" ] || [ -n "$(ls "$seeds")" ] || continue
    (cd "$d" && LLVM_PROFILE_FILE="$d/seeds-%p.profraw" "$exe" $opts -runs=0 "$seeds" >"$d/seeds.log" 2>&1) || rc=1
    [ $rc = 0 ] || { cp "$d/seeds.log" "$d/fuzz.log"; echo $rc >"$d/rc"; rm -rf "$d/tmp"; return 0; }
  done
  cp -r "$top/fuzz/corpus/$t/." "$d/corpus/" 2>/dev/null || true
  [ ! -f "$top/fuzz/dict/$t.dict" ] || opts="$opts -dict=$top/fuzz/dict/$t.dict"
  (cd "$d" && LLVM_PROFILE_FILE="$d/fuzz.profraw" "$exe" $opts -max_total_time="$seconds" \
      -artifact_prefix="$d/found/" "$d/corpus" >"$d/fuzz.log" 2>&1) || rc=1
  echo $rc >"$d/rc"
  rm -rf "$d/tmp"
}

pending=""
count=0
for t in $targets; do
  run_target "$t" &
  pending="$pending $!"
  count=$((count + 1))
  if [ $count -ge "$jobs" ]; then
    wait
    count=0
  fi
done
wait

# The table: executions, line coverage of the reader's own files, findings.
failed=0
printf '%-22s %12s %9s  %s\n' target executions coverage findings
for t in $targets; do
  d=$run/$t
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$d/fuzz.log" | tail -1)
  # Slow units (past 10 s, yet within the time-out) are kept but are no
  # finding.
  found=$(ls "$d/found" 2>/dev/null | grep -vc '^slow-unit-' || true)
  rc=$(cat "$d/rc" 2>/dev/null || echo 1)
  cover=-
  if command -v llvm-profdata-14 >/dev/null 2>&1 && ls "$d"/*.profraw >/dev/null 2>&1; then
    llvm-profdata-14 merge -sparse "$d"/*.profraw -o "$d/all.profdata" 2>/dev/null &&
    # The rows of the reader's own files (named from the source folder),
    # their lines added up.
    cover=$(llvm-cov-14 report "$build/fuzz/fuzz_$t" -instr-profile="$d/all.profdata" 2>/dev/null |
            awk -v files="$(cat "$build/fuzz/fuzz_$t.reader")" '
              BEGIN { n = split(files, f, " ") }
              { for (i = 1; i <= n; i++)
                  if ($1 == f[i] || substr($1, length($1) - length(f[i])) == "/" f[i]) {
                    lines += $(NF - 5); missed += $(NF - 4) } }
              END { if (lines) printf "%.1f%%", 100 * (lines - missed) / lines; else print "-" }') ||
      cover=-
  fi
  what=none
  if [ "$rc" != 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    what=$(grep -m1 -E 'ERROR: |runtime error|SUMMARY|ALARM' "$d/fuzz.log" | cut -c1-100)
    [ -n "$what" ] || what="see $d/fuzz.log"
  fi
  printf '%-22s %12s %9s  %s\n' "$t" "${execs:-0}" "$cover" "$what"
done
exit $failed
