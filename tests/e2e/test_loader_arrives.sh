#!/usr/bin/env bash
# The loader always arrives at a playable scene: from a fresh save started in free roam, with a
# current car the save names but no template has, and with a scene file that cannot be read.
#   test_loader_arrives.sh <carshop>
set -uo pipefail

carshop=$(realpath "$1")
data=$(cd "$(dirname "$0")/../../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
cd "$work"

failures=0
# run NAME SCRIPT [options...]: a headless run on a fresh save of its own.
run() {
  local name=$1 script=$2
  shift 2
  printf '%s\n' "$script" >"$work/$name.json"
  if ! "$carshop" --headless --seed 1 --save "$work/$name.db" --script "$work/$name.json" "$@" >"$work/$name.out" 2>&1; then
    echo "FAIL: $name" >&2
    sed 's/^/    /' "$work/$name.out" >&2
    failures=$((failures + 1))
  fi
}

arrives='{"wait": 3.0}, {"expect": {"scene": "MainGarage"}}, {"expect": {"field": "MainGarageManager.garageLoaded", "equals": true}}'

run freeroam_first '[{"wait": 1.0}, {"call": "SceneLoader.Open", "arg": "MainGarage"}, '"$arrives"',
  {"expect": {"store": "CurrentCarID", "equals": "090"}}, {"expect": {"store": "090", "equals": 1}}]' --scene Freeroam

run unknown_car '[{"wait": 1.0}, {"set": {"store": "CurrentCarID", "string": "777"}},
  {"call": "SceneLoader.Open", "arg": "MainGarage"}, '"$arrives"',
  {"expect": {"store": "CurrentCarID", "equals": "090"}}]'

# A copy of the data with one world that exists but cannot be read.
cp -r "$data" "$work/data"
printf '{"objects": [ {"name": ' >"$work/data/Scenes/Coast.json"
CARSHOP_DATA="$work/data" run damaged_scene '[{"wait": 1.0}, {"call": "SceneLoader.Open", "arg": "Coast"}, '"$arrives"',
  {"expect": {"text": "MainGarageManager.messageLabel", "equals": "THE MAP COULD NOT BE OPENED"}},
  {"expect": {"active": "MainGarageManager.messageParent", "equals": true}}]'

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "the loader arrives from a fresh free-roam start, an unknown current car and a damaged scene file"
