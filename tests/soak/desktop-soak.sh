#!/usr/bin/env bash
# The desktop window for SECONDS (600 by default) on a real X server with keys arriving
# through xdotool: numbers typed into an INPUT loop that counts and sums them, now and
# then one that starts a long loop run through with Tab held (fast-forward), Overdrive on
# for the third quarter. The resident memory is sampled all along and must stay flat
# after the first minute; at the end the window's LCD must equal the picture
# ks700-cli --snap makes of the same listing and numbers, and the runner's count and sum
# those the script typed.
# Usage: desktop-soak.sh KS700 KS700_CLI [SECONDS]. Exit 77 (skipped) without the tools.
set -u
ks700=$(realpath "$1")
cli=$(realpath "$2")
seconds=${3:-600}
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done

. "$(dirname "$0")/../support/x-window.sh"

fail() {
  echo "desktop soak FAILED: $*"
  [ -f "$work/app.log" ] && cat "$work/app.log"
  exit 1
}

start_xvfb
export ASAN_OPTIONS=detect_leaks=0

listing="$work/sums.bas"
printf '%s\r\n' '[P0]' '10 INPUT K' '20 IF K=0 THEN 70' '30 N=N+1:S=S+K' \
  '40 IF K<90 THEN 10' '50 FOR I=1 TO 3000:NEXT I' '60 GOTO 10' '70 PRINT N;"/";S' >"$listing"

start_window "$ks700" "$listing"
sleep 0.5
focus_window
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null; }
# Each key is read by the next tick: a pause between keys lets every one count.
send() { xdotool key --window "$window" --delay 120 "$@"; }

send F8
sleep 0.5
count=0
sum=0
keys=""
samples=()
start=$(date +%s)
next_sample=$start
next_burst=$((start + 45))
overdrive_on=$((start + seconds / 2))
overdrive_off=$((start + seconds * 3 / 4))
overdrive=0
i=0
while :; do
  now=$(date +%s)
  [ $((now - start)) -ge "$seconds" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the window ended after $((now - start)) s"
  if [ "$now" -ge "$next_sample" ]; then
    samples+=("$((now - start)):$(rss_kb)")
    next_sample=$((next_sample + 10))
  fi
  if [ "$overdrive" = 0 ] && [ "$now" -ge "$overdrive_on" ]; then
    send F6
    overdrive=1
  elif [ "$overdrive" = 1 ] && [ "$now" -ge "$overdrive_off" ]; then
    send F6
    overdrive=2
  fi
  i=$((i + 1))
  if [ "$now" -ge "$next_burst" ]; then
    k=$((90 + i % 10))  # 3000 rounds of FOR: 100 s at 30 ms a tick, run through with Tab
    next_burst=$((now + 45))
  else
    k=$(((i * 37) % 89 + 1))
  fi
  # shellcheck disable=SC2046
  send $(echo "$k" | sed 's/./& /g') Return
  keys+="$k{enter}"
  count=$((count + 1))
  sum=$((sum + k))
  if [ "$k" -ge 90 ]; then
    xdotool keydown --window "$window" Tab
    sleep 1.5
    xdotool keyup --window "$window" Tab
  fi
  sleep 0.4  # the loop goes round to INPUT again
done
send 0 Return
keys+="0{enter}"
sleep 1.5
samples+=("$(($(date +%s) - start)):$(rss_kb)")

import -window "$window" "$work/window.png"
height=$(identify -format '%h' "$work/window.png")
convert "$work/window.png" -crop "392x88+0+$((height - 88))" +repage "$work/lcd.png"
"$cli" run "$listing" --keys "$keys" --vars --snap "$work/snap.bmp" >"$work/cli.log" 2>&1
convert "$work/snap.bmp" "$work/snap.png"
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""

echo "typed $count numbers (sum $sum) in ${seconds} s; resident memory (s:kB): ${samples[*]}"
# Flat: after the first minute no sample more than 4 MB above the one at 60 s.
base=""
peak=0
for s in "${samples[@]}"; do
  t=${s%%:*}
  kb=${s##*:}
  [ -z "$kb" ] && fail "no memory sample at $t s"
  if [ -z "$base" ] && [ "$t" -ge 60 ]; then base=$kb; fi
  [ -n "$base" ] && [ "$kb" -gt "$peak" ] && peak=$kb
done
if [ -n "$base" ]; then
  echo "memory after the first minute: $base kB, at most $peak kB"
  [ $((peak - base)) -le 4096 ] || fail "memory grew by $((peak - base)) kB"
fi
grep -qx "N=$count" "$work/cli.log" || fail "the runner's N is not $count: $(cat "$work/cli.log")"
grep -qx "S=$sum" "$work/cli.log" || fail "the runner's S is not $sum: $(cat "$work/cli.log")"
differing=$(compare -metric AE "$work/lcd.png" "$work/snap.png" null: 2>&1)
if [ "$differing" != 0 ]; then
  keep=${KS700_SOAK_KEEP:-/tmp}
  cp "$work/lcd.png" "$keep/ks700-soak-lcd.png"
  cp "$work/snap.png" "$keep/ks700-soak-snap.png"
  fail "LCD pixels differing from the runner's: $differing (kept in $keep/ks700-soak-*.png)"
fi
echo "the window's LCD equals the runner's picture: $(grep "^|" "$work/cli.log" | tail -n 1)"
