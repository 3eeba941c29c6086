#!/usr/bin/env bash
# Checks that every C++ source and header git tracks is formatted as the repository's
# .clang-format says, names the files that are not, and fails then. With --fix it formats them
# in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 clang-format -i
  exit 0
fi
# one clang-format for many files; its errors start with the file's name
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 clang-format --dry-run --Werror 2>&1) && exit 0
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ -z "$unformatted" ]; then
  echo "$report" >&2  # clang-format failed for another reason
  exit 2
fi
echo "check-format: not formatted as .clang-format says (scripts/check-format.sh --fix formats them):" >&2
sed 's/^/  /' <<<"$unformatted" >&2
exit 1
