#!/usr/bin/env bash
# Cold compile time of chosen source files: CPU seconds (user + system) of the compiler on each
# file alone, one at a time, with ccache off, using the build folder's own command line.
#   tools/scripts/compile-times.sh <build-folder> [<file-pattern>]    (default pattern: bind_*.cpp)
# The build folder must be configured; its precompiled headers are built first.
set -euo pipefail
build=${1:?build folder}
pattern=${2:-bind_*.cpp}
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --build "$build" --target orvex_pch_lib >/dev/null
export CCACHE_DISABLE=1
for file in $(git ls-files "*${pattern}" | sort); do
  # A file the build does not compile (a test's, in a build without tests) has no command.
  dir="" command=""
  read -r dir command < <(python3 - "$build/compile_commands.json" "$root/$file" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"] == sys.argv[2]:
        print(entry["directory"], entry["command"])
        break
PY
) || true
  [ -n "${command:-}" ] || continue
  out=$(mktemp) times=$(mktemp)
  # The object goes to a scratch file, so the build folder's own object stays untouched.
  command=$(sed -E "s# -o [^ ]+# -o $out#" <<<"$command")
  (cd "$dir" && /usr/bin/time -o "$times" -f '%U %S' bash -c "$command" >/dev/null)
  printf '%s\t%s\n' "${file%.cpp}" "$(awk '{printf "%.1f", $1 + $2}' "$times")"
  rm -f "$out" "$times"
done
