#!/usr/bin/env bash
# Builds the advertisement settings document fuzzer (libFuzzer + ASan + UBSan)
# into build/fuzz/ and seeds its corpus with the shipped document.
# Needs clang++; it is not part of `make test` and not installed by
# tools/install-deps.sh.
#
#   tools/fuzz/build.sh                      # build only
#   build/fuzz/ad_document_fuzz build/fuzz/corpus -max_total_time=60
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
