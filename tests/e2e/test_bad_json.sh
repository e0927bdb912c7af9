#!/usr/bin/env bash
# Hostile JSON in every file the command line reads: a clear message naming the file and the
# place, status 1 or 2, never a crash; the save is left as it was.
#   test_bad_json.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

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

refused() {  # refused NAME EXPECTED-STATUS EXPECTED-MESSAGE CARSHOP-ARGS...
  local name=$1 want=$2 message=$3
  shift 3
  run "$name" "$want" "$@" && contains "$name" "$out$err" "$message"
}

refused import-overflow 1 "overflow-import.json: line 1, column 36: the number 1e400 is out of range" \
  save import overflow-import.json --save save.db
refused import-deep 1 "deep.json: line 1, column 201: nested deeper than 200 levels" \
  save import deep.json --save save.db
refused import-twice 1 "twice.json: line 1, column 36: the property \"value\" is given twice" \
  save import twice.json --save save.db
refused import-utf8 1 "utf8.json: line 1, column 39: invalid text: ill-formed UTF-8 byte" \
  save import utf8.json --save save.db
refused import-wide 1 "wide.json, entry 1: unknown property \"p0\"" \
  save import wide.json --save save.db
refused import-missing 1 "nothing.json: cannot be read: there is no such file" \
  save import nothing.json --save save.db
refused script-overflow 2 "script overflow-script.json: line 1, column 10: the number 1e400 is out of range" \
  --headless --save save.db --script overflow-script.json
refused script-deep 2 "script deep.json: line 1, column 201: nested deeper than 200 levels" \
  --headless --save save.db --script deep.json
refused script-folder 2 "script scenes: cannot be read: it is a folder, not a file" \
  --headless --save save.db --script scenes
printf '[{"key": "upp", "hold": 1}]' >key.json
printf '[{"axis": "Horizonal", "value": 1}]' >axis.json
refused script-key 2 "script key.json, step 1: no key or button is called \"upp\"" \
  --headless --save save.db --script key.json
refused script-axis 2 "script axis.json, step 1: no axis is called \"Horizonal\"" \
  --headless --save save.db --script axis.json
CARSHOP_DATA="$work/scenes" refused scene-deep 1 "Scenes/Deep.json: line 1, column 201: nested deeper than 200 levels" \
  --headless --save save.db --scene Deep --frames 1
CARSHOP_DATA="$work/scenes" refused scene-overflow 1 "Scenes/Overflow.json: line 1, column 36: the number 1e400 is out of range" \
  --headless --save save.db --scene Overflow --frames 1
CARSHOP_DATA="$work/scenes" refused scene-range 1 "Scenes/Range.json, object /A, field layer: expected a whole number" \
  --headless --save save.db --scene Range --frames 1

"$carshop" save export --save save.db >after.json 2>/dev/null
cmp -s before.json after.json || fail "a refused file changed the save"

finish "all bad-input checks passed"
