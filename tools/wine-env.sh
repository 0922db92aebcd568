#!/bin/sh
# Private Wine environment of one build tree: a Wine prefix, an Xvfb display
# and a persistent wineserver, all kept under DIR (normally <build>/wine).
#
#   wine-env.sh start DIR   make the prefix on first use, start Xvfb (unless
#                           DIR/display names a live one) and `wineserver -p`
#   wine-env.sh stop DIR    stop the wineserver and the Xvfb started here
#   wine-env.sh exec DIR PROGRAM ARGS...
#                           run a Windows program inside that environment
#   wine-env.sh run DIR PROGRAM ARGS...
#                           the same, its output passed on when it ends
#   wine-env.sh pool DIR N COMMAND ARGS...
#                           runs COMMAND in one of N environments DIR/1..DIR/N
#                           that no other pool command holds at the time (each
#                           has its own Xvfb, so keys typed there reach only
#                           this command's windows), started when first used;
#                           the environment's directory is in QUORLIN_WINE_DIR
#   wine-env.sh pool-stop DIR
#                           stops every environment of the pool DIR
#   wine-env.sh once DIR PROGRAM ARGS...
#                           start, run (as run) and stop again: a build step
#                           that needs a display leaves nothing running
#
# Nothing outside DIR is read or written: WINEPREFIX, DISPLAY and the X
# authority all point into it.
set -eu
cmd=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2

export WINEPREFIX="$dir/prefix"
# Wine's own messages are off; QUORLIN_WINEDEBUG chooses others (e.g.
# "-all,err+all") when a start or a fault is to be looked into.
export WINEDEBUG=${QUORLIN_WINEDEBUG:--all}
export WINEARCH=win64
# No Gecko or Mono installer prompts, no crash dialog waiting for a person.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Every Windows program starts without address-space randomisation: with it,
# now and then a library lands where Wine must map its shared pages and the
# start fails before the program runs.  A system that refuses to turn it off
# (a sandbox without the personality call) starts programs as they are.
norandom=
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom="setarch $(uname -m) -R"; fi

display_alive() {
  [ -f "$dir/display" ] || return 1
  d=$(cat "$dir/display")
  [ -f "$dir/xvfb.pid" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null && return 0
  # A display that was handed in (the user's own) is used as it is.
  [ ! -f "$dir/xvfb.pid" ] && [ -n "$d" ] && return 0
  return 1
}

start_xvfb() {
  rm -f "$dir/display" "$dir/xvfb.pid"
  # -displayfd lets Xvfb choose a free display number, so several build trees
  # can run their tests at once.
  fifo="$dir/xvfb.fd"
  rm -f "$fifo"
  # QUORLIN_SCREEN gives another screen size (WIDTHxHEIGHTxDEPTH).  The
  # screen's pixels are kept in the file DIR/Xvfb_screen0 (XWD layout), where
  # a test can watch them change faster than screenshots could be taken.
  Xvfb -displayfd 3 -screen 0 "${QUORLIN_SCREEN:-1280x1024x24}" -nolisten tcp -noreset -fbdir "$dir" \
       3>"$fifo" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  n=0
  while [ ! -s "$fifo" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  if [ ! -s "$fifo" ]; then echo "Xvfb did not start (see $dir/xvfb.log)" >&2; exit 1; fi
  echo ":$(head -n 1 "$fifo" | tr -d ' \n')" >"$dir/display"
  rm -f "$fifo"
}

# A test program (QUORLIN_TEST_LIMIT set, see core/tests/test_watchdog.cpp)
# names the test it hangs in.  One that hangs outside its tests (at its
# start or exit, or while its environment is made) is stopped here ten
# seconds after its own watchdog would have ended it, still before ctest's
# timeout (which kills without a word), and named in hung-tests.txt.  The
# time counts from the first step of a test that takes several (pool-run
# starts the environment, then runs the program): QUORLIN_TEST_END.
#   limited COMMAND ARGS...   its status; 124 or 137 when it was stopped
limited() {
  if [ -z "${QUORLIN_TEST_LIMIT:-}" ]; then
    "$@"
    return
  fi
  if [ -z "${QUORLIN_TEST_END:-}" ]; then
    QUORLIN_TEST_END=$(( $(date +%s) + QUORLIN_TEST_LIMIT + 10 ))
    export QUORLIN_TEST_END
  fi
  left=$(( QUORLIN_TEST_END - $(date +%s) ))
  [ "$left" -gt 0 ] || left=1
  # The program's own watchdog counts from the program's start: it gets
  # what is left of the test's time, so that the time its environment took
  # to be made does not carry it past ctest's timeout.
  inner=$(( left > 20 ? left - 10 : 10 ))
  lrc=0
  QUORLIN_TEST_LIMIT=$inner timeout --foreground -k 3 "$left" "$@" || lrc=$?
  return "$lrc"
}

#   note_hang WHAT   on the error output and in <build>/hung-tests.txt
note_hang() {
  line="$1, stopped after $((QUORLIN_TEST_LIMIT + 10)) s"
  echo "$line" >&2
  bin=${QUORLIN_BINARY_DIR:-}
  bin=${bin#Z:}
  if [ -n "$bin" ] && [ -d "$bin" ]; then echo "$line" >>"$bin/hung-tests.txt"; fi
}

case "$cmd" in
start)
  if ! display_alive; then
    if [ -n "${QUORLIN_USE_DISPLAY:-}" ]; then
      echo "$QUORLIN_USE_DISPLAY" >"$dir/display"; rm -f "$dir/xvfb.pid"
    else
      start_xvfb
    fi
  fi
  export DISPLAY="$(cat "$dir/display")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    $norandom wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 || true
    wineserver -w
    $norandom wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    wineserver -w
  fi
  if [ -z "${QUORLIN_USE_DISPLAY:-}" ] && [ ! -f "$WINEPREFIX/.unmanaged" ]; then
    # Xvfb has no window manager; unmanaged windows hide and close in
    # milliseconds instead of the seconds Wine waits for a manager's answer.
    $norandom wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.unmanaged"
  fi
  # A persistent server makes each later process start cost milliseconds.
  wineserver -p </dev/null >/dev/null 2>&1 || true  # already running
  ;;
stop)
  wineserver -k 2>/dev/null || true
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid" "$dir/display"
  fi
  ;;
exec)
  [ -f "$dir/display" ] && export DISPLAY="$(cat "$dir/display")"
  exec $norandom wine "$@"
  ;;
