#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
# As root it runs apt-get for whatever is missing; otherwise it prints the
# exact apt-get line to run and stops with a non-zero status.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev
  libbullet-dev libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
  libstb-dev libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core fonts-comfortaa libgl1-mesa-dri xvfb xauth clang-format python3
  clang libclang-rt-14-dev desktop-file-utils appstream lintian dpkg-dev fakeroot librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; refresh them once when an install fails.
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
