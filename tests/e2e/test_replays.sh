#!/usr/bin/env bash
# The recorded drives still play the same: each tests/e2e/replays/*.replay replays headless with
# --check; and a change to the traffic is caught at a named frame. test_replays.sh <carshop>
# (Re-record with tools/replays/record.sh after a change that is meant to alter driving.)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
here=$root/tests/e2e

for replay in "$here"/replays/*.replay; do
  name=$(basename "$replay" .replay)
  if ! "$carshop" --headless --replay "$replay" --check >"$work/out" 2>"$work/err"; then
    fail "$name no longer plays as recorded:"
    sed 's/^/    /' "$work/err" >&2
  fi
  grep -q "poses matched" "$work/out" || fail "$name: no poses were compared"
done

# Twice in a row: nothing of one playback leaks into the next.
"$carshop" --headless --replay "$here/replays/city_traffic.replay" --check >/dev/null 2>"$work/err" ||
  fail "the city drive did not play the same a second time: $(cat "$work/err")"

# The same city drive in a world whose traffic near the start drives 1 km/h faster.
data="$work/data"
cp -r "$root/data" "$data"
python3 - "$data/Resources/World/Freeroam/Lanes.lanes.json" <<'PY'
import json, math, sys
path = sys.argv[1]
graph = json.load(open(path))
for lane in graph["lanes"]:
    x, _, z = lane["points"][0]
    if math.hypot(x + 300, z + 78.6) < 400:
        lane["speed"] = lane["speed"] + 1
json.dump(graph, open(path, "w"))
PY
if CARSHOP_DATA="$data" "$carshop" --headless --replay "$here/replays/city_traffic.replay" --check >"$work/out" 2>"$work/err"; then
  fail "faster traffic was not noticed"
else
  grep -q "frame [0-9]" "$work/err" || { fail "the difference names no frame:"; sed 's/^/    /' "$work/err" >&2; }
fi

finish "replays: all played as recorded"
