#!/usr/bin/env bash
# Recording a run and playing it back: test_replay.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# A drive with a turn, on a save that has played before.
cat >drive.json <<'JSON'
[{"key": "up", "hold": 2.5}, {"key": "left", "hold": 0.8}, {"key": "up", "hold": 1.5}, {"key": "space", "hold": 0.5}]
JSON
run "first start" 0 --headless --save save.db --scene TestTrack --frames 5
run "record" 0 --headless --save save.db --scene TestTrack --script drive.json --record drive.replay
contains "record" "$out" "recorded"
before=$(sha256sum save.db save.db-wal 2>/dev/null | sha256sum)

# Twice in a row, the same frames.
for i in 1 2; do
  run "replay $i" 0 --headless --replay drive.replay --check
  contains "replay $i" "$out" "poses matched"
done
after=$(sha256sum save.db save.db-wal 2>/dev/null | sha256sum)
[ "$before" = "$after" ] || fail "a playback changed the player's save"
[ ! -e "$XDG_DATA_HOME/carshop/save.db" ] || fail "a playback made a save in the user's data folder"

# Without the turn the car is elsewhere: the check names the frame where it parted.
python3 - <<'PY'
import json
r = json.load(open("drive.replay"))
r["script"] = r["script"].replace('"left"', '"right"')
for c in r["inputs"]:
    for k in ("held", "down", "up"):
        c["state"][k] = ["right" if x == "left" else x for x in c["state"].get(k, [])]
json.dump(r, open("turned.replay", "w"))
PY
run "changed drive" 1 --headless --replay turned.replay --check
contains "changed drive" "$err" "frame "
contains "changed drive" "$err" "recording"

# A file cut in half, a scene the game no longer has, a file that is not a replay: status 2.
head -c $(( $(wc -c <drive.replay) / 2 )) drive.replay >half.replay
run "cut in half" 2 --headless --replay half.replay --check
contains "cut in half" "$err" "cut short"
sed 's/"scene": "TestTrack"/"scene": "NoSuchWorld"/' drive.replay >gone.replay
run "missing scene" 2 --headless --replay gone.replay
contains "missing scene" "$err" "NoSuchWorld"
echo '[1, 2, 3]' >list.replay
run "not a replay" 2 --headless --replay list.replay
contains "not a replay" "$err" "not a replay"
run "no file" 2 --headless --replay nothing.replay
run "check alone" 2 --headless --check

finish "replay: all passed"
