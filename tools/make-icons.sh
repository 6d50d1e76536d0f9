#!/usr/bin/env bash
# Draws the game's icon: packaging/icons/offroad.svg (the scalable design,
# written here) and its PNG renderings at the sizes desktops ask for
# (packaging/icons/offroad-N.png). The pictures are committed; run this again
# after changing the design. Needs rsvg-convert (librsvg2-bin).
#
# Usage: tools/make-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=packaging/icons
mkdir -p "$out"

# A pickup in the menu orange on a dirt track over green hills, under a
# blue sky, on a rounded tile: the game's look (flat colours, one highlight
# and one shade per shape) at a size that still reads at 64 px.
cat > "$out/offroad.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#3f9be0"/>
      <stop offset="1" stop-color="#bfe6fb"/>
    </linearGradient>
    <clipPath id="tile"><rect x="16" y="16" width="480" height="480" rx="96"/></clipPath>
  </defs>
  <g clip-path="url(#tile)">
    <rect x="0" y="0" width="512" height="512" fill="url(#sky)"/>
    <circle cx="392" cy="124" r="52" fill="#ffe27a"/>
    <path d="M0 300 L110 210 L190 262 L300 170 L420 250 L512 214 L512 512 L0 512 Z" fill="#7a8a6a"/>
    <path d="M300 170 L340 196 L322 200 L300 186 L282 200 L270 196 Z" fill="#eef1f4"/>
    <path d="M0 340 C120 300 220 330 300 316 C380 302 440 288 512 296 L512 512 L0 512 Z" fill="#5c9445"/>
    <path d="M0 380 C140 352 260 372 512 346 L512 512 L0 512 Z" fill="#4a7c37"/>
    <path d="M-10 470 C120 420 300 410 522 392 L522 452 C320 462 150 480 -10 512 Z" fill="#8a6746"/>
    <path d="M-10 470 C120 420 300 410 522 392 L522 402 C300 420 120 430 -10 480 Z" fill="#a27d58"/>
    <g transform="translate(256 372) rotate(-6)">
      <ellipse cx="0" cy="86" rx="190" ry="16" fill="#000000" opacity="0.22"/>
      <path d="M-176 8 L-150 -34 L-28 -34 L10 -96 L120 -96 L150 -30 L178 -22 L184 40 L-176 40 Z" fill="#f59e21"/>
      <path d="M-176 40 L184 40 L184 22 L-176 22 Z" fill="#c8750f"/>
      <path d="M24 -82 L110 -82 L132 -36 L4 -36 Z" fill="#2d4a63"/>
      <path d="M24 -82 L58 -82 L38 -36 L4 -36 Z" fill="#5f88a8"/>
      <rect x="-150" y="-34" width="120" height="10" fill="#ffc15a"/>
      <rect x="150" y="-14" width="30" height="14" rx="4" fill="#fff3c4"/>
      <circle cx="-104" cy="44" r="50" fill="#262626"/>
      <circle cx="-104" cy="44" r="24" fill="#c9ced3"/>
      <circle cx="-104" cy="44" r="9" fill="#6b7177"/>
      <circle cx="112" cy="44" r="50" fill="#262626"/>
      <circle cx="112" cy="44" r="24" fill="#c9ced3"/>
      <circle cx="112" cy="44" r="9" fill="#6b7177"/>
    </g>
    <circle cx="40" cy="420" r="26" fill="#d9c3a2" opacity="0.85"/>
    <circle cx="78" cy="404" r="18" fill="#e6d4b8" opacity="0.85"/>
  </g>
  <rect x="16" y="16" width="480" height="480" rx="96" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="8"/>
</svg>
SVG

for size in 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$out/offroad.svg" -o "$out/offroad-$size.png"
done
echo "wrote $out/offroad.svg and offroad-{64,128,256,512}.png"