run)
  # As exec, for callers that read the output through a pipe (ctest): the
  # desktop process that Wine starts for the first window lives on with the
  # wineserver and keeps the standard handles it inherited, so the output goes
  # through a file and the pipe closes when the program ends.
  [ -f "$dir/display" ] && export DISPLAY="$(cat "$dir/display")"
  out=$(mktemp "$dir/run.XXXXXX")
  set +e
  limited $norandom wine "$@" <&0 >"$out" 2>&1
  rc=$?
  set -e
  if [ -n "${QUORLIN_TEST_LIMIT:-}" ] && { [ $rc -eq 124 ] || [ $rc -eq 137 ]; }; then
    # What the test program wrote tells how far it came.
    if grep -q '^\[==========\] .* ran\.' "$out"; then
      note_hang "$(basename "$1"): hung at its exit, after its tests"
    elif grep -q '^\[==========\] Running' "$out"; then
      note_hang "$(basename "$1"): hung outside its watchdog, within its tests"
    else
      note_hang "$(basename "$1"): hung at its start, before its first test"
    fi >>"$out" 2>&1
  fi
  cat "$out"
  rm -f "$out"
  exit $rc
  ;;
pool|pool-run)
  count=$1
  shift
  # A display given by the user is one screen: its commands take turns.
  [ -n "${QUORLIN_USE_DISPLAY:-}" ] && count=1 && unset CTEST_RESOURCE_GROUP_0_DISPLAYS
  # Each environment is held through a lock on its lock file (fd 9), which
  # the system releases when this shell ends, also when it is killed.  No
  # child keeps the descriptor, so Xvfb and the wineserver never hold it.
  # Under ctest with the resource file of tools/test.sh, ctest hands out the
  # displays ("id:K,slots:1") so a test starts, and its timeout runs, only
  # once one is free; the lock then only guards against other runs.
  given=${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}
  given=${given#id:}
  given=${given%%,*}
  case $given in
  ''|*[!0-9]*) given= ;;
  esac
  if [ -n "$given" ]; then
    mkdir -p "$dir/$given"
    exec 9>"$dir/$given/lock"
    flock 9
    i=$given
  else
    while :; do
      i=1
      while [ "$i" -le "$count" ]; do
        mkdir -p "$dir/$i"
        exec 9>"$dir/$i/lock"
        if flock -n 9; then break 2; fi
        exec 9>&-
        i=$((i + 1))
      done
      sleep 0.2
    done
  fi
  set +e
  limited "$0" start "$dir/$i" 9>&- </dev/null
  rc=$?
  if [ $rc -ne 0 ]; then
    if [ -n "${QUORLIN_TEST_LIMIT:-}" ] && { [ $rc -eq 124 ] || [ $rc -eq 137 ]; }; then
      note_hang "$(basename "${1:-}"): hung while its environment $dir/$i was made"
    fi
    exit $rc
  fi
  if [ "$cmd" = pool-run ]; then
    "$0" run "$dir/$i" "$@" 9>&-
  else
    QUORLIN_WINE_DIR="$dir/$i" "$@" 9>&-
  fi
  rc=$?
  exit $rc
  ;;
once)
  "$0" start "$dir" </dev/null
  set +e
  "$0" run "$dir" "$@"
  rc=$?
  set -e
  "$0" stop "$dir"
  exit $rc
  ;;
pool-stop)
  for env in "$dir"/*/; do
    [ -d "$env" ] && "$0" stop "$env"
  done
  ;;
*)
  echo "usage: wine-env.sh start|stop|exec|run|once|pool|pool-run|pool-stop DIR [...]" >&2
  exit 2
  ;;
esac
