#!/bin/sh
# Builds the seed corpora of the fuzz targets from the examples, the benchmark listings
# and the end-to-end cases (their listings and key scripts), plus the kept regression
# inputs. Usage: fuzz/seed-corpus.sh OUT_DIR FUZZ_BUILD_DIR
set -eu
out=$1
build=$2
root=$(cd "$(dirname "$0")/.." && pwd)
for t in listing-run both-paths command-line character-sheet key-script settings-record variables-file save-state; do
  mkdir -p "$out/$t"
  if [ -d "$root/fuzz/regressions/$t" ]; then cp "$root/fuzz/regressions/$t/"* "$out/$t/" 2>/dev/null || true; fi
done
n=0
# A listing as the listing target takes it: a head byte, then key bytes, then the file.
# Head 0 runs page 0 without keys; 3 presses Enter three times (key byte 0x24).
add_listing() {
  n=$((n + 1))
  { printf '\000'; cat "$1"; } >"$out/listing-run/l$n"
  { printf '\003\044\044\044'; cat "$1"; } >"$out/listing-run/k$n"
  if iconv -f UTF-8 -t UTF-16LE "$1" >"$out/listing-run/.u16" 2>/dev/null; then
    { printf '\000\377\376'; cat "$out/listing-run/.u16"; } >"$out/listing-run/u$n"
  fi
  rm -f "$out/listing-run/.u16"
}
for f in "$root"/examples/*.bas "$root"/bench/*.bas; do add_listing "$f"; done
for c in "$root"/tests/e2e/cases/*.case; do
  awk '/^--- /{on = ($2 == "listing")} on && !/^--- /' "$c" >"$out/listing-run/.case"
  [ -s "$out/listing-run/.case" ] && add_listing "$out/listing-run/.case"
  rm -f "$out/listing-run/.case"
  # The key script of the case, its quoting undone as the shell would.
  keys=$(sed -n 's/^args:.*--keys "\(\([^"\\]\|\\.\)*\)".*/\1/p' "$c" | sed 's/\\\(.\)/\1/g')
  if [ -n "$keys" ]; then
    n=$((n + 1))
    printf '%s' "$keys" >"$out/command-line/c$n"
    printf '%s' "$keys" >"$out/key-script/c$n"
  fi
done
# The comparison of both paths takes the listing target's inputs.
cp "$out/listing-run/"* "$out/both-paths/"
printf '{enter}A=5{enter}PRINT A*2{enter}{enter}RUN{enter}{wait 5}{stop}{ready}' >"$out/command-line/typed"
printf '{shift+a}{ctrl+x}{alt+{}{ctrl+shift+z}{{{pi}{ex}{copy}{paste}{wait 12}' >"$out/key-script/all"
"$build/fuzz/fuzz-make-seeds" "$out/settings-record" "$out/variables-file"
"$build/ks700-cli" sheet "$out/character-sheet/builtin.bmp" >/dev/null
# States saved by the runner over the listing the save-state target loads, at moments
# of a run: running, in the output wait, with a key held.
printf '[P0]\n10 A=A+1:PRINT A;$\n20 GOTO 10\n' >"$out/save-state/F.BAS"
for ticks in 1 3 9 40; do
  "$build/ks700-cli" run "$out/save-state/F.BAS" --max-ticks $ticks --keys "{enter}{enter}" \
    --state-out "$out/save-state/s$ticks" >/dev/null 2>&1 || true
done
rm -f "$out/save-state/F.BAS"
