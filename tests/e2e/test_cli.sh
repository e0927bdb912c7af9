#!/usr/bin/env bash
# The command line, scripts and save tools of the real binary: test_cli.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

script() {  # script FILE JSON
  printf '%s\n' "$2" >"$1"
}

demo=(--headless --scene Demo)

# ---- usage errors: status 2, a message naming the problem and a hint ----
run "unknown option" 2 --frobnicate && { contains "unknown option" "$err" '"--frobnicate"'; contains "unknown option" "$err" "--help"; }
run "missing value" 2 --headless --frames && contains "missing value" "$err" "--frames needs a value"
run "not a number" 2 --headless --frames ten && contains "not a number" "$err" '"ten"'
run "bad window size" 2 --window 1920 && contains "bad window size" "$err" "--window needs a size"
run "negative seconds" 2 --headless --seconds -1
run "bad seed" 2 --headless --seed -5
run "bad language" 2 --headless --lang fr && contains "bad language" "$err" "en or zh"
run "flag with a value" 2 --headless=yes
run "stray argument" 2 --headless extra
run "frames and seconds" 2 --headless --frames 1 --seconds 1
run "headless screenshot" 2 --headless --screenshot shot.png && contains "headless screenshot" "$err" "needs a window"
run "save without command" 2 save
run "save import without file" 2 save import
run "help" 0 --help && { contains "help" "$out" "--script FILE"; contains "help" "$out" "save import FILE"; }

# ---- starting ----
run "missing scene" 1 --headless --scene NoSuchScene --frames 1 --save "$work/missing.db" &&
  contains "missing scene" "$err" '"NoSuchScene"'
[ -e "$work/missing.db" ] && fail "missing scene: a save was created for a run that never started"

# The frame limit counts fixed 1/60 s frames: the demo's beacon lights after one second.
run "half a second" 0 "${demo[@]}" --frames 30 --save "$work/frames.db"
run "export after half a second" 0 save export --save "$work/frames.db" && case "$out" in
  *DemoBeaconLit*) fail "frames: the beacon lit within 30 frames" ;;
esac
run "two seconds" 0 "${demo[@]}" --seconds 2 --save "$work/frames.db"
run "export after two seconds" 0 save export --save "$work/frames.db" &&
  contains "two seconds" "$out" '{"key": "DemoBeaconLit", "type": "int", "value": 1}'

# The default save lives under $XDG_DATA_HOME.
run "default save" 0 "${demo[@]}" --frames 1
[ -f "$XDG_DATA_HOME/carshop/save.db" ] || fail "default save: no $XDG_DATA_HOME/carshop/save.db"

# ---- scripts ----
script malformed.json '[{"wait": 1}, {"expect": {"store": "Cash", "equals": 1}}, {"clik": "/UIRoot"}]'
run "malformed script" 2 "${demo[@]}" --save "$work/never.db" --script malformed.json &&
  { contains "malformed script" "$err" "step 3"; contains "malformed script" "$err" '"clik"'; }
[ -e "$work/never.db" ] && fail "malformed script: the game started before the script was checked"

for bad in '{"wait": 1}' '[{"wait": -1}]' '[{"wait": 1, "frames": 2}]' '[{"expect": {"store": "Cash"}}]' \
           '[{"expect": {"store": "Cash", "equals": 1, "witin": 1}}]' '[{"call": "NoSuchType.Run"}]' \
           '[{"call": "DemoBeacon.NoSuchOperation"}]' '[{"set": {"field": "DemoBeacon.delay", "int": 1, "float": 2}}]' \
           '[{"expect": {"field": "DemoBeacon.lamp", "equals": "@Stage"}}]' '[{"key": "Up", "hold": 1}]' '[{"wait": 1}'; do
  script bad.json "$bad"
  run "malformed: $bad" 2 "${demo[@]}" --save "$work/never.db" --script bad.json && contains "malformed: $bad" "$err" "bad.json"
done

script failing.json '[{"set": {"store": "Cash", "int": 5}}, {"wait": 0.5}, {"expect": {"store": "Cash", "equals": 6}}, {"wait": 1}]'
run "failed expectation" 1 "${demo[@]}" --save "$work/fail.db" --script failing.json && {
  contains "failed expectation" "$err" "step 3 failed"
  contains "failed expectation" "$err" "expected: 6 (int)"
  contains "failed expectation" "$err" "found:    5 (int)"
}

script typed.json '[{"set": {"store": "Volume", "float": 0.5}}, {"expect": {"store": "Volume", "equals": 0}}]'
run "store type" 1 "${demo[@]}" --save "$work/fail.db" --script typed.json && contains "store type" "$err" "holds a float"

script lang.json '[{"expect": {"field": "CommandLineOptions.language", "equals": "zh"}},
  {"set": {"field": "CommandLineOptions.scene", "string": "Elsewhere"}}, {"expect": {"field": "CommandLineOptions.scene", "equals": "Elsewhere"}},
  {"expect": {"errors": 0}}]'
run "launch language" 0 "${demo[@]}" --lang zh --save "$work/lang.db" --script lang.json
run "launch language unset" 1 "${demo[@]}" --save "$work/lang.db" --script lang.json

