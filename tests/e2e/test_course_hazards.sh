#!/usr/bin/env bash
# No explosive barrel or swinging hammer of a world stands on the ground a challenge course of
# that world is driven over, at any level (the generated scenes and course templates in data/).
#   test_course_hazards.sh <carshop binary (unused)>
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
exec python3 "$repo/tools/world/check_course_hazards.py" "$repo/data"
