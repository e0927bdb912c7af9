#!/usr/bin/env bash
# Lane graphs and meshes are files from outside: damaged or hostile, each gives a message naming
# the file, and the game neither hangs nor crashes.
#   test_bad_resources.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# A data folder of links to the real one, so single files can be swapped.
mkdir -p game
cp -as "$data/." game/ 2>/dev/null || cp -rs "$data/." game/
export CARSHOP_DATA="$work/game"
lanes=game/Resources/Lanes/TrafficTest.lanes.json
mkdir -p game/Resources/Probe
cat >game/Scenes/Probe.json <<'JSON'
{"objects": [{"name": "Probe", "components": [{"type": "MeshRenderer", "mesh": "Probe/Bad", "materials": ["TestTrack/Asphalt"]}]}]}
JSON

# probe NAME SCENE FILE-NAMED: a short headless run that must end by itself, say FILE-NAMED and not crash.
probe() {
  local name=$1 scene=$2 named=$3
  timeout 60 "$carshop" --headless --save "$work/$name.db" --scene "$scene" --frames 30 >"$name.out" 2>&1
  local s=$?
  if [ $s -eq 124 ]; then
    fail "$name: the scene load did not finish in 60 s"
  elif [ $s -ge 128 ]; then
    fail "$name: the game died of signal $((s - 128))"
  fi
  grep -qF "$named" "$name.out" || { fail "$name: no message naming $named"; sed 's/^/    /' "$name.out" | tail -5 >&2; }
}

python3 - "$lanes" <<'PY'
import json, os, sys
path = sys.argv[1]
good = json.load(open(path))
os.remove(path)  # a link into the real data: never write through it
far = json.loads(json.dumps(good))
far["lanes"][3]["points"][1][0] = 2231583
json.dump(far, open("far.lanes.json", "w"))
text = json.dumps(good)
open("twice.lanes.json", "w").write(text.replace('"points":', '"speed": 30, "speed": 40, "points":', 1))
PY
for case in far twice; do
  cp "$case.lanes.json" "$lanes"
  probe "lanes-$case" TrafficTest "Resources/Lanes/TrafficTest.lanes.json"
done
grep -q "lane 3: point 1 lies outside the world" lanes-far.out || fail "the far lane point was not named by lane and point"
grep -q "given twice" lanes-twice.out || fail "the duplicate key in the lane file was not named"

python3 - <<'PY'
deep = '{"asset": {"version": "2.0", "extras": ' + "[" * 20000 + "]" * 20000 + "}}"
open("game/Resources/Probe/Deep.gltf", "w").write(deep)
open("game/Resources/Probe/Huge.gltf", "w").write('{"asset": {"version": "2.0"}, "accessors": [{"count": 1e400}]}')
open("game/Resources/Probe/Text.gltf", "wb").write(b'{"asset": {"version": "2.0", "generator": "\xff"}}')
PY
for case in Deep Huge Text; do
  cp "game/Resources/Probe/$case.gltf" game/Resources/Probe/Bad.gltf
  probe "mesh-$case" Probe "Resources/Probe/Bad.gltf"
done
grep -q "nested deeper than" mesh-Deep.out || fail "the deep glTF was not refused for its depth"
grep -q "out of range" mesh-Huge.out || fail "the glTF number beyond a double was not refused"
grep -q "UTF-8" mesh-Text.out || fail "the glTF text that is not UTF-8 was not refused"

finish "bad resources: all passed"
