#!/usr/bin/env bash
# Builds the runner and plays an example game headless: examples/hello, or EXAMPLE=<name>.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/scripts/bootstrap.sh

BUILD_DIR=${BUILD_DIR:-build/release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)" --target orvex
"$BUILD_DIR/apps/orvex/orvex" run "examples/${EXAMPLE:-hello}" "$@"
