#!/usr/bin/env bash
# The desktop window left alone on the demo, under Xvfb: the share of one core it takes
# and its resident memory, at the default 30 ms ticks and with Overdrive's 5 ms (F6).
# Fails when either interval takes 1 % of a core or more, or memory reaches 80 MB.
# Usage: bench/idle-window.sh RELEASE_DIR [SECONDS]   (20 s a mode by default)
set -u
release=$(cd "$1" && pwd)
seconds=${2:-${IDLE_SECONDS:-20}}
here=$(cd "$(dirname "$0")" && pwd)
ks700="$release/ks700"
[ -x "$ks700" ] || { echo "idle window: $ks700 not built: skipped"; exit 0; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "idle window: $tool not installed: skipped"; exit 0; }
done

. "$here/../tests/support/x-window.sh"
start_xvfb

start_window "$ks700" "$here/../examples/demo.bas"
sleep 2  # start-up work (fonts, the first paints) is not idling
focus_window

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

failed=0
# Samples the process once a second for SECONDS; prints the mode's line.
measure() {
  local name=$1 start end peak=0 rss i
  start=$(cpu_ticks)
  local t0
  t0=$(date +%s.%N)
  for i in $(seq "$seconds"); do
    sleep 1
    rss=$(rss_kb)
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  end=$(cpu_ticks)
  local t1
  t1=$(date +%s.%N)
  awk -v n="$name" -v c=$((end - start)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v kb="$peak" '
    BEGIN {
      share = 100 * c / hz / (t1 - t0); mb = kb / 1024
      verdict = (share < 1 && mb < 80) ? "ok" : "OVER"
      printf "  %-26s %5.2f %% of a core   %5.1f MB resident   %s\n", n, share, mb, verdict
      exit verdict == "ok" ? 0 : 1
    }' || failed=1
}

echo "The idle window on the demo under Xvfb, ${seconds} s a mode (limits: 1 % of a core, 80 MB):"
measure "30 ms ticks"
xdotool key --window "$window" F6
sleep 1
measure "5 ms ticks (Overdrive, F6)"
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""
exit $failed
