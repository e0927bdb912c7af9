#!/usr/bin/env bash
# The generator check catches what it is there for, on a copy of the tree: a generated file edited
# by hand, one deleted, one left over in a generated folder, and a generator whose output changed
# without its files being written again. Each is named and the check exits 1.
#   test_generator_check.sh <carshop (unused)>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
mkdir repo
cp -r "$root/tools" "$root/data" repo/

# check NAME EXPECTED-LINE...: the copy's check fails and prints every expected line.
check() {
  local name=$1
  shift
  if python3 repo/tools/make_all.py --check --json-only >"$work/$name.out" 2>&1; then
    fail "$name: the check passed"
  fi
  for line in "$@"; do
    grep -qxF "$line" "$work/$name.out" || fail "$name: no line \"$line\" in:$(sed 's/^/    /' "$work/$name.out")"
  done
}

sed -i 's/"OpenCars"/"OpenGarage"/' repo/data/Scenes/CarShop.json
rm repo/data/Resources/Race/RaceMenu.json
echo '{"name": "Old"}' >repo/data/Resources/World/Freeroam/OldBlock.json
check by_hand "data/Scenes/CarShop.json: differs from what the generators write" \
  "data/Resources/Race/RaceMenu.json: written by the generators but not in the repository" \
  "data/Resources/World/Freeroam/OldBlock.json: no generator writes it any more"

rm -rf repo/data && cp -r "$data" repo/data
sed -i 's/"garageOperation": operation/"garageOperation": operation + "Now"/' repo/tools/props/make_shop_scenes.py
check generator_changed "data/Scenes/CarShop.json: differs from what the generators write" \
  "data/Scenes/TuningShop.json: differs from what the generators write"
grep -q "OpenCarsNow" "$data/Scenes/CarShop.json" && fail "the check wrote into the repository's data"

finish "the generator check names a hand edit, a missing file, a left-over file and a changed generator"
