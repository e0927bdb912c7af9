#!/usr/bin/env bash
# Runs one scenario script headless on the real binary, with a fresh save of its own:
#   run_script.sh <carshop> <script.json>
# Extra options for the run (such as "--scene Demo") go in <script>.args beside the script.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <carshop binary> <script.json>" >&2
  exit 2
fi
carshop=$1
script=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

args=()
extra="${script%.json}.args"
if [ -f "$extra" ]; then
  read -r -a args <"$extra"
fi

cd "$work"
status=0
"$carshop" --headless --seed 1 --save "$work/save.db" --script "$script" "${args[@]}" || status=$?
exit $status
