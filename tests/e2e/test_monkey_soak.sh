#!/usr/bin/env bash
# A short random-input soak: two seeded monkey scripts, about a minute of game time each, one
# after the other on one save. Under the sanitizer build this is the sanitizer soak; tools/soak.sh
# runs the long one.
#   test_monkey_soak.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
CARSHOP_SOAK_DIR=$work CARSHOP_SOAK_RUNS=2 CARSHOP_SOAK_GAME_SECONDS=60 "$root/tools/soak.sh" 0 "${CARSHOP_SOAK_SEED:-101}" --binary "$carshop"
