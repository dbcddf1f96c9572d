#!/usr/bin/env bash
# Builds and runs every test twice: in the test configuration (AddressSanitizer +
# UndefinedBehaviorSanitizer, build/test) and in the configuration users run (RelWithDebInfo,
# build/release, as run-example.sh builds it); then plays every example game through that
# build's runner, each of which must exit with status 0. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/scripts/bootstrap.sh

# Compiler caches hit across clones in other folders when paths are taken relative to the clone.
export CCACHE_BASEDIR="$PWD"
BUILD_DIR=${BUILD_DIR:-build/test}
RELEASE_DIR=${RELEASE_DIR:-build/release}
JOBS=${JOBS:-$(nproc)}

step() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }

step "test configuration: $BUILD_DIR"
# Benchmarks are not tests: bench/ builds them (-DORVEX_BENCH=ON, the default elsewhere).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON -DORVEX_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$JOBS"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"

step "run configuration: $RELEASE_DIR"
# Line tables (-g1) are enough for the backtraces of a failing run and halve this build's time.
cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$RELEASE_DIR" -j "$JOBS"
ctest --test-dir "$RELEASE_DIR" --output-on-failure -j "$JOBS" "$@"

step "example games through $RELEASE_DIR/apps/orvex/orvex"
runner="$RELEASE_DIR/apps/orvex/orvex"
played="$RELEASE_DIR/examples"
rm -rf "$played"
failed=0
for example in examples/*/; do
  name=$(basename "$example")
  game=$example
  args=()
  # A game kept as sources is packed into an installed game folder first (see its README).
  if [[ -f "$example/source/orvex-pack.json" ]]; then
    game="$played/$name-game"
    "$RELEASE_DIR/tools/pack/orvex-pack" "$example/source" "$game" >/dev/null
  fi
  # A game that talks to the publisher's SDK plays against the desktop stand-in's answers.
  [[ -f "$example/desktop-sdk.json" ]] && args+=(--sdk "$example/desktop-sdk.json")
  status=0
  "$runner" run "$game" --quiet --data "$played/$name-data" "${args[@]}" || status=$?
  if [[ $status -eq 0 ]]; then
    echo "example $name: exit 0"
  else
    echo "example $name: exit $status (expected 0)"
    failed=1
  fi
done
exit $failed
