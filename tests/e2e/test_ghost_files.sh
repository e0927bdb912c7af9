#!/usr/bin/env bash
# Ghost files beside the save, the way a player meets them: a half-written ghost a kill left is
# cleared at the next start, and a won run whose ghost cannot be written is reported at exit
# with its reason and fails the run, as lost save writes do.
#   test_ghost_files.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf '%s\n' '[{"key": "CurrentCarID", "type": "string", "value": "090"}, {"key": "090", "type": "int", "value": 1},
  {"key": "Cash", "type": "int", "value": 100000}]' >"$work/rows.json"

# 1. Leftovers of a kill go; ghosts and other files stay.
mkdir -p "$work/a/ghosts"
"$carshop" save import "$work/rows.json" --save "$work/a/save.db" >/dev/null || fail "save import"
echo '{"format": "carshop gh' >"$work/a/ghosts/TimeTrial0-level0.ghost.part"
echo '{}' >"$work/a/ghosts/TimeTrial1-level0.ghost"
echo 'mine' >"$work/a/ghosts/notes.part"
if run "start" 0 --headless --frames 2 --save "$work/a/save.db"; then
  [ ! -e "$work/a/ghosts/TimeTrial0-level0.ghost.part" ] || fail "the half-written ghost was not cleared"
  [ -e "$work/a/ghosts/TimeTrial1-level0.ghost" ] || fail "a ghost was removed"
  [ -e "$work/a/ghosts/notes.part" ] || fail "a file that is not a ghost was removed"
fi

# 2. A time trial won with a file where the ghosts folder should be.
mkdir -p "$work/b"
"$carshop" save import "$work/rows.json" --save "$work/b/save.db" >/dev/null || fail "save import"
echo 'not a folder' >"$work/b/ghosts"
cat >"$work/win.json" <<'JSON'
[{"wait": 1},
 {"set": {"field": "MenuController.eventProperties", "value": "@/EventsParent/TimeTrial0/Trigger"}},
 {"call": "ChallengeFlow.ActivateEventTriggerParent"}, {"call": "ChallengeFlow.ActivateAcceptBetParent"},
 {"call": "ChallengeFlow.StartEvent"}, {"wait": 6},
 {"call": "CheckpointCourses.MoveCheckpointCollider"}, {"frames": 2},
 {"call": "CheckpointCourses.MoveCheckpointCollider"}, {"frames": 2},
 {"call": "CheckpointCourses.MoveCheckpointCollider"}, {"frames": 2},
 {"call": "CheckpointCourses.MoveCheckpointCollider"}, {"frames": 2},
 {"call": "CheckpointCourses.MoveCheckpointCollider"}, {"frames": 2},
 {"expect": {"store": "TimeTrialLevel0", "equals": 1}},
 {"expect": {"text": "/UIRoot/Message/MessagePivot/MessageLabel", "equals": "THE GHOST COULD NOT BE SAVED"}},
 {"wait": 1}, {"expect": {"errors": 0}}]
JSON
if run "lost ghost" 1 --headless --seed 1 --scene Freeroam --save "$work/b/save.db" --script "$work/win.json"; then
  grep -q "steps passed" "$work/out" || fail "lost ghost: the script did not pass: $(head -c 600 "$work/err")"
  contains "lost ghost" "$err" "carshop: 1 ghost of the time trials could not be written to $work/b/ghosts and is lost (its folder cannot be made: Not a directory)."
  n=$(grep -c "could not be written: its folder cannot be made" <<<"$err")
  [ "$n" -eq 1 ] || fail "lost ghost: $n warning lines, not 1"
fi

[ $failures -eq 0 ] && echo "ghost files: leftovers cleared, a lost ghost reported"
exit $((failures > 0))
