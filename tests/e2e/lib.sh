# Helpers of the e2e shell tests, sourced after `set -uo pipefail`:
#   source "$(dirname "$0")/lib.sh"; e2e_setup "$1"
# e2e_setup CARSHOP: $carshop (absolute), $root and $data (the repository and its data folder),
# $work (a scratch folder, removed at exit, also the current folder) and a data home inside it, so
# no run touches the user's save. A test that starts the game in the background keeps its id in
# $pid: it is killed at exit.

e2e_setup() {
  carshop=$(realpath "$1")
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  data=$root/data
  work=$(mktemp -d)
  pid=""
  failures=0
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  export XDG_DATA_HOME="$work/xdg"
  cd "$work" || exit 1
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME EXPECTED_STATUS ARGS...: runs carshop ARGS, keeps its output in $out and $err; false
# (and a failure) on another exit status.
run() {
  local name=$1 want=$2
  shift 2
  "$carshop" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  if [ "$got" -ne "$want" ]; then
    fail "$name: exit status $got, expected $want (carshop $*)"
    sed 's/^/    /' "$work/err" >&2
    return 1
  fi
  return 0
}

contains() {  # contains NAME TEXT FRAGMENT
  case "$2" in
    *"$3"*) return 0 ;;
    *) fail "$1: output lacks \"$3\"; it was:"; printf '%s\n' "$2" | sed 's/^/    /' >&2; return 1 ;;
  esac
}

# run_scenario NAME SCRIPT [OPTIONS...]: a headless run of the script text on a fresh save of its
# own ($work/NAME.db); a failure unless it exits 0 having run every step.
run_scenario() {
  local name=$1 script=$2
  shift 2
  printf '%s\n' "$script" >"$work/$name.json"
  if ! "$carshop" --headless --seed 1 --save "$work/$name.db" --script "$work/$name.json" "$@" >"$work/$name.out" 2>&1 ||
    ! grep -q "steps passed" "$work/$name.out"; then
    fail "$name"
    sed 's/^/    /' "$work/$name.out" >&2
    return 1
  fi
}

# finish MESSAGE: exit 1 with the count of failures, or say MESSAGE and exit 0.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "$1"
  exit 0
}
