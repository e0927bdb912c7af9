#!/usr/bin/env bash
# Hostile JSON in every file the command line reads: a clear message naming the file and the
# place, status 1 or 2, never a crash; the save is left as it was.
#   test_bad_json.sh <carshop>
set -uo pipefail

carshop=$(realpath "$1")
data=$(cd "$(dirname "$0")/../../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
cd "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

python3 - <<'PY'
open("overflow-import.json", "w").write('[{"key":"A","type":"float","value":1e400}]')
open("overflow-script.json", "w").write('[{"wait":1e400}]')
open("deep.json", "w").write("[" * 200000)
open("twice.json", "w").write('[{"key":"A","type":"int","value":1,"value":2}]')
open("utf8.json", "wb").write(b'[{"key":"A","type":"string","value":"\xc3\x28"}]')
open("wide.json", "w").write("[{" + ",".join('"p%d": %d' % (i, i) for i in range(40000)) + "}]")
PY
mkdir -p scenes/Scenes
ln -s "$data/Resources" scenes/Resources
cp deep.json scenes/Scenes/Deep.json
cp overflow-import.json scenes/Scenes/Overflow.json
printf '{"objects": [{"name": "A", "layer": 99999999999}]}' >scenes/Scenes/Range.json

"$carshop" --headless --save save.db --frames 2 >/dev/null 2>&1
"$carshop" save export --save save.db >before.json 2>/dev/null

# run NAME EXPECTED-STATUS EXPECTED-MESSAGE COMMAND...
run() {
  local name=$1 want=$2 message=$3
  shift 3
  "$@" >"$name.out" 2>&1
  local status=$?
  if [ $status -ne "$want" ]; then
    fail "$name: exit status $status, expected $want"
    sed 's/^/    /' "$name.out" >&2
  elif ! grep -qF -- "$message" "$name.out"; then
    fail "$name: the message does not say \"$message\""
    sed 's/^/    /' "$name.out" >&2
  fi
}

run import-overflow 1 "overflow-import.json: line 1, column 36: the number 1e400 is out of range" \
  "$carshop" save import overflow-import.json --save save.db
run import-deep 1 "deep.json: line 1, column 201: nested deeper than 200 levels" \
  "$carshop" save import deep.json --save save.db
run import-twice 1 "twice.json: line 1, column 36: the property \"value\" is given twice" \
  "$carshop" save import twice.json --save save.db
run import-utf8 1 "utf8.json: line 1, column 39: invalid text: ill-formed UTF-8 byte" \
  "$carshop" save import utf8.json --save save.db
run import-wide 1 "wide.json, entry 1: unknown property \"p0\"" \
  "$carshop" save import wide.json --save save.db
run import-missing 1 "nothing.json: cannot be read: there is no such file" \
  "$carshop" save import nothing.json --save save.db
run script-overflow 2 "script overflow-script.json: line 1, column 10: the number 1e400 is out of range" \
  "$carshop" --headless --save save.db --script overflow-script.json
run script-deep 2 "script deep.json: line 1, column 201: nested deeper than 200 levels" \
  "$carshop" --headless --save save.db --script deep.json
run script-folder 2 "script scenes: cannot be read: it is a folder, not a file" \
  "$carshop" --headless --save save.db --script scenes
printf '[{"key": "upp", "hold": 1}]' >key.json
printf '[{"axis": "Horizonal", "value": 1}]' >axis.json
run script-key 2 "script key.json, step 1: no key or button is called \"upp\"" \
  "$carshop" --headless --save save.db --script key.json
run script-axis 2 "script axis.json, step 1: no axis is called \"Horizonal\"" \
  "$carshop" --headless --save save.db --script axis.json
run scene-deep 1 "Scenes/Deep.json: line 1, column 201: nested deeper than 200 levels" \
  env CARSHOP_DATA="$work/scenes" "$carshop" --headless --save save.db --scene Deep --frames 1
run scene-overflow 1 "Scenes/Overflow.json: line 1, column 36: the number 1e400 is out of range" \
  env CARSHOP_DATA="$work/scenes" "$carshop" --headless --save save.db --scene Overflow --frames 1
run scene-range 1 "Scenes/Range.json, object /A, field layer: expected a whole number" \
  env CARSHOP_DATA="$work/scenes" "$carshop" --headless --save save.db --scene Range --frames 1

"$carshop" save export --save save.db >after.json 2>/dev/null
cmp -s before.json after.json || fail "a refused file changed the save"

if [ $failures -ne 0 ]; then
  echo "$failures bad-input check(s) failed" >&2
  exit 1
fi
echo "all bad-input checks passed"
