#!/usr/bin/env bash
# A few kills at random moments of a session of purchases: every purchase whole or absent after
# each. tools/kill_soak.sh 100 SEED is the long run.
#   test_kill_random.sh <carshop>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exec "$root/tools/kill_soak.sh" 4 "${CARSHOP_KILL_SEED:-11}" --binary "$1"
