#!/bin/sh
# Counts the instructions each program of bench/ costs ks700 (compiled and on the normal
# path), brandy and yabasic under callgrind, which counts the same on a loaded machine.
# Each program runs at two sizes, N and 2N of its main loop; the difference is the work
# of N without any start-up. Then what single statement shapes add to a FOR loop.
# Usage: bench/count-instructions.sh RELEASE_DIR
set -eu
release=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cli="$release/ks700-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
command -v valgrind >/dev/null 2>&1 || {
  echo "count-instructions: valgrind is not installed" >&2
  exit 1
}

# Each program's main loop count as it stands in all three listings (a sed pattern
# whose \1 is kept, COUNT standing for the new count) and the smaller count N counted.
scale() {
  case $1 in
    for-loop) printf '%s\n' '100000|s/(TO )10000000/\1COUNT/I' ;;
    primes) printf '%s\n' '10000|s/(TO )150000/\1COUNT/I' ;;
    array-sort) printf '%s\n' '2|s/(K<|K=1 TO )200/\1COUNT/I' ;;
    queens) printf '%s\n' '2|s/(L<|TO )36/\1COUNT/I' ;;
    digit-sums) printf '%s\n' '20000|s/(TO )400000/\1COUNT/I' ;;
    frac-if) printf '%s\n' '40|s/(I=1 TO )2000/\1COUNT/I' ;;
    strings) printf '%s\n' '20000|s/(TO )700000/\1COUNT/I' ;;
    functions) printf '%s\n' '20|s/(K=1 TO )1000/\1COUNT/I' ;;
    far-jumps) printf '%s\n' '3|s/(N<)60/\1COUNT/I' ;;
  esac
}
programs="for-loop primes array-sort queens digit-sums frac-if strings functions far-jumps"

# The listings of each program at the sizes N and 2N, as $work/<program>-<n>.<ext>.
"$here/make-far-jumps.sh" "$work"
for p in $programs; do
  scaled=$(scale "$p")
  n=${scaled%%|*} pattern=${scaled#*|}
  for ext in bas bbc yab; do
    case $ext in
      bas) src=$here/$p.bas ;;
      *) src=$here/peers/$p.$ext ;;
    esac
    [ -f "$src" ] || src=$work/$p.$ext
    for k in 1 2; do
      sed -E "$(printf "%s\n" "$pattern" | sed "s/COUNT/$((n * k))/")" "$src" >"$work/$p-$k.$ext"
    done
  done
done

# Instructions of one command under callgrind.
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null </dev/null |
    sed -n 's/.*Collected : *//p'
}
ticks() {
  "$cli" run "$1" --auto-enter --max-ticks 2000000000 --show-ticks </dev/null | tail -n 1 |
    sed 's/^T\([0-9]*\).*/\1/'
}
ks700() { count "$cli" run "$@" --auto-enter --max-ticks 2000000000; }
# brandy without a display needs SDL's dummy driver (its screen refresh otherwise makes
# its counts swing); the variable is set around valgrind, which follows no exec. Its
# polling still goes by the clock, which callgrind slows: the least of three runs.
brandy_count() {
  for run in 1 2 3; do SDL_VIDEODRIVER=dummy count brandy -quit "$1"; done | sort -n | head -n 1
}

echo "Instructions by callgrind, each program's start-up taken off (its loop at 2N less at N);"
echo "a tick runs one statement. Ratios: ks700's instructions over the peer's."
echo
echo "| program | ticks | a tick | normal path | vs brandy | vs yabasic | normal vs brandy | normal vs yabasic |"
echo "|---|---|---|---|---|---|---|---|"
for p in $programs; do
  t1=$(ticks "$work/$p-1.bas") t2=$(ticks "$work/$p-2.bas")
  c1=$(ks700 "$work/$p-1.bas") c2=$(ks700 "$work/$p-2.bas")
  n1=$(ks700 "$work/$p-1.bas" --no-compile) n2=$(ks700 "$work/$p-2.bas" --no-compile)
  b1=$(brandy_count "$work/$p-1.bbc") b2=$(brandy_count "$work/$p-2.bbc")
  y1=$(count yabasic "$work/$p-1.yab") y2=$(count yabasic "$work/$p-2.yab")
  awk -v p="$p" -v t="$((t2 - t1))" -v c="$((c2 - c1))" -v n="$((n2 - n1))" \
    -v b="$((b2 - b1))" -v y="$((y2 - y1))" 'BEGIN {
      printf "| %s | %d | %.0f | %.0f | %.2f | %.2f | %.2f | %.2f |\n", p, t, c / t, n / t,
        c / b, c / y, n / b, n / y
      if (c / b > 0.7 || c / y > 0.5)
        printf " %s (%.2f x brandy, %.2f x yabasic)", p, c / b, c / y >>"/dev/stderr" }' \
    2>>"$work/misses"
done
echo
: >>"$work/misses"
misses=$(cat "$work/misses")
echo "Compiled at most 0.7 x brandy's and 0.5 x yabasic's instructions; missed by:${misses:- none}."

# Shapes: instructions an iteration of the loop gains with the shape in it, both paths,
# and the statements (ticks) it gains: a shape of two statements (IF and its assignment,
# GOSUB and RETURN) or a PRINT of three steps is judged a statement at a time.
bench="$release/ks700-bench"
iterations=20000
shape_count() {
  count "$bench" --shape "$1" "$2" "$3"
}
per_iteration() {
  a=$(shape_count "$1" "$iterations" "$2") b=$(shape_count "$1" $((iterations * 2)) "$2")
  echo $(((b - a) / iterations))
}
shape_ticks() {
  "$bench" --shape "$1" "$iterations" compiled
}
echo
echo "What a shape adds to an iteration of a FOR loop (its line and the step to the next),"
echo "in instructions; the loop alone is NEXT and the empty rest of the FOR's line. A"
echo "statement of a shape may cost at most twice the simplest assignment, \`A=5\`; the"
echo "empty rest of the FOR's line under 30."
echo
echo "| shape | statements | compiled | a statement | normal path |"
echo "|---|---|---|---|---|"
loop_c=$(per_iteration loop compiled) loop_n=$(per_iteration loop normal)
one_c=$(per_iteration loop-one-line compiled) one_n=$(per_iteration loop-one-line normal)
loop_t=$(shape_ticks loop)
tail_c=$((loop_c - one_c))
echo "| the loop alone | 2 | $loop_c | | $loop_n |"
echo "| the empty rest of the FOR's line | 1 | $tail_c | | $((loop_n - one_n)) |"
bound=
over=
"$bench" --shape-names >"$work/shapes"
while IFS= read -r shape; do
  c=$(per_iteration "$shape" compiled) n=$(per_iteration "$shape" normal)
  statements=$((($(shape_ticks "$shape") - loop_t) / iterations))
  [ "$statements" -gt 0 ] || statements=1
  each=$((c - loop_c)) one=$(((c - loop_c) / statements))
  [ -n "$bound" ] || bound=$((2 * one))
  [ "$one" -le "$bound" ] || over="$over \`$shape\` ($one)"
  echo "| \`$shape\` | $statements | $each | $one | $((n - loop_n)) |"
done <"$work/shapes"
echo
echo "Bound a statement: $bound instructions. Over it:${over:- none}."
[ "$tail_c" -lt 30 ] && echo "The empty rest of the FOR's line: $tail_c, under 30." ||
  echo "The empty rest of the FOR's line: $tail_c, not under 30."
