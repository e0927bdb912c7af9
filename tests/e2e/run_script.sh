#!/usr/bin/env bash
# Runs one scenario script headless on the real binary, with a fresh save of its own:
#   run_script.sh <carshop> <script.json>
# Extra options for the run (such as "--scene Demo") go in <script>.args beside the script.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <carshop binary> <script.json>" >&2
  exit 2
fi
script=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

args=()
extra="${script%.json}.args"
if [ -f "$extra" ]; then
  read -r -a args <"$extra"
fi

status=0
"$carshop" --headless --seed 1 --save "$work/save.db" --script "$script" "${args[@]}" || status=$?
exit $status
