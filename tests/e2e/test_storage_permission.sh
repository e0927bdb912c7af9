#!/usr/bin/env bash
# The garage's storage-permission check: with its files readable nothing shows; without its probe
# resource the permission window covers the garage, and a granted answer restarts the garage.
#   test_storage_permission.sh <carshop>
set -uo pipefail

carshop=$(realpath "$1")
data=$(cd "$(dirname "$0")/../../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
cd "$work"
failures=0
run() {  # run NAME SCRIPT
  printf '%s\n' "$2" >"$work/$1.json"
  if ! "$carshop" --headless --seed 1 --save "$work/$1.db" --script "$work/$1.json" >"$work/$1.out" 2>&1; then
    echo "FAIL: $1" >&2
    sed 's/^/    /' "$work/$1.out" >&2
    failures=$((failures + 1))
  fi
}
P=/UIRoot/StoragePermission

run readable '[{"wait": 1.0}, {"expect": {"active": "'$P'/Required", "equals": false}},
  {"expect": {"active": "/UIRoot/TopBar", "equals": true}}, {"expect": {"errors": 0}}]'

cp -r "$data" "$work/data"
rm "$work/data/Resources/Misc/TestObject.json"
CARSHOP_DATA="$work/data" run unreadable '[{"wait": 1.0},
  {"expect": {"active": "'$P'/Required", "equals": true}}, {"expect": {"active": "/UIRoot/TopBar", "equals": false}},
  {"expect": {"active": "/UIRoot/MainMenu/MainButtons", "equals": false}},
  {"click": "'$P'/Required/Frame/Ask/AllowButton"}, {"wait": 0.1},
  {"expect": {"active": "'$P'/ThankYou", "equals": true}}, {"expect": {"active": "'$P'/Required", "equals": false}},
  {"wait": 1.5}, {"expect": {"scene": "MainGarage"}}, {"expect": {"active": "'$P'/ThankYou", "equals": false}},
  {"expect": {"store": "DeniedPermission", "exists": false}}, {"expect": {"errors": 0}}]'

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "the storage-permission check passes silently and, without access, asks and restarts the garage"
