#!/usr/bin/env bash
# End to end on a real X server: ks700 on a listing, keys typed into its window with
# xdotool, the window's LCD area cut from an ImageMagick screenshot and compared with
# the picture ks700-cli --snap makes of the same listing and keys; and the window's own
# icon for the title bar (where xprop is installed).
# Usage: xvfb-e2e.sh KS700 KS700_CLI. Exit 77 (skipped) without Xvfb, xdotool or import.
set -u
ks700=$(realpath "$1")
cli=$(realpath "$2")
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done

. "$(dirname "$0")/../support/x-window.sh"
start_xvfb
export ASAN_OPTIONS=detect_leaks=0

listing="$work/triple.bas"
printf '[P0]\r\n10 INPUT A\r\n20 PRINT "A*3=";A*3\r\n' >"$listing"

start_window "$ks700" "$listing"
sleep 0.5
if command -v xprop >/dev/null 2>&1; then
  icon=$(xprop -id "$window" _NET_WM_ICON | head -c 200)
  case "$icon" in
    *"_NET_WM_ICON(CARDINAL) ="*) ;;
    *) echo "the window has no icon: $icon"; exit 1 ;;
  esac
fi
focus_window
# Each key is read by the next tick (30 ms): a pause between keys lets every one count.
xdotool key --window "$window" --delay 200 F8 1 4 Return
sleep 1.5

import -window "$window" "$work/window.png"
height=$(identify -format '%h' "$work/window.png")
width=$(identify -format '%w' "$work/window.png")
convert "$work/window.png" -crop "392x88+0+$((height - 88))" +repage "$work/lcd.png"

"$cli" run "$listing" --keys '14{enter}' --snap "$work/snap.bmp" >"$work/cli.log" 2>&1
convert "$work/snap.bmp" "$work/snap.png"

# KS700_E2E_KEEP=FOLDER keeps the window's screenshot and both LCD pictures there.
if [ -n "${KS700_E2E_KEEP:-}" ]; then
  cp "$work/window.png" "$work/lcd.png" "$work/snap.png" "$KS700_E2E_KEEP/"
fi
differing=$(compare -metric AE "$work/lcd.png" "$work/snap.png" null: 2>&1)
if [ "$width" != 392 ] || [ "$differing" != 0 ]; then
  keep=${KS700_E2E_KEEP:-/tmp}
  cp "$work/lcd.png" "$keep/ks700-e2e-lcd.png"
  cp "$work/snap.png" "$keep/ks700-e2e-snap.png"
  echo "window ${width}x${height}; LCD pixels differing from the runner's: $differing"
  echo "pictures kept in $keep/ks700-e2e-lcd.png and ks700-e2e-snap.png"
  cat "$work/cli.log" "$work/app.log"
  exit 1
fi
echo "the window's LCD equals the runner's picture"
