#!/bin/sh
# Times each program of bench/ as a whole process against the same program written for
# brandy and for yabasic (bench/peers/), after checking that all three print the same
# result, then prints the per-statement costs of both interpreter paths.
# Usage: bench/run-bench.sh RELEASE_DIR   (RUNS=7 by default)
set -eu
release=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cli="$release/ks700-cli"
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
programs="for-loop primes array-sort queens digit-sums frac-if strings functions far-jumps"
# The generated listing and its twins lie in the work folder.
"$here/make-far-jumps.sh" "$work"
listing() { if [ -f "$here/$1.bas" ]; then echo "$here/$1.bas"; else echo "$work/$1.bas"; fi; }
peer() { if [ -f "$here/peers/$1.$2" ]; then echo "$here/peers/$1.$2"; else echo "$work/$1.$2"; fi; }

title() {
  case $1 in
    for-loop) echo "FOR loop with one assignment" ;;
    primes) echo "trial-division primes with GOSUB" ;;
    array-sort) echo "extended-variable array sort" ;;
    queens) echo "eight queens" ;;
    digit-sums) echo "GOSUB-heavy digit sums" ;;
    frac-if) echo "nested FOR with IF FRAC((I+J)/7)=0;C=C+1" ;;
    strings) echo "string building with MID\$, joins and comparisons" ;;
    functions) echo "SIN/COS/SQR/LN/EXP in a loop" ;;
    far-jumps) echo "5,000 lines on ten pages, each line a far GOTO" ;;
  esac
}

ks700_run() {
  p=$1
  shift
  "$cli" run "$(listing "$p")" --auto-enter --max-ticks 2000000000 "$@"
}
# brandy writes its result to /dev/stdout itself; without a display it needs SDL's dummy.
brandy_cmd() { echo "env SDL_VIDEODRIVER=dummy brandy -quit $(peer "$1" bbc)"; }
yabasic_cmd() { echo "yabasic $(peer "$1" yab)"; }
# Each command of a program once a round, in turn, for RUNS rounds after one round to warm
# up: a load that comes and goes on a shared machine falls on all of them alike. The
# seconds of each run go to $work/<program>.<command number>.
interleaved() {
  name=$1
  shift
  round=0
  while [ "$round" -le "$runs" ]; do
    i=0
    for command in "$@"; do
      i=$((i + 1))
      start=$(date +%s%N)
      # shellcheck disable=SC2086
      $command </dev/null >/dev/null 2>&1
      end=$(date +%s%N)
      [ "$round" -gt 0 ] && echo "$(((end - start) / 1000))" >>"$work/$name.$i"
    done
    round=$((round + 1))
  done
}
# The median seconds of a program's command.
median() {
  sort -n "$1.$2" | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.6f", m / 1e6 }'
}

no_compile=""
if "$cli" --help 2>&1 | grep -q -- --no-compile; then no_compile=yes; fi

failed=0
printf '| program | vs brandy | vs yabasic | ns a statement |%s\n' \
  "${no_compile:+ ns, normal path |}"
printf '|---|---|---|---|%s\n' "${no_compile:+---|}"
for p in $programs; do
  # The last LCD frame that shows the result; the tick count of the run.
  frames=$(ks700_run "$p" --show-ticks </dev/null)
  ticks=$(echo "$frames" | tail -n 1 | sed 's/^T\([0-9]*\).*/\1/')
  ours=$(echo "$frames" | sed -n 's/^T[0-9]* S[0-9]* |\(.*\)|$/\1/p' | grep '[0-9]' | tail -n 1 |
    tr -d ' ')
  theirs_b=$(env SDL_VIDEODRIVER=dummy brandy -quit "$(peer "$p" bbc)" </dev/null 2>/dev/null |
    tr -d ' \r\n')
  theirs_y=$(yabasic "$(peer "$p" yab)" </dev/null 2>/dev/null | tr -d ' \r\n')
  if [ "$ours" != "$theirs_b" ] || [ "$ours" != "$theirs_y" ]; then
    echo "run-bench: $p: results differ: ks700 '$ours', brandy '$theirs_b', yabasic '$theirs_y'" >&2
    failed=1
    continue
  fi
  set -- "$cli run $(listing "$p") --auto-enter --max-ticks 2000000000" "$(brandy_cmd "$p")" \
    "$(yabasic_cmd "$p")"
  [ -n "$no_compile" ] && set -- "$@" "$cli run $(listing "$p") --auto-enter --max-ticks 2000000000 --no-compile"
  interleaved "$p" "$@"
  ours_s=$(median "$work/$p" 1)
  brandy_s=$(median "$work/$p" 2)
  yabasic_s=$(median "$work/$p" 3)
  extra=""
  if [ -n "$no_compile" ]; then
    normal_s=$(median "$work/$p" 4)
    extra=$(awk -v t="$normal_s" -v n="$ticks" 'BEGIN { printf " %.0f |", t * 1e9 / n }')
  fi
  awk -v name="$(title "$p")" -v a="$ours_s" -v b="$brandy_s" -v y="$yabasic_s" -v n="$ticks" \
    -v extra="$extra" 'BEGIN { printf "| %s | %.2f | %.2f | %.0f |%s\n", name, a / b, a / y, a * 1e9 / n, extra }'
done
echo
echo "Whole-process medians of $runs interleaved runs (ratio = ks700 time / peer time); ns a statement"
echo "is ks700's time over its ticks, start-up included. In process, both paths:"
echo
(cd "$here" && "$release/ks700-bench" $(for p in $programs; do listing "$p"; done)) ||
  failed=1
echo
"$release/ks700-bench"
exit $failed
