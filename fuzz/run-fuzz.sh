#!/bin/sh
# Builds the libFuzzer targets with clang (ASan and UBSan) and runs them.
#   fuzz/run-fuzz.sh fuzz    every target for FUZZ_TIME seconds (60 by default), one after
#                            the other, its corpus kept in build/fuzz/corpus
#   fuzz/run-fuzz.sh check   every target once over its seeds and kept regressions
# Fails on any crash, leak or input that runs over one second. Without clang++ the check
# is skipped with a note.
set -eu
mode=${1:-check}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
targets="listing-run both-paths command-line character-sheet key-script settings-record variables-file save-state"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; the fuzz targets are skipped"
  [ "$mode" = check ] && exit 0
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKS700_FUZZ=ON -DKS700_TESTS=OFF >/dev/null
set -- fuzz-make-seeds ks700-cli
for t in $targets; do set -- "$@" "fuzz-$t"; done
cmake --build "$build" -j "${JOBS:-2}" --target "$@" >/dev/null
seeds=$build/seeds
rm -rf "$seeds"
"$root/fuzz/seed-corpus.sh" "$seeds" "$build"
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=""
for t in $targets; do
  common="-timeout=1 -rss_limit_mb=2048 -dict=$root/fuzz/ks700.dict -artifact_prefix=$build/artifacts/$t-"
  if [ "$mode" = fuzz ]; then
    mkdir -p "$build/corpus/$t"
    echo "fuzz: $t for ${FUZZ_TIME:-60} s"
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz-$t" $common -max_total_time="${FUZZ_TIME:-60}" -print_final_stats=1 \
      "$build/corpus/$t" "$seeds/$t" >"$build/$t.log" 2>&1 || failed="$failed $t"
    grep -E '^stat::number_of_executed_units|^Done' "$build/$t.log" || true
  else
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz-$t" $common -runs=0 "$seeds/$t" >"$build/$t.log" 2>&1 || failed="$failed $t"
  fi
done
if [ -n "$failed" ]; then
  for t in $failed; do
    echo "fuzz: $t failed (log: build/fuzz/$t.log):" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$build/$t.log" | head -5 >&2
  done
  exit 1
fi
echo "fuzz: every target passed ($mode)"
