#!/usr/bin/env bash
# A replay is someone else's file: playing it writes nothing outside a fresh folder of its own,
# which goes on every way out, and every damaged field is refused with its place and exit 2.
#   test_replay_untrusted.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

printf 'precious\n' >victim.png
cat >drive.json <<JSON
[{"key": "up", "hold": 1.0}, {"screenshot": "$work/victim.png"}, {"frames": 5}]
JSON
run "record" 0 --headless --save save.db --scene TestTrack --script drive.json --record drive.replay || finish "-"

# ---- the script's screenshot: refused, the named file untouched ----
if [ -n "${DISPLAY:-}" ]; then
  # The software GL driver keeps allocations past exit that the leak checker cannot attribute
  # (its module is unloaded by then), as for the drawing tests.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run "windowed playback" 0 --replay drive.replay
  contains "windowed playback" "$err" "refused"
  [ "$(cat victim.png)" = "precious" ] || fail "a replay's screenshot step overwrote $work/victim.png"
else
  echo "note: no display, the windowed screenshot case was not run"
fi
run "headless playback" 0 --headless --replay drive.replay --check
[ "$(cat victim.png)" = "precious" ] || fail "a headless playback wrote $work/victim.png"

# ---- planted folders under the names a pid would give: neither used nor deleted ----
python3 - "$TMPDIR" <<'PY'
import json, os, sqlite3, sys
# Folders for the pids the next runs are likely to get, each with a save that is not the replay's.
base = sys.argv[1]
start = os.getpid()
for pid in range(start, start + 3000):
    d = os.path.join(base, f"carshop-replay-{pid}")
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, "keep.txt"), "w").write("mine\n")
PY
planted=$(ls -d "$TMPDIR"/carshop-replay-* | wc -l)
run "replay beside planted folders" 0 --headless --replay drive.replay --check
contains "replay beside planted folders" "$out" "poses matched"
[ "$(ls "$TMPDIR"/carshop-replay-*/keep.txt 2>/dev/null | wc -l)" -eq "$planted" ] ||
  fail "a planted carshop-replay folder lost its file"
[ "$(ls -d "$TMPDIR"/carshop-replay-* | wc -l)" -eq "$planted" ] || fail "the replay left its folder behind"
for d in "$TMPDIR"/carshop-replay-*; do
  [ "$(ls "$d")" = "keep.txt" ] || { fail "the replay used the planted folder $d"; break; }
done
rm -rf "$TMPDIR"/carshop-replay-*

# ---- a signal during playback: the folder goes with the game ----
python3 - <<'PY'
import json
r = json.load(open("drive.replay"))
r["frames"] = 2_000_000
r["poses"] = []
r.pop("script", None)
json.dump(r, open("long.replay", "w"))
PY
for sig in TERM INT; do
  "$carshop" --headless --replay long.replay >sig.out 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    ls "$TMPDIR"/carshop-replay-*/save.db >/dev/null 2>&1 && break
    sleep 0.1
  done
  ls -d "$TMPDIR"/carshop-replay-* >/dev/null 2>&1 || fail "SIG$sig: the playback made no folder of its own"
  sleep 0.5
  kill -"$sig" "$pid"
  wait "$pid"
  pid=""
  left=$(ls -d "$TMPDIR"/carshop-replay-* 2>/dev/null)
  [ -z "$left" ] || { fail "SIG$sig: the replay's folder was left behind: $left"; rm -rf "$TMPDIR"/carshop-replay-*; }
done

# ---- files that cannot be played: the file named, the place of the fault, exit 2 ----
run "endless device" 2 --headless --replay /dev/zero
contains "endless device" "$err" "/dev/zero"
contains "endless device" "$err" "256 MiB"
python3 - <<'PY'
import json
r = json.load(open("drive.replay"))
cases = {
    "endless": ("frames", 10**15),
    "negative-seed": ("seed", "-1"),
    "huge-seed": ("seed", "9" * 30),
    "format-list": ("format", [0]),
    "headless-text": ("headless", "yes"),
    "version-huge": ("version", 1.77e89),
    "frames-text": ("frames", "61"),
    "script-number": ("script", 5),
    "inputs-object": ("inputs", {}),
}
for name, (key, value) in cases.items():
    x = dict(r)
    x[key] = value
    json.dump(x, open(f"{name}.replay", "w"), indent=1)
x = dict(r); x.pop("dts", None); x["dts"] = [1e30] * r["frames"]; json.dump(x, open("dt-huge.replay", "w"), indent=1)
x = json.loads(json.dumps(r)); x["inputs"][0]["state"]["buttons"] = [0, 0, 0]; json.dump(x, open("buttons.replay", "w"), indent=1)
x = json.loads(json.dumps(r)); x["inputs"][0]["frame"] = 2**70; json.dump(x, open("input-frame.replay", "w"), indent=1)
x = json.loads(json.dumps(r)); x["inputs"][0]["state"]["touches"] = [{"id": 2**40, "at": [0, 0], "phase": 0}]
json.dump(x, open("touch-id.replay", "w"), indent=1)
x = json.loads(json.dumps(r)); x["poses"][0]["world"] = "-5"; json.dump(x, open("pose-world.replay", "w"), indent=1)
PY
for f in endless negative-seed huge-seed format-list headless-text version-huge frames-text script-number \
  inputs-object dt-huge buttons input-frame touch-id pose-world; do
  timeout 60 "$carshop" --headless --replay "$f.replay" >case.out 2>case.err
  s=$?
  [ $s -eq 2 ] || { fail "$f.replay: exit status $s, not 2"; sed 's/^/    /' case.err >&2; continue; }
  grep -q "^carshop: $f.replay: line [0-9]*, column [0-9]*: " case.err ||
    { fail "$f.replay: the message does not give the file, line and column"; sed 's/^/    /' case.err >&2; }
  grep -q "internal error" case.err && fail "$f.replay: an internal error"
done
# The place is the faulty value's own.
run "place" 2 --headless --replay endless.replay
line=$(grep -n '"frames"' endless.replay | head -1 | cut -d: -f1)
contains "place" "$err" "line $line, column"
contains "place" "$err" "\"frames\" must be a whole number"

finish "untrusted replays: all passed"
