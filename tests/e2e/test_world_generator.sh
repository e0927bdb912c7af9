#!/usr/bin/env bash
# The world generator is deterministic and its output is what the repository holds: run it on a
# copy of the tree and compare every file it writes.
#   test_world_generator.sh <carshop binary>   (the binary is not used)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/tools" "$root/data" "$work/"
# Scrub what the generator writes, so a file it stopped writing shows up too.
rm -rf "$work/data/Resources/World/Freeroam" "$work/data/Resources/World/Canyon" "$work/data/Resources/World/Coast" \
  "$work/data/Resources/CashParents" "$work/data/Resources/Events/EventStarters/0" \
  "$work/data/Scenes/Freeroam.json" "$work/data/Scenes/Canyon.json" "$work/data/Scenes/Coast.json" \
  "$work/data/Resources/Misc/OffroadParent.json" "$work/data/Resources/Misc/MainBuildingAtlasDay.png" \
  "$work/data/Resources/Misc/MainBuildingAtlasNight.png"
python3 "$work/tools/world/make_worlds.py" >/dev/null
status=0
for p in data/Scenes/Freeroam.json data/Scenes/Canyon.json data/Scenes/Coast.json data/Resources/World \
         data/Resources/CashParents data/Resources/Events/EventStarters/0 data/Resources/Misc/OffroadParent.json \
         data/Resources/Misc/MainBuildingAtlasDay.png data/Resources/Misc/MainBuildingAtlasNight.png; do
  if ! diff -r -q "$root/$p" "$work/$p"; then
    echo "generated $p differs from the repository's: run python3 tools/world/make_worlds.py and commit" >&2
    status=1
  fi
done
exit $status
