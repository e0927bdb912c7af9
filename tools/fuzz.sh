#!/usr/bin/env bash
# Runs the libFuzzer targets (clang, address and undefined-behaviour sanitizers).
#   tools/fuzz.sh TARGET SECONDS     one target for as long as you like (json, scene, save_import,
#                                    script, prefs, keybindings, replay, lanes, ghost; "fuzz_" may lead the name)
#   tools/fuzz.sh --smoke [SECONDS]  every target for a few seconds each (what ./test runs)
#   tools/fuzz.sh --list             the targets
# Each run first replays the kept regression inputs of fuzz/regressions/TARGET, then fuzzes from a
# seed corpus made of the real data. A finding is written to build/fuzz/findings/TARGET/; copy it
# into fuzz/regressions/TARGET/ once fixed, so the suite keeps it. Exit status: 0 nothing found,
# 1 a finding or a build failure, 77 no clang here (skipped).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=(json scene save_import script prefs keybindings replay lanes ghost)

usage() {
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

[ $# -ge 1 ] || usage
case "$1" in
  --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
  --smoke) mode=smoke; seconds=${2:-4}; chosen=("${targets[@]}") ;;
  -*) usage ;;
  *)
    [ $# -eq 2 ] || usage
    mode=one; name=${1#fuzz_}; seconds=$2
    printf '%s\n' "${targets[@]}" | grep -qx "$name" || { echo "fuzz.sh: no target \"$1\" (try --list)" >&2; exit 2; }
    chosen=("$name")
    ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number, not \"$seconds\"" >&2; exit 2; }

if ! command -v clang++ >/dev/null || ! echo 'int main(){}' | clang++ -x c++ -fsanitize=fuzzer-no-link -o /dev/null - 2>/dev/null; then
  echo "SKIP: clang with libFuzzer is not installed (apt-get install clang libclang-rt-14-dev): the fuzz targets were not run"
  exit 77
fi

build=$root/build/fuzz
jobs=${CARSHOP_FUZZ_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
# One build at a time: the dev and the sanitizer suites may both ask for it.
exec 9>"$root/build/.fuzz-build.lock" 2>/dev/null || { mkdir -p "$root/build"; exec 9>"$root/build/.fuzz-build.lock"; }
flock 9
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset fuzz >"$root/build/fuzz-configure.log" 2>&1 || { cat "$root/build/fuzz-configure.log" >&2; exit 1; }
fi
nice cmake --build --preset fuzz -- -j"$jobs" >"$root/build/fuzz-build.log" 2>&1 || { tail -40 "$root/build/fuzz-build.log" >&2; exit 1; }
flock -u 9

# Seed corpora from the game's own data, made afresh each run (the fuzzer's finds stay beside them).
seed() {  # seed TARGET DIR
  local t=$1 dir=$2
  mkdir -p "$dir"
  case "$t" in
    json) cp data/Scenes/SceneLoader.json data/Input/Bindings.json tests/e2e/*.json fuzz/seeds/save_import/*.json "$dir"/ ;;
    scene)
      cp data/Scenes/*.json "$dir"/
      for f in $(ls data/Resources/MenuObjects/*.json 2>/dev/null | head -8); do cp "$f" "$dir/template-$(basename "$f")"; done
      ;;
    save_import) cp fuzz/seeds/save_import/*.json "$dir"/ ;;
    script) cp tests/e2e/*.json "$dir"/ ;;
    prefs)
      python3 - "$dir" fuzz/seeds/save_import/*.json <<'PY'
import base64, json, sys
out = sys.argv[1]
n = 0
for f in sys.argv[2:]:
    for e in json.load(open(f)):
        if e["type"] == "string":
            open(f"{out}/value-{n}", "w").write(e["value"]); n += 1
# A string array as the game writes one: Base64 of tag 3 and the lengths, "|", the elements.
items = [b"090", b"010", b"Standard"]
open(f"{out}/array", "wb").write(base64.b64encode(bytes([3] + [len(i) for i in items])) + b"|" + b"".join(items))
PY
      ;;
    keybindings) cp data/Input/Bindings.json "$dir"/ ;;
    replay) cp tests/e2e/replays/*.replay "$dir"/ ;;
    ghost)
      # A ghost as the game writes one: a short run with its checkpoints.
      python3 - "$dir" <<'PY'
import json, math, sys
poses = [[i * 0.05, i * 0.5, 0.5, i * 0.1, 0, math.sin(i * 0.01), 0, math.cos(i * 0.01)] for i in range(40)]
json.dump({"format": "carshop ghost", "version": 1, "time": 1.95, "checkpoints": [0.6, 1.3], "poses": poses},
          open(f"{sys.argv[1]}/run.ghost", "w"))
PY
      ;;
    lanes)
      cp data/Resources/Lanes/*.lanes.json "$dir"/
      # The city's graph is large: its first lanes are seed enough.
      python3 - "$dir" data/Resources/World/Freeroam/Lanes.lanes.json <<'PY'
import json, sys
lanes = json.load(open(sys.argv[2]))["lanes"][:40]
for l in lanes:
    l["next"] = [n for n in l.get("next", []) if n < 40]
json.dump({"lanes": lanes}, open(f"{sys.argv[1]}/city-part.lanes.json", "w"))
PY
      ;;
  esac
}

status=0
for t in "${chosen[@]}"; do
  bin=$build/fuzz/fuzz_$t
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  seed "$t" "$corpus"
  regressions=(fuzz/regressions/$t/*)
  if [ -e "${regressions[0]}" ]; then
    if ! (cd "$findings" && "$bin" -rss_limit_mb=4096 "${regressions[@]/#/$root/}" >"$findings/regressions.log" 2>&1); then
      echo "FAIL: fuzz_$t: a kept regression input fails again:" >&2
      tail -30 "$findings/regressions.log" >&2
      status=1
      continue
    fi
  fi
  log=$findings/run-$(date -u +%Y%m%d-%H%M%S).log
  nice -n 10 "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -ne 0 ]; then
    echo "FAIL: fuzz_$t found a fault after ${execs:-?} runs (log $log):" >&2
    grep -E "ERROR|SUMMARY|fuzz check failed|Test unit written" "$log" | head -10 >&2
    status=1
  else
    echo "fuzz_$t: ${execs:-?} runs in ${seconds} s, nothing found"
  fi
done
exit $status
