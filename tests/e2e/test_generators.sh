#!/usr/bin/env bash
# The JSON content in data/ (scenes, templates, materials, meshes, lane graphs) is what the
# generators in tools/ write: tools/make_all.py regenerates it into a scratch folder and names
# every file that differs, is missing from data/, or is left over in a folder only generators fill.
# The generators that only draw pictures or make sounds are left out (a minute or more).
#   test_generators.sh <carshop binary (unused)>
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
exec python3 "$repo/tools/make_all.py" --check --json-only
