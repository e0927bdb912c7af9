#!/usr/bin/env bash
# Applies .clang-format to every C++ file of the tree:  tools/format.sh
# With --check it changes nothing, names the files that differ and fails (the suite runs this).
# Formatting differs between clang-format major versions, so only the one the tree was
# formatted with is trusted; another version skips the check (exit 77) instead of failing.
set -uo pipefail
cd "$(dirname "$0")/.."
want=14
tool=$(command -v clang-format-$want || command -v clang-format || true)
[ -n "$tool" ] || { echo "format: clang-format is not installed (scripts/install-deps.sh)"; exit 77; }
have=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$have" != "$want" ]; then echo "format: clang-format $have found, the tree follows $want: skipped"; exit 77; fi

mapfile -t files < <(find app bench engine fuzz game tests -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" != "--check" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 8 -P "$(nproc)" sh -c 'for f; do "$0" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$tool" | sort)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format: not formatted: %s\n' "${bad[@]}"
  echo "format: ${#bad[@]} file(s) differ from .clang-format; run tools/format.sh"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
