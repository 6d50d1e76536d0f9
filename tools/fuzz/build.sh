#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" CMake preset (clang, libFuzzer +
# ASan + UBSan) into build/fuzz/, where each links the module it fuzzes (see
# tools/fuzz/CMakeLists.txt), and seeds their corpora:
#   ad_document_fuzz   the advertisement settings document reader, seeded with the shipped document;
#   level_data_fuzz    the level file reader, seeded with the shipped levels;
#   driver_line_fuzz   the automation driver's script reading, seeded with one line of each command;
#   ghost_file_fuzz    the ghost file reader, seeded with a short run in the game's own layout.
# With --run SECONDS it then runs each target for SECONDS and fails on any
# finding (CI runs it with a short bound).
#
#   tools/fuzz/build.sh                  # build and seed only
#   tools/fuzz/build.sh --run 20         # and run each target for 20 s
#   build/fuzz/tools/fuzz/ad_document_fuzz build/fuzz/corpus -max_total_time=600
#   build/fuzz/tools/fuzz/level_data_fuzz build/fuzz/corpus-levels -dict=tools/fuzz/level_data.dict -max_total_time=600
#   build/fuzz/tools/fuzz/driver_line_fuzz build/fuzz/corpus-driver -max_len=200000 -max_total_time=600
#   build/fuzz/tools/fuzz/ghost_file_fuzz build/fuzz/corpus-ghosts -max_total_time=600
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
seconds=""
if [ "${1:-}" = "--run" ]; then
  seconds="${2:?--run needs a number of seconds}"
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed, so the fuzz targets cannot be built (tools/install-deps.sh installs it)." >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bin="$root/build/fuzz/tools/fuzz"
out="$root/build/fuzz"

mkdir -p "$out/corpus" "$out/corpus-levels" "$out/corpus-driver"
cp "$root"/assets/ZELKAds/ManualXML/*.xml "$out/corpus/"
cp "$root"/assets/levels/level_*.json "$out/corpus-levels/"
n=0
while IFS= read -r seed; do
  n=$((n + 1))
  printf '%s\n' "$seed" >"$out/corpus-driver/seed-$n"
done <<'SEEDS'
click Canvas/PlayButton
key Escape
hold Up 0.8
wait 1.5
frames 20
text HUD/Timer
active Canvas/LevelComplete
saved string ZELKSceneToLoadName
expect text Canvas/Status = Weather: Day
expect active GameController = true
expect saved float Volume = 0.25
until active Canvas/LevelComplete = true 10
until text HUD/Timer = 03:00 5
until saved int UnlockedLevelsCount = 2 30
autopilot on
screenshot shot.png
scene Gameplay
quit
SEEDS
# A line past the driver's 64 KB limit, then a short one.
{ head -c 70000 /dev/zero | tr '\0' 'x'; printf '\nframes 1\n'; } >"$out/corpus-driver/seed-long"
# The ghost file reader, seeded with a two-second run written by the game's
# own writer (the layout of game/ghosts/ghost_file.hpp).
mkdir -p "$out/corpus-ghosts"
python3 - "$out/corpus-ghosts/seed-run" <<'PY'
import struct, sys, zlib
samples = 41
body = b"ORGH" + struct.pack("<HH", 1, 50) + b"seed".ljust(16, b"\0")
body += struct.pack("<QHBBIIHH", 0x1234, 0, 0, 0, 2000, samples, 1, 0) + struct.pack("<I", 1000)
for i in range(samples):
    body += struct.pack("<fff", i * 0.5, 1.0, 0.0) + struct.pack("<hhhh", 0, 0, 0, 32767) * 3
open(sys.argv[1], "wb").write(body + struct.pack("<I", zlib.crc32(body)))
PY
echo "Built the fuzz targets in $bin"

[ -n "$seconds" ] || exit 0
run() {
  local name="$1"
  shift
  echo "Fuzzing $name for $seconds s"
  # -rss_limit_mb: the sanitizers' own memory; a finding writes crash-* into build/fuzz.
  "$bin/$name" "$@" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$out/$name-" \
    -print_final_stats=1 2>"$out/$name.log" || {
    tail -40 "$out/$name.log" >&2
    echo "$name found a fault; the input is in $out/$name-*" >&2
    return 1
  }
  grep -E '^stat::number_of_executed_units' "$out/$name.log" || true
}
run ad_document_fuzz "$out/corpus"
run level_data_fuzz "$out/corpus-levels" -dict="$root/tools/fuzz/level_data.dict"
run driver_line_fuzz "$out/corpus-driver" -max_len=200000
run ghost_file_fuzz "$out/corpus-ghosts"
