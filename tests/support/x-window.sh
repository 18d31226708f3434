# Sourced by the scripts that drive the desktop window on a virtual X server: a work
# folder, an Xvfb of its own and the window on a listing, all gone when the script ends.
# Sets work, xvfb_pid, app_pid and window; leaves the tools check to the caller.
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
x_window_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap x_window_cleanup EXIT INT TERM

# Xvfb on a display number the server chooses; DISPLAY, a runtime folder and a settings
# folder of the work folder's own, so the user's settings and instance lock stay apart.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}

# start_window KS700 LISTING: the window, started in the work folder, found and focused.
start_window() {
  (cd "$work" && exec "$1" "$2") >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --name 'Kestrel RoreruvovOD' | head -n1)
  [ -n "$window" ] || { echo "no window"; cat "$work/app.log"; exit 1; }
}

focus_window() {
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
