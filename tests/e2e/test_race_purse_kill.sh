#!/usr/bin/env bash
# The race's money survives a kill at any moment: the game enters a race (its fee), finishes it
# first (its prize) and is killed (SIGKILL) at the fee, at the prize and at random moments in
# between. Each save must then read as one of: no race, the fee alone, or the fee and the whole
# prize with the race settled; and the game must open it again.
#   test_race_purse_kill.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

if ! command -v sqlite3 >/dev/null; then
  echo "SKIP: the sqlite3 tool is needed to watch the save while the game runs" >&2
  exit 0
fi

# The fee is taken at 5 s of the race and the prize paid at 412 s: a headless run takes about a
# second of real time between the two, where most random kills land.
CASH=10000 FEE=500 PRIZE=3000
race='[
  {"set": {"store": "Cash", "int": '$CASH'}},
  {"set": {"store": "RaceDifficulty", "int": 1}},
  {"wait": 12.0},
  {"expect": {"field": "UiManager.running", "equals": true}},
  {"wait": 400.0},
  {"set": {"field": "/Cars/Car0:TrackManager._progressDistance", "float": 0.0}},
  {"set": {"field": "/Cars/Car1:TrackManager._progressDistance", "float": 0.0}},
  {"set": {"field": "/Cars/Car2:TrackManager._progressDistance", "float": 0.0}},
  {"set": {"field": "/Cars/Car3:TrackManager._progressDistance", "float": 8500.0}},
  {"frames": 2},
  {"expect": {"field": "UiManager.finished", "equals": true}},
  {"expect": {"field": "RacePurse.prizeWon", "equals": '$PRIZE'}},
  {"wait": 100000}]'
printf '%s\n' "$race" >"$work/race.json"

stored() {
  sqlite3 "$1" "SELECT ivalue FROM entries WHERE key = '$2'" 2>/dev/null
}

# race_and_kill NAME WHEN: WHEN is "key=value" (kill once the save shows it) or a delay in seconds.
race_and_kill() {
  local name=$1 when=$2 save="$work/$1.db"
  rm -f "$save" "$save-wal" "$save-shm"
  "$carshop" --headless --seed 7 --scene Race --save "$save" --script "$work/race.json" >"$work/$name.out" 2>&1 &
  pid=$!
  case "$when" in
    *=*)
      local key=${when%%=*} value=${when#*=} seen=""
      for _ in $(seq 1 2000); do
        kill -0 "$pid" 2>/dev/null || break
        if [ "$(stored "$save" "$key")" = "$value" ]; then seen=yes; break; fi
        sleep 0.01
      done
      [ -n "$seen" ] || fail "$name: the save never showed $key = $value"
      ;;
    *) sleep "$when" ;;
  esac
  if ! kill -9 "$pid" 2>/dev/null; then
    fail "$name: the game had stopped before the kill"
    sed 's/^/    /' "$work/$name.out" >&2
  fi
  wait "$pid" 2>/dev/null
  pid=""
  check "$name" "$save"
}

fee_alone=0 paid=0
check() {  # check NAME SAVE: the save is one of the states a kill may leave
  local name=$1 save=$2
  "$carshop" save export --save "$save" >"$work/$name.json" 2>"$work/$name.err" || {
    fail "$name: the save tool cannot read the save after the kill"
    return
  }
  local state
  state=$(python3 - "$work/$name.json" <<'PY'
import json, sys
v = {e["key"]: e["value"] for e in json.load(open(sys.argv[1]))}
print(v.get("Cash", "-"), v.get("RaceEntries", 0), v.get("RacePrizesPaid", 0), int("RaceBestRaceRingRacer" in v))
PY
)
  case "$state" in
    "- 0 0 0" | "$CASH 0 0 0") ;;
    "$((CASH - FEE)) 1 0 0") fee_alone=$((fee_alone + 1)) ;;
    "$((CASH - FEE + PRIZE)) 1 1 1") paid=$((paid + 1)) ;;
    *) fail "$name: after the kill the save reads cash, races, settled, race time kept = $state" ;;
  esac
  "$carshop" --headless --save "$save" --scene Race --frames 5 >"$work/$name.reopen" 2>&1 ||
    fail "$name: the game cannot open the save after the kill"
}

race_and_kill at-fee RaceEntries=1
race_and_kill at-prize RacePrizesPaid=1
# Random moments over the whole race, its end included (seeded: the same moments every run).
RANDOM=31
for k in $(seq 1 10); do
  race_and_kill "random-$k" "$((RANDOM % 2)).$(printf '%02d' $((RANDOM % 100)))"
done
[ "$paid" -ge 1 ] || fail "no kill came after the prize"
[ "$fee_alone" -ge 1 ] || fail "no kill came between the fee and the prize"
echo "states after the kills: $fee_alone with the fee alone, $paid with the fee and the prize"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
