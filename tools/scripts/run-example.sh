#!/usr/bin/env bash
# Builds the runner and plays an example game headless: examples/frontier, or EXAMPLE=<name>.
# The arguments go to `orvex run`; without any, frontier writes a screenshot every 60 frames to
# build/release/shots/frontier. A game that talks to the publisher's SDK plays against the desktop
# stand-in's answers beside it (desktop-sdk.json); a game kept as sources is packed first.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/scripts/bootstrap.sh

BUILD_DIR=${BUILD_DIR:-build/release}
name=${EXAMPLE:-frontier}
example="examples/$name"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)" --target orvex orvex-pack

game=$example
if [[ -f "$example/source/orvex-pack.json" ]]; then
  game="$BUILD_DIR/examples/$name-game"
  "$BUILD_DIR/tools/pack/orvex-pack" "$example/source" "$game" >/dev/null
fi
args=()
[[ -f "$example/desktop-sdk.json" ]] && args+=(--sdk "$example/desktop-sdk.json")
if [[ $# -eq 0 && -z ${EXAMPLE:-} ]]; then
  set -- --screenshot-every 60 --out "$BUILD_DIR/shots/$name"
  echo "run-example: screenshots go to $BUILD_DIR/shots/$name"
fi
"$BUILD_DIR/apps/orvex/orvex" run "$game" "${args[@]}" "$@"
