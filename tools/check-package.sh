#!/usr/bin/env bash
# Checks the game's Linux packaging from one build tree: the desktop entry
# and the AppStream metadata pass their validators, CPack makes a .deb that
# lintian finds no error in, and the program unpacked from it into a
# temporary root runs headless from a folder outside the tree, finds its
# assets there and reaches the main menu.
#
# Usage: tools/check-package.sh [build folder, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/dev}")

desktop-file-validate packaging/linux/com.zelk.offroad.desktop
appstreamcli validate --no-net --pedantic "$build/packaging/com.zelk.offroad.metainfo.xml"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package is made in a folder of its own, so the build tree's own
# packages and CPack's staging stay untouched.
(cd "$work" && timeout 300 cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  echo "check-package: cpack failed" >&2
  exit 1
}
deb=$(ls "$work"/out/*.deb)

# lintian: errors fail; warnings and notes are printed for the reader.
lintian_out=$(timeout 300 lintian --allow-root "$deb" 2>&1 || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
  echo "check-package: lintian reports errors in $(basename "$deb")" >&2
  exit 1
fi

dpkg-deb -x "$deb" "$work/root"
# The program, wherever the install rules put it inside the package.
program=$(find "$work/root" -type f -name offroad -perm -u+x | head -n 1)
[ -n "$program" ] || { echo "check-package: $(basename "$deb") holds no offroad program" >&2; exit 1; }
mkdir -p "$work/elsewhere"
printf 'until active MainMenu = true 30\nquit\n' >"$work/to-menu.txt"
status=0
(cd "$work/elsewhere" && SDL_AUDIODRIVER=dummy timeout 120 "$program" --headless \
  --data-dir "$work/data" --drive "$work/to-menu.txt" >"$work/run.log" 2>&1) || status=$?
if [ "$status" -ne 0 ] || ! grep -q '"ok":true' "$work/run.log"; then
  cat "$work/run.log" >&2
  echo "check-package: the unpacked program did not reach the main menu (exit $status)" >&2
  exit 1
fi
version=$("$program" --version)
echo "check-package: $(basename "$deb") validated; $version runs from the unpacked package"
