#!/usr/bin/env bash
# Builds the fuzzers (libFuzzer + ASan + UBSan) into build/fuzz/: the
# advertisement settings document fuzzer, its corpus seeded with the shipped
# document, the level file reader fuzzer, seeded with the shipped levels, and
# the automation driver's line parser fuzzer, seeded with one line of each command,
# and the ghost file reader fuzzer, seeded with a short recorded run.
# Needs clang++; it is not part of `make test` and not installed by
# tools/install-deps.sh.
#
#   tools/fuzz/build.sh                      # build only
#   build/fuzz/ad_document_fuzz build/fuzz/corpus -max_total_time=60
#   build/fuzz/level_data_fuzz build/fuzz/corpus-levels -dict=tools/fuzz/level_data.dict -max_total_time=60
#   build/fuzz/driver_line_fuzz build/fuzz/corpus-driver -max_total_time=60
#   build/fuzz/ghost_file_fuzz build/fuzz/corpus-ghosts -max_total_time=60
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
cxx="${CXX_FUZZ:-clang++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "clang++ is not installed, so the fuzzer cannot be built (install clang to use it)." >&2
  exit 1
fi

out="$root/build/fuzz"
mkdir -p "$out/corpus"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -I"$root" \
  "$root/tools/fuzz/ad_document_fuzz.cpp" \
  "$root/publisher/ad_settings_document.cpp" \
  "$root/publisher/advertisement_event.cpp" \
  "$root/publisher/advertisement_event_type.cpp" \
  "$root/publisher/advertisement_type.cpp" \
  $(pkg-config --cflags --libs pugixml 2>/dev/null || echo -lpugixml) \
  -o "$out/ad_document_fuzz"
cp "$root"/assets/ZELKAds/ManualXML/*.xml "$out/corpus/"
echo "Built $out/ad_document_fuzz; run: $out/ad_document_fuzz $out/corpus -max_total_time=60"

# The level file reader, seeded with the shipped levels.
mkdir -p "$out/corpus-levels"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -I"$root" \
  "$root/tools/fuzz/level_data_fuzz.cpp" \
  "$root/content/levels/level_data.cpp" \
  "$root/game/catalogue/level_index.cpp" \
  $(pkg-config --cflags --libs fmt 2>/dev/null || echo -lfmt) \
  -o "$out/level_data_fuzz"
cp "$root"/assets/levels/level_*.json "$out/corpus-levels/"
echo "Built $out/level_data_fuzz; run: $out/level_data_fuzz $out/corpus-levels -dict=$root/tools/fuzz/level_data.dict -max_total_time=60"

# The automation driver's line parser, seeded with one line of each command.
mkdir -p "$out/corpus-driver"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -I"$root" \
  "$root/tools/fuzz/driver_line_fuzz.cpp" \
  "$root/content/automation/script_line.cpp" \
  -o "$out/driver_line_fuzz"
n=0
while IFS= read -r seed; do
  n=$((n + 1))
  printf '%s' "$seed" >"$out/corpus-driver/seed-$n"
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
echo "Built $out/driver_line_fuzz; run: $out/driver_line_fuzz $out/corpus-driver -max_total_time=60"

# The ghost file reader, seeded with a two-second run written by the game's
# own writer (the layout of game/ghosts/ghost_file.hpp).
mkdir -p "$out/corpus-ghosts"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -I"$root" \
  "$root/tools/fuzz/ghost_file_fuzz.cpp" \
  "$root/game/ghosts/ghost_file.cpp" \
  $(pkg-config --cflags --libs fmt 2>/dev/null || echo -lfmt) \
  -o "$out/ghost_file_fuzz"
python3 - "$out/corpus-ghosts/seed-run" <<'PY'
import struct, sys, zlib
samples = 41
body = b"ORGH" + struct.pack("<HH", 1, 50) + b"seed".ljust(16, b"\0")
body += struct.pack("<QHBBIIHH", 0x1234, 0, 0, 0, 2000, samples, 1, 0) + struct.pack("<I", 1000)
for i in range(samples):
    body += struct.pack("<fff", i * 0.5, 1.0, 0.0) + struct.pack("<hhhh", 0, 0, 0, 32767) * 3
open(sys.argv[1], "wb").write(body + struct.pack("<I", zlib.crc32(body)))
PY
echo "Built $out/ghost_file_fuzz; run: $out/ghost_file_fuzz $out/corpus-ghosts -max_total_time=60"
