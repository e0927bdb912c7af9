#!/usr/bin/env bash
# The loader always arrives at a playable scene: from a fresh save started in free roam, with a
# current car the save names but no template has, and with a scene file that cannot be read.
#   test_loader_arrives.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

arrives='{"wait": 3.0}, {"expect": {"scene": "MainGarage"}}, {"expect": {"field": "MainGarageManager.garageLoaded", "equals": true}}'

run_scenario freeroam_first '[{"wait": 1.0}, {"call": "SceneLoader.Open", "arg": "MainGarage"}, '"$arrives"',
  {"expect": {"store": "CurrentCarID", "equals": "090"}}, {"expect": {"store": "090", "equals": 1}}]' --scene Freeroam

run_scenario unknown_car '[{"wait": 1.0}, {"set": {"store": "CurrentCarID", "string": "777"}},
  {"call": "SceneLoader.Open", "arg": "MainGarage"}, '"$arrives"',
  {"expect": {"store": "CurrentCarID", "equals": "090"}}]'

# A copy of the data with one world that exists but cannot be read.
cp -r "$data" "$work/data"
printf '{"objects": [ {"name": ' >"$work/data/Scenes/Coast.json"
CARSHOP_DATA="$work/data" run_scenario damaged_scene '[{"wait": 1.0}, {"call": "SceneLoader.Open", "arg": "Coast"}, '"$arrives"',
  {"expect": {"text": "MainGarageManager.messageLabel", "equals": "THE MAP COULD NOT BE OPENED"}},
  {"expect": {"active": "MainGarageManager.messageParent", "equals": true}}]'

finish "the loader arrives from a fresh free-roam start, an unknown current car and a damaged scene file"
