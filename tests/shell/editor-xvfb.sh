#!/usr/bin/env bash
# The editor pane on a real X server, as a person uses it: F12 shows it, the listing's
# unfinished line is completed by typing, Ctrl+S saves and Ctrl+R runs; the file holds
# the typed text, and the LCD in the window's screenshot equals the runner's picture of
# the saved listing. KS700_E2E_KEEP=FOLDER keeps the screenshot there.
# Usage: editor-xvfb.sh KS700 KS700_CLI. Exit 77 (skipped) without Xvfb, xdotool or import.
set -u
ks700=$(realpath "$1")
cli=$(realpath "$2")
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done

. "$(dirname "$0")/../support/x-window.sh"
start_xvfb
export ASAN_OPTIONS=detect_leaks=0

listing="$work/fix.bas"
printf '[P0]\n10 A=6\n20 PRINT "A*7=";A*' >"$listing"

start_window "$ks700" "$listing"
sleep 0.5
focus_window
xdotool key --window "$window" F12
sleep 0.8
# the cursor to the end of the text, the missing factor, then save and run
xdotool key --window "$window" --delay 100 ctrl+End 7 ctrl+s ctrl+r
sleep 1.5

import -window "$window" "$work/window.png"
[ -n "${KS700_E2E_KEEP:-}" ] && cp "$work/window.png" "$KS700_E2E_KEEP/editor-window.png"

expected=$(printf '[P0]\n10 A=6\n20 PRINT "A*7=";A*7')
if [ "$(cat "$listing")" != "$expected" ]; then
  echo "the saved listing is not the typed one:"; cat -A "$listing"; cat "$work/app.log"; exit 1
fi
height=$(identify -format '%h' "$work/window.png")
if [ "$height" -lt 250 ]; then
  echo "the window did not grow for the pane: height $height"; exit 1
fi

"$cli" run "$listing" --snap "$work/snap.bmp" >"$work/cli.log" 2>&1
convert "$work/snap.bmp" "$work/snap.png"
# The LCD sits under the toolbar, the pane under it: find it in the screenshot.
found=$(compare -metric AE -subimage-search "$work/window.png" "$work/snap.png" null: 2>&1)
case "$found" in
  "0 @ "*) echo "the window's LCD equals the runner's picture ($found)" ;;
  *)
    keep=${KS700_E2E_KEEP:-/tmp}
    cp "$work/window.png" "$keep/ks700-editor-window.png"
    cp "$work/snap.png" "$keep/ks700-editor-snap.png"
    echo "the runner's LCD is not in the window: $found (pictures in $keep)"
    cat "$work/cli.log" "$work/app.log"
    exit 1
    ;;
esac
