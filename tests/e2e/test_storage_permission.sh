#!/usr/bin/env bash
# The garage's storage-permission check: with its files readable nothing shows; without its probe
# resource the permission window covers the garage, and a granted answer restarts the garage.
#   test_storage_permission.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
P=/UIRoot/StoragePermission

run_scenario readable '[{"wait": 1.0}, {"expect": {"active": "'$P'/Required", "equals": false}},
  {"expect": {"active": "/UIRoot/TopBar", "equals": true}}, {"expect": {"errors": 0}}]'

cp -r "$data" "$work/data"
rm "$work/data/Resources/Misc/TestObject.json"
CARSHOP_DATA="$work/data" run_scenario unreadable '[{"wait": 1.0},
  {"expect": {"active": "'$P'/Required", "equals": true}}, {"expect": {"active": "/UIRoot/TopBar", "equals": false}},
  {"expect": {"active": "/UIRoot/MainMenu/MainButtons", "equals": false}},
  {"click": "'$P'/Required/Frame/Ask/AllowButton"}, {"wait": 0.1},
  {"expect": {"active": "'$P'/ThankYou", "equals": true}}, {"expect": {"active": "'$P'/Required", "equals": false}},
  {"wait": 1.5}, {"expect": {"scene": "MainGarage"}}, {"expect": {"active": "'$P'/ThankYou", "equals": false}},
  {"expect": {"store": "DeniedPermission", "exists": false}}, {"expect": {"errors": 0}}]'

finish "the storage-permission check passes silently and, without access, asks and restarts the garage"
