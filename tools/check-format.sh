#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it
# (.clang-format at the top of the tree). Run `tools/check-format.sh --fix`
# to format every tracked source in place.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.cc' 2>/dev/null || true)
if [ "${#files[@]}" -eq 0 ]; then
  # Not a git checkout (an exported tree): check every source below the top folder.
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.hpp' \) -print | sed 's|^\./||')
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format --dry-run -Werror 2> /tmp/check-format.$$; then
  grep -E "^[^ ].*: (error|warning):" /tmp/check-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  echo "check-format: the files above are not clang-formatted; run tools/check-format.sh --fix" >&2
  rm -f /tmp/check-format.$$
  exit 1
fi
rm -f /tmp/check-format.$$
