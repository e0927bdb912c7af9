#!/usr/bin/env bash
# The traffic cars, the spawner, the test town's lanes and its scene are what
# tools/traffic/make_traffic.py makes: regenerated into a scratch folder, every file matches the
# committed one byte for byte.
#   test_traffic_generator.sh <carshop binary (unused)>
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$repo/tools/traffic/make_traffic.py" --out "$work" >/dev/null
status=0
count=0
while IFS= read -r -d '' f; do
  rel=${f#"$work/"}
  count=$((count + 1))
  if ! cmp -s "$f" "$repo/$rel"; then
    echo "differs from the generator's output: $rel (run python3 tools/traffic/make_traffic.py)" >&2
    status=1
  fi
done < <(find "$work" -type f -print0)
if [ "$count" -lt 30 ]; then
  echo "the generator wrote only $count files" >&2
  status=1
fi
exit $status
