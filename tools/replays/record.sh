#!/usr/bin/env bash
# Records the drives that the suite replays with --check (tests/e2e/replays/*.replay), each from
# its scenario script on a fresh save. Run it after a change that is meant to alter driving, the
# worlds or traffic, and commit the new recordings with that change:
#   tools/replays/record.sh [build/dev/carshop]
set -euo pipefail
cd "$(dirname "$0")/../.."
carshop=$(realpath "${1:-build/dev/carshop}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in tests/e2e/replays/*.script.json; do
  name=$(basename "$script" .script.json)
  rm -f "$work"/save.db*
  (cd "$work" && XDG_DATA_HOME="$work/xdg" "$carshop" --headless --seed 7 --save "$work/save.db" \
    --script "$OLDPWD/$script" --record "$OLDPWD/tests/e2e/replays/$name.replay" >/dev/null)
  echo "recorded tests/e2e/replays/$name.replay"
done
