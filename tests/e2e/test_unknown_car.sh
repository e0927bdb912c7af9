#!/usr/bin/env bash
# A save whose current car this game does not have (an edited or imported save), opened straight
# in a scene that builds the car: the car is mended where it is built, in every such scene, with
# one warning and no error, to an owned car of the game, else to "090".
#   test_unknown_car.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# scene | saved current car | another car the save owns ("" for none) | the car expected
cases="Freeroam 999 - 090
Canyon 999 - 090
Coast 999 - 090
TuningShop 999 - 090
Freeroam 999 030 030
Freeroam ../090 - 090"

while read -r scene saved owned want; do
  name="$scene-$(echo "$saved" | tr -c 'a-z0-9\n' _)-$owned"
  rows="[{\"key\": \"CurrentCarID\", \"type\": \"string\", \"value\": \"$saved\"}"
  [ "$owned" != "-" ] && rows="$rows, {\"key\": \"$owned\", \"type\": \"int\", \"value\": 1}"
  printf '%s]\n' "$rows" >"$work/$name.rows.json"
  "$carshop" save import "$work/$name.rows.json" --save "$work/$name.db" >/dev/null 2>&1 || { fail "$name: save import"; continue; }
  script="[{\"wait\": 2}, {\"expect\": {\"errors\": 0}},
    {\"expect\": {\"store\": \"CurrentCarID\", \"equals\": \"$want\"}},
    {\"expect\": {\"field\": \"TheManager.currentCarID\", \"equals\": \"$want\"}},
    {\"expect\": {\"store\": \"$want\", \"equals\": 1}}]"
  printf '%s\n' "$script" >"$work/$name.json"
  if ! "$carshop" --headless --seed 1 --scene "$scene" --save "$work/$name.db" --script "$work/$name.json" \
    >"$work/$name.out" 2>&1 || ! grep -q "steps passed" "$work/$name.out"; then
    fail "$name: the scene did not start clean on car \"$want\""
    grep -v "^monkey" "$work/$name.out" | head -8 | sed 's/^/    /' >&2
    continue
  fi
  n=$(grep -c "error" "$work/$name.out")
  [ "$n" -eq 0 ] || fail "$name: $n error lines"
  w=$(grep -c "the saved current car \"$saved\"" "$work/$name.out")
  [ "$w" -eq 1 ] || fail "$name: the unknown car was reported $w times, not once"
done <<<"$cases"

[ $failures -eq 0 ] && echo "unknown current car: all scenes mend it"
exit $((failures > 0))
