#!/usr/bin/env bash
# A short random-input soak: two seeded monkey scripts, about a minute of game time each, one
# after the other on one save. Under the sanitizer build this is the sanitizer soak; tools/soak.sh
# runs the long one.
#   test_monkey_soak.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
CARSHOP_SOAK_DIR=$work CARSHOP_SOAK_RUNS=2 CARSHOP_SOAK_GAME_SECONDS=60 "$root/tools/soak.sh" 0 "${CARSHOP_SOAK_SEED:-101}" --binary "$carshop"
status=$?
# Whatever the monkey pressed, no balance ends below zero.
if [ ! -f "$work/save.db" ]; then
  echo "FAIL: the soak left no save to check" >&2
  exit 1
fi
negative=$("$carshop" save export --save "$work/save.db" | python3 -c '
import json, sys
rows = json.load(sys.stdin)
print(" ".join("%s=%s" % (r["key"], r["value"]) for r in rows
               if (r["key"] == "Cash" or r["key"].endswith("Diamond")) and r["type"] == "int" and r["value"] < 0))')
if [ -n "$negative" ]; then
  echo "FAIL: a balance went below zero after the soak: $negative" >&2
  exit 1
fi
exit $status
