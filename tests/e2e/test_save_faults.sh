#!/usr/bin/env bash
# The save's faults while playing and at start: a run whose writes cannot reach the disk fails
# with a count of what was lost, the save keeps everything committed before, and places that
# cannot hold a save are named as such.
#   test_save_faults.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# ---- the file size limit reached mid-run (as a full disk): exit 1, the loss counted ----
save="$work/full.db"
"$carshop" --headless --save "$save" --frames 5 >/dev/null 2>&1 || fail "the first run failed"
printf '[{"set": {"store": "Cash", "int": 4321}}, {"frames": 2}]\n' >before.json
"$carshop" --headless --save "$save" --script before.json >/dev/null 2>&1 || fail "the run before the limit failed"
"$carshop" save export --save "$save" >before.export 2>/dev/null || fail "the save cannot be exported"
python3 - <<'PY' >fill.json
import json
steps = [{"set": {"store": "Big%03d" % i, "string": "x" * 4000}} for i in range(150)]
steps += [{"frames": 1}, {"set": {"store": "Cash", "int": 1}}, {"set": {"store": "Cash", "int": 2}},
          {"expect": {"store": "Cash", "equals": 2}}, {"frames": 90}]
json.dump(steps, open("/dev/stdout", "w"))
PY
# As a player meets it: no signal set aside beforehand. The game itself ignores SIGXFSZ, so the
# write fails with EFBIG as on a full disk.
(ulimit -f 120; exec "$carshop" --headless --save "$save" --script fill.json) >full.out 2>&1
status=$?
[ $status -eq 1 ] || fail "a run that could not save exited with $status, not 1"
# The script's 152 writes to 151 keys at least (the game may add its own).
lost=$(sed -n "s|^carshop: \([0-9]*\) changes to \([0-9]*\) entries of the saved game could not be written to $save.*|\1 \2|p" full.out)
read -r writes keys <<<"${lost:-0 0}"
[ "$writes" -ge 152 ] && [ "$keys" -ge 151 ] || fail "the run did not say how much progress was lost (\"$lost\")"
[ "$(grep -c "The game cannot save" full.out)" -eq 1 ] || fail "the failing save was not reported exactly once"
"$carshop" save export --save "$save" >after.export 2>after.err || fail "the save is no longer a valid save"
# Everything committed before is still there (the garage's own start-up writes may have been
# committed since); nothing of the failed frames is.
python3 - before.export after.export <<'PY' || fail "the save lost what was committed before the limit"
import json, sys
before = {e["key"]: e for e in json.load(open(sys.argv[1]))}
after = {e["key"]: e for e in json.load(open(sys.argv[2]))}
lost = [k for k in before if k not in after]
big = [k for k in after if k.startswith("Big")]
cash = after.get("Cash", {}).get("value")
if lost or big or cash != 4321:
    print(f"    lost {lost}, half-written {big[:3]}, Cash {cash}", file=sys.stderr)
    sys.exit(1)
PY
[ $failures -eq 0 ] || sed 's/^/    /' full.out >&2

# ---- a purchase session on a save already past a small file size limit ----
shop="$work/shop.db"
"$carshop" --headless --save "$shop" --frames 5 >/dev/null 2>&1 || fail "the shop save cannot be started"
python3 -c 'import json; print(json.dumps([{"key": "Note%02d" % i, "type": "string", "value": "x" * 4000} for i in range(12)]))' >notes.json
"$carshop" save import notes.json --save "$shop" >/dev/null 2>&1 || fail "the notes cannot be imported"
(ulimit -f 40; exec "$carshop" --headless --save "$shop" --script "$root/tests/e2e/showroom_buy_flow.json") >shop.out 2>&1
status=$?
[ $status -eq 1 ] || { fail "the purchase session past the file size limit exited with $status, not 1"; sed 's/^/    /' shop.out >&2; }
grep -q "could not be written to $shop" shop.out || fail "the purchase session did not say its progress was lost"
[ "$(grep -c "^error: The game cannot save" shop.out)" -eq 1 ] || fail "the purchase session's failing save was not reported once"

# ---- places that cannot hold a save: named, nothing created beside them ----
check_start() {  # check_start SAVE EXPECTED-FRAGMENT
  "$carshop" --headless --save "$1" --frames 1 >start.out 2>&1
  local s=$?
  [ $s -eq 1 ] || fail "--save $1 exited with $s, not 1"
  grep -qF "$2" start.out || { fail "--save $1 did not say \"$2\""; sed 's/^/    /' start.out >&2; }
  grep -q "not a saved game" start.out && fail "--save $1 was called not a saved game"
}
check_start /dev/null "Cannot open the saved game /dev/null: it is not a regular file"
[ -e /dev/null-journal ] && fail "/dev/null-journal was created"
check_start /proc/carshop-test.db "Cannot open the saved game /proc/carshop-test.db: its folder"
mkdir -p "$work/folder.db"
check_start "$work/folder.db" "it is a folder"
# As root every folder is writable; elsewhere a read-only one is named.
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/ro" && chmod 555 "$work/ro"
  check_start "$work/ro/save.db" "its folder $work/ro cannot be written"
fi

# ---- save export to a full device ----
if [ -w /dev/full ]; then
  "$carshop" save export --save "$save" >/dev/full 2>export.err
  s=$?
  [ $s -eq 1 ] || fail "save export to a full device exited with $s"
  grep -q "could not be written in full" export.err || fail "save export to a full device said nothing"
fi

finish "all save fault checks passed"
