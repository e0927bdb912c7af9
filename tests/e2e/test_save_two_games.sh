#!/usr/bin/env bash
# Two games on one save: the second is told plainly and exits 1 without touching it, so it cannot
# write its older copy back over the first's purchases. The save tools wait their turn the same way.
#   test_save_two_games.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
save="$work/save.db"

run "first start" 0 --headless --save "$save" --frames 5 || finish "-"
printf '[{"set": {"store": "Cash", "int": 5000}}, {"frames": 2}, {"wait": 100000}]\n' >first.json
"$carshop" --headless --save "$save" --script first.json >first.out 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ "$(sqlite3 "$save" "SELECT ivalue FROM entries WHERE key = 'Cash'" 2>/dev/null)" = 5000 ] && break
  command -v sqlite3 >/dev/null || { sleep 2; break; }
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the first game did not keep running"
cp "$save" before.db

printf '[{"set": {"store": "Cash", "int": 1}}, {"set": {"store": "Bought", "int": 1}}, {"frames": 2}]\n' >second.json
run "second game" 1 --headless --save "$save" --script second.json
contains "second game" "$err" "another copy of the game has it open"
printf '[{"key": "Cash", "type": "int", "value": 7}]\n' >import.json
run "import beside a running game" 1 save import import.json --save "$save"
contains "import beside a running game" "$err" "another copy of the game has it open"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
run "export after" 0 save export --save "$save"
python3 - "$out" <<'PY' || fail "the refused games changed the save"
import json, sys
entries = {e["key"]: e["value"] for e in json.loads(sys.argv[1])}
if entries.get("Cash") != 5000 or "Bought" in entries:
    print(f"    Cash {entries.get('Cash')}, Bought {entries.get('Bought')}", file=sys.stderr)
    sys.exit(1)
PY
finish "two games on one save: all passed"
