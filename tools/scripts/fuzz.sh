#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, ASan+UBSan, every library instrumented) and runs
# every fuzz target in parallel, then prints executions, coverage and findings per target.
#
#   tools/scripts/fuzz.sh [SECONDS] [-j JOBS] [--runs N] [--report] [TARGET...]
#
# SECONDS   how long each target runs (default 60)
# -j JOBS   targets running at once (default: half the processors)
# --runs N  stop a target after N executions instead (SECONDS stays the upper bound)
# --report  only print the table of the last runs
# TARGET    only these targets (default: all of them)
#
# Each target keeps the inputs it finds in build/fuzz/work/<target>/corpus, so later runs go on
# from there; the seed corpus in fuzz/corpus/<target> is read, never written. Crashes, leaks,
# timeouts and out-of-memory inputs land in build/fuzz/work/<target>/findings; the script exits 1
# when there are any. Fuzzers run under `nice -n 10`.
set -euo pipefail
cd "$(dirname "$0")/../.."

SECONDS_EACH=60
seconds_given=""
JOBS=$(($(nproc) / 2))
RUNS=""
REPORT_ONLY=""
TARGETS=()
while (($#)); do
  case "$1" in
    -j) JOBS=$2; shift 2 ;;
    -j*) JOBS=${1#-j}; shift ;;
    --runs) RUNS=$2; shift 2 ;;
    --report) REPORT_ONLY=1; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *)
      if [[ $1 =~ ^[0-9]+$ && -z $seconds_given ]]; then
        SECONDS_EACH=$1
        seconds_given=1
      else
        TARGETS+=("$1")
      fi
      shift ;;
  esac
done
((JOBS >= 1)) || JOBS=1

BUILD_DIR=${BUILD_DIR:-build/fuzz}
export CCACHE_BASEDIR="$PWD"
if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON \
    -DORVEX_TESTS=OFF -DORVEX_BENCH=OFF >/dev/null
fi
[[ -n $REPORT_ONLY ]] || cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-6}" >/dev/null

declare -A PROGRAM SEEDS
ALL=()
while IFS='=' read -r name program seeds; do
  [[ -n $name ]] || continue
  PROGRAM[$name]=$program
  SEEDS[$name]=$seeds
  ALL+=("$name")
done <"$BUILD_DIR/fuzz-targets.txt"
((${#TARGETS[@]})) || TARGETS=("${ALL[@]}")
for t in "${TARGETS[@]}"; do
  [[ -n ${PROGRAM[$t]:-} ]] || { echo "fuzz.sh: no fuzz target named $t" >&2; exit 2; }
done

WORK=$BUILD_DIR/work
run_one() {
  local t=$1 dir=$WORK/$1
  mkdir -p "$dir/corpus" "$dir/findings"
  local limits=(-max_total_time="$SECONDS_EACH")
  [[ -n $RUNS ]] && limits+=(-runs="$RUNS")
  # The sanitizers abort at the first report, so libFuzzer keeps the input that caused it.
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    nice -n 10 "${PROGRAM[$t]}" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" "${SEEDS[$t]}" >"$dir/log" 2>&1 || true
}

if [[ -z $REPORT_ONLY ]]; then
  echo "fuzz.sh: ${#TARGETS[@]} targets, ${SECONDS_EACH}s each${RUNS:+ or $RUNS runs}, $JOBS at once"
  for t in "${TARGETS[@]}"; do
    while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
    run_one "$t" &
  done
  wait
fi

findings_total=0
printf '%-32s %14s %9s %8s %8s %8s %9s\n' target executions exec/s cov ft corpus findings
for t in "${TARGETS[@]}"; do
  log=$WORK/$t/log
  [[ -f $log ]] || { printf '%-32s %14s\n' "$t" "(not run)"; continue; }
  execs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  rate=$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  # The last status line: "#N  DONE/pulse/NEW  cov: C ft: F corp: K/..."
  status=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$status")
  corp=$(sed -n 's/.*corp: \([0-9]*\).*/\1/p' <<<"$status")
  found=$( (find "$WORK/$t/findings" -type f 2>/dev/null || true) | wc -l)
  findings_total=$((findings_total + found))
  printf '%-32s %14s %9s %8s %8s %8s %9s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$found"
done
if ((findings_total)); then
  echo "fuzz.sh: $findings_total findings; see $WORK/<target>/findings and log"
  exit 1
fi
