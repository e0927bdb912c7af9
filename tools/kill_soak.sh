#!/usr/bin/env bash
# Kills a scripted session of purchases (tools/kill/session.json: a car, upgrades, a paint job,
# the diamond exchange, a cash pack and its gift card, a map) with SIGKILL at random moments,
# KILLS times, each time from the same starting save. After each kill the save must open, and on
# every key a purchase touches it must equal the save as it stands between two purchases: every
# purchase whole or absent, money and goods together (a map's price and its unlock key too).
#   tools/kill_soak.sh KILLS SEED [--binary CARSHOP]
# The states between purchases come from runs of the session cut before each purchase.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ $# -ge 2 ] || { sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
kills=$1 seed=$2
shift 2
binary=$root/build/dev/carshop
if [ "${1:-}" = "--binary" ]; then binary=$(realpath "$2"); fi
[[ "$kills" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || { echo "kill_soak.sh: KILLS and SEED are whole numbers" >&2; exit 2; }
[ -x "$binary" ] || { echo "kill_soak.sh: no game at $binary (build it, or give --binary)" >&2; exit 2; }

work=$(mktemp -d /tmp/carshop-kill-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ "${KEEP:-0}" = 1 ] || rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
session=$root/tools/kill/session.json
run() { "$binary" --headless --seed 7 "$@"; }

# The starting save: a garage that has started once.
run --save "$work/base.db" --frames 5 >/dev/null 2>&1 || { echo "kill_soak.sh: the first start failed" >&2; exit 1; }
run_on_copy() {  # run_on_copy NAME SCRIPT: runs SCRIPT on a copy of the base save, exports it to NAME.json
  cp "$work/base.db" "$work/$1.db"
  run --save "$work/$1.db" --script "$2" >"$work/$1.log" 2>&1 || { echo "kill_soak.sh: the run $1 failed:" >&2; cat "$work/$1.log" >&2; exit 1; }
  "$binary" save export --save "$work/$1.db" >"$work/$1.json" 2>/dev/null
}
"$binary" save export --save "$work/base.db" >"$work/state-base.json" 2>/dev/null
# The save at every step boundary of the session: a run of each prefix of its steps.
steps=$(python3 - "$session" "$work" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
for k in range(len(steps)):
    json.dump(steps[:k] + [{"frames": 2}], open(f"{sys.argv[2]}/prefix-{k}.json", "w"))
print(len(steps))
PY
)
purchases=$(grep -c '"comment": "purchase:' "$session")
# Four at a time: they are independent.
for k in $(seq 0 $((steps - 1))); do
  run_on_copy "state-$k" "$work/prefix-$k.json" &
  [ $((k % 4)) -eq 3 ] && wait
done
wait
for k in $(seq 0 $((steps - 1))); do [ -s "$work/state-$k.json" ] || { echo "kill_soak.sh: no state after step $k" >&2; exit 1; }; done
start=$(date +%s%N)
run_on_copy state-all "$session"
duration_ms=$(( ($(date +%s%N) - start) / 1000000 ))
# Most of a run's first part is loading: aim most kills at the session itself, some before it.
cp "$work/base.db" "$work/boot.db"
start=$(date +%s%N)
run --save "$work/boot.db" --frames 1 >/dev/null 2>&1
boot_ms=$(( ($(date +%s%N) - start) / 1000000 * 3 / 4 ))
[ $boot_ms -lt $duration_ms ] || boot_ms=0
echo "kill soak: $kills kills at random moments of a session of $purchases purchases ($duration_ms ms a run), seed $seed"

RANDOM=$seed
for i in $(seq 1 "$kills"); do
  delay=$(( boot_ms + (RANDOM * 32768 + RANDOM) % (duration_ms - boot_ms + 1) ))
  rm -f "$work"/kill.db*  # a killed run leaves its log beside the file
  cp "$work/base.db" "$work/kill.db"
  run --save "$work/kill.db" --script "$session" >"$work/kill.log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  if ! "$binary" save export --save "$work/kill.db" >"$work/kill-$i.json" 2>"$work/kill-$i.err"; then
    echo "FAIL: kill $i (after $delay ms): the save does not open" >&2
    cat "$work/kill-$i.err" >&2
    echo "$i open" >>"$work/failures"
  elif grep -q "could not be read\|was kept as" "$work/kill-$i.err"; then
    echo "FAIL: kill $i (after $delay ms): the save was damaged and moved aside" >&2
    echo "$i damaged" >>"$work/failures"
  fi
  echo "$i $delay" >>"$work/kills"
done

python3 - "$work" "$steps" "$kills" "$session" <<'PY'
import json, os, sys
work, steps, kills = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
script = json.load(open(sys.argv[4]))
def load(name):
    return {e["key"]: (e["type"], e["value"]) for e in json.load(open(os.path.join(work, name)))}
names = ["state-base.json"] + [f"state-{k}.json" for k in range(steps)] + ["state-all.json"]
states = [load(n) for n in names]
# The keys of money and of what it buys: those a step changes together with the cash or the diamonds.
money = {"Cash", "Diamond"}
keys = set(money)
for a, b in zip(states, states[1:]):
    changed = {k for k in set(a) | set(b) if a.get(k) != b.get(k)}
    if changed & money:
        keys |= changed
keys = sorted(keys)
# A purchase that silently did nothing would make every kill around it look whole.
starts = [k for k, st in enumerate(script) if str(st.get("comment", "")).startswith("purchase:")]
for k, end in zip(starts, starts[1:] + [steps]):
    before, after = states[k + 1], states[end + 1]
    if all(before.get(m) == after.get(m) for m in money):
        print(f"kill_soak.sh: the purchase at step {k + 1} ({script[k]['comment']}) spends nothing", file=sys.stderr)
        sys.exit(1)
proj = [tuple(s.get(k) for k in keys) for s in states]
# The check must be able to fail: for every step that moves money, its money without its goods
# (and its goods without its money) must be a state it refuses.
for a, b in zip(states, states[1:]):
    goods = [k for k in keys if k not in money and a.get(k) != b.get(k)]
    if not goods or all(a.get(k) == b.get(k) for k in money):
        continue
    for half in ({**a, **{k: b.get(k) for k in money}}, {**b, **{k: a.get(k) for k in money}}):
        if tuple(half.get(k) for k in keys) in proj:
            print(f"kill_soak.sh: a half of the purchase changing {goods[:3]} looks whole: the check is blind", file=sys.stderr)
            sys.exit(1)
counts = [0] * len(states)
bad = 0
delays = dict(line.split() for line in open(os.path.join(work, "kills")))
for i in range(1, kills + 1):
    path = os.path.join(work, f"kill-{i}.json")
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        bad += 1
        continue
    got = load(f"kill-{i}.json")
    p = tuple(got.get(k) for k in keys)
    if p in proj:
        counts[proj.index(p)] += 1
        continue
    bad += 1
    near = min(range(len(proj)), key=lambda j: sum(a != b for a, b in zip(proj[j], p)))
    diff = [f"{k}: {got.get(k)} (between purchases: {states[near].get(k)})" for k in keys if got.get(k) != states[near].get(k)]
    print(f"FAIL: kill {i} after {delays[str(i)]} ms left a half-written purchase:\n    " + "\n    ".join(diff[:8]), file=sys.stderr)
# Where the kills landed, counted by purchases done.
done = [0]
for st in script:
    done.append(done[-1] + (1 if str(st.get("comment", "")).startswith("purchase:") else 0))
by = {}
for j, c in enumerate(counts):
    n = 0 if j == 0 else done[min(j - 1, len(script))] if j <= steps else done[-1]
    by[n] = by.get(n, 0) + c
print("kills by purchases started before them: " + ", ".join(f"{n}: {c}" for n, c in sorted(by.items())))
print(f"{kills} kills, {bad} with a half-written purchase or a save that does not open; {len(keys)} keys compared")
sys.exit(1 if bad else 0)
PY
status=$?
[ -f "$work/failures" ] && status=1
exit $status
