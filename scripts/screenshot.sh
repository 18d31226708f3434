#!/bin/bash
# Takes the window's screenshot for the software-centre metadata: the demo running at
# zoom 2 on a virtual X server.  scripts/screenshot.sh KS700 OUTPUT.png
set -eu
ks700=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tests/support/x-window.sh"
export ASAN_OPTIONS=detect_leaks=0
start_xvfb
start_window "$ks700" "$here/examples/demo.bas"
sleep 1
focus_window
xdotool key --window "$window" F2   # zoom 2
sleep 0.5
xdotool key --window "$window" F8   # RUN page 0: the demo's title
sleep 1.5
import -window "$window" "$output"