script quit.json '[{"frames": 2}, {"call": "Session.Quit"}, {"expect": {"errors": 0}}]'
run "quit mid-script" 1 "${demo[@]}" --save "$work/quit.db" --script quit.json && contains "quit mid-script" "$err" "quit during step 2"

script disabled.json '[{"set": {"field": "/UIRoot/TurnButton:Button.isEnabled", "bool": false}}, {"click": "/UIRoot/TurnButton"}]'
run "disabled button" 1 "${demo[@]}" --save "$work/click.db" --script disabled.json && contains "disabled button" "$err" "step 2 failed"
script hidden.json '[{"set": {"field": "DemoCounter.storeKey", "string": "Other"}}, {"call": "/UIRoot/TurnButton:Button.SetEnabled", "arg": true},
  {"click": "/Stage"}]'
run "click on no widget" 1 "${demo[@]}" --save "$work/click.db" --script hidden.json && contains "click on no widget" "$err" "step 3 failed"

# What one run writes, the next run starts from.
script twice.json '[{"click": "/UIRoot/TurnButton"}, {"click": "/UIRoot/TurnButton"}, {"expect": {"store": "DemoClicks", "equals": 2}}]'
run "clicks saved" 0 "${demo[@]}" --save "$work/persist.db" --script twice.json
script after.json '[{"expect": {"text": "DemoCounter.countLabel", "equals": "Turns: 2"}}]'
run "clicks after a restart" 0 "${demo[@]}" --save "$work/persist.db" --script after.json

# ---- save tools ----
# A save the game itself wrote, with values that are easy to spoil on the way through text.
script fill.json '[
  {"set": {"store": "Cash", "int": -2147483648}},
  {"set": {"store": "Tenth", "float": 0.1}},
  {"set": {"store": "Tiny", "float": 1e-45}},
  {"set": {"store": "Huge", "float": 3.4028235e38}},
  {"set": {"store": "Third", "float": 0.3333333333}},
  {"set": {"store": "Name", "string": "quote \" slash \\ tab \t 汉字"}},
  {"set": {"store": "Empty", "string": ""}}
]'
run "fill save" 0 "${demo[@]}" --save "$work/a.db" --script fill.json
run "export a" 0 save export --save "$work/a.db" && printf '%s\n' "$out" >"$work/a.json"
contains "export order" "$(head -3 "$work/a.json")" '"Cash"'
run "import into b" 0 save import "$work/a.json" --save "$work/b.db"
run "export b" 0 save export --save "$work/b.db" && printf '%s\n' "$out" >"$work/b.json"
diff -u "$work/a.json" "$work/b.json" >&2 || fail "round trip: the exported save changed on its way through import"
# Bit-exact floats: the game reads back exactly what it wrote.
script floats.json '[{"expect": {"store": "Tenth", "equals": 0.1, "within": 0}}, {"expect": {"store": "Tiny", "equals": 1e-45, "within": 0}},
  {"expect": {"store": "Third", "equals": 0.3333333333, "within": 0}}, {"expect": {"store": "Cash", "equals": -2147483648}}]'
run "floats read back" 0 "${demo[@]}" --frames 0 --save "$work/b.db" --script floats.json

# A bad file leaves the save exactly as it was, even when its first entries are good.
for bad in '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "int", "value": 1.5}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "bool", "value": true}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, {"key": "Cash", "type": "int", "value": 2}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "int", "value": 1, "extra": 0}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "float", "value": 1e300}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "int", "value": 4294967296}]' \
           '[{"key": "Cash", "type": "int", "value": 1}, ' '{"key": "Cash"}'; do
  printf '%s\n' "$bad" >"$work/bad.json"
  run "bad import: $bad" 1 save import "$work/bad.json" --save "$work/b.db" && contains "bad import: $bad" "$err" "bad.json"
  run "export after bad import" 0 save export --save "$work/b.db"
  [ "$out" = "$(cat "$work/a.json")" ] || fail "bad import changed the save: $bad"
done
printf '%s\n' '[{"key": "Cash", "type": "int", "value": 1}, {"key": "X", "type": "int", "value": "1"}]' >"$work/bad.json"
run "bad import names the entry" 1 save import "$work/bad.json" --save "$work/b.db" && contains "entry index" "$err" 'entry 2 ("X")'

# A damaged save is moved aside whole, the player is told, and the game goes on with a fresh one.
head -c 4096 /dev/urandom >"$work/damaged.db"
cp "$work/damaged.db" "$work/damaged.orig"
run "damaged save" 0 "${demo[@]}" --seconds 2 --save "$work/damaged.db" && contains "damaged save" "$err" "damaged.db.damaged-"
kept=("$work"/damaged.db.damaged-*)
if [ ${#kept[@]} -ne 1 ] || [ ! -f "${kept[0]}" ]; then
  fail "damaged save: expected one file moved aside, found: ${kept[*]}"
else
  cmp -s "$work/damaged.orig" "${kept[0]}" || fail "damaged save: the file moved aside is not the old bytes"
fi
run "fresh save after damage" 0 save export --save "$work/damaged.db" &&
  contains "fresh save after damage" "$out" '"DemoBeaconLit"'

finish "all command-line checks passed"
