#!/usr/bin/env bash
# Plays the locale example: puts the two pack fonts in place (from the system's DejaVu family),
# builds the runner, taps the language button at frame 40, and writes a screenshot every 30
# frames to OUT (frame_00030.png in English, frame_00060.png in French).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
./tools/scripts/bootstrap.sh

fonts=/usr/share/fonts/truetype/dejavu
cp "$fonts/DejaVuSans.ttf" "$here/Resources/Fonts/en.ttf"
cp "$fonts/DejaVuSerif.ttf" "$here/Resources/Fonts/fr.ttf"

BUILD_DIR=${BUILD_DIR:-build/release}
OUT=${OUT:-$BUILD_DIR/locale-shots}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)" --target orvex
"$BUILD_DIR/apps/orvex/orvex" run "$here" --frames 61 --input "$here/input.txt" \
  --screenshot-every 30 --out "$OUT" "$@"
echo "screenshots in $OUT"
