#!/usr/bin/env bash
# A long random-input soak under the address and undefined-behaviour sanitizers:
#   tools/soak.sh SECONDS SEED [--binary CARSHOP]
# Runs monkey scripts (tools/monkey/make_script.py) one after another on one save for SECONDS of
# wall time: run k uses seed SEED+k, each about 10 minutes of game time. A run fails on any
# engine error line, sanitizer report, crash, or a hang (no end within 15 minutes); the message
# names its seed and the command that replays it. Exit status 0 when no run failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ $# -ge 2 ] || { sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
seconds=$1 seed=$2
shift 2
binary=""
if [ "${1:-}" = "--binary" ]; then binary=$(realpath "$2"); fi
[[ "$seconds" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || { echo "soak.sh: SECONDS and SEED are whole numbers" >&2; exit 2; }

if [ -z "$binary" ]; then
  cmake --preset asan >/dev/null || exit 1
  nice cmake --build --preset asan --target carshop -- -j"${CARSHOP_JOBS:-4}" >build/soak-build.log 2>&1 || { tail -30 build/soak-build.log >&2; exit 1; }
  binary=$root/build/asan/carshop
fi

work=${CARSHOP_SOAK_DIR:-$(mktemp -d /tmp/carshop-soak-XXXXXX)}
mkdir -p "$work"
export XDG_DATA_HOME="$work/xdg"
# The game reads a copy of the data taken now: the tree may change while a long soak runs.
rm -rf "$work/data" && cp -r "$root/data" "$work/data"
export CARSHOP_DATA="$work/data"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export CARSHOP_MONKEY_LOG=1
game_seconds=${CARSHOP_SOAK_GAME_SECONDS:-600}
end=$(($(date +%s) + seconds))
runs=0
frames=0
echo "soak: $binary, seeds from $seed, $seconds s, in $work"
# CARSHOP_SOAK_RUNS=N makes exactly N runs whatever the time (the suite's short soak).
more() {
  if [ -n "${CARSHOP_SOAK_RUNS:-}" ]; then [ $runs -lt "$CARSHOP_SOAK_RUNS" ]; else [ "$(date +%s)" -lt "$end" ]; fi
}
while more; do
  s=$((seed + runs))
  python3 tools/monkey/make_script.py "$s" "$game_seconds" >"$work/monkey-$s.json"
  timeout --signal=KILL 900 nice "$binary" --headless --seed "$s" --save "$work/save.db" --script "$work/monkey-$s.json" --stats \
    >"$work/run-$s.log" 2>&1
  status=$?
  runs=$((runs + 1))
  n=$(sed -n 's/^\([0-9]*\) frames, .*/\1/p' "$work/run-$s.log")
  frames=$((frames + ${n:-0}))
  # The player may quit (a key bound to a quit button): the run ends there, as a normal end.
  quit=""
  if [ $status -eq 1 ] && grep -q "^carshop: script .*: the game quit during step" "$work/run-$s.log" &&
    [ "$(grep -c '^carshop: ' "$work/run-$s.log")" -eq 1 ]; then
    quit=yes
    status=0
    quits=$((${quits:-0} + 1))
  fi
  if [ $status -ne 0 ] || grep -qE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|^error: " "$work/run-$s.log"; then
    echo "FAIL: soak run with seed $s (status $status$([ $status -eq 137 ] && echo ', a hang or a kill')):" >&2
    grep -E "ERROR|runtime error|^error: |^carshop: " "$work/run-$s.log" | head -20 >&2
    echo "  the last actions:" >&2
    grep "^monkey:" "$work/run-$s.log" | tail -8 | sed 's/^/    /' >&2
    echo "  replay: python3 tools/monkey/make_script.py $s $game_seconds > m.json && $binary --headless --seed $s --save <copy of $work/save.db before the run> --script m.json" >&2
    echo "  log: $work/run-$s.log" >&2
    exit 1
  fi
done
echo "soak passed: $runs runs (seeds $seed to $((seed + runs - 1))), $frames frames, $seconds s, no failure${quits:+ ($quits ended by quitting)}"
