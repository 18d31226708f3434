# What the tmux tests of the player share, sourced after `cli` and `case_name` are set:
# a private tmux server and folder removed at exit, the pane's text, keys sent to it,
# waits on what it shows, and the runner's last frame to compare the text view with.
# Usage: . tests/support/tmux-pane.sh SOCKET_PREFIX. Exits 77 (skipped) without tmux.
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }

work=$(mktemp -d)
socket="$1-$$"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
cd "$work" || exit 1
export LANG=C.UTF-8 LC_ALL=C.UTF-8

pane() { tm capture-pane -p -t play; }
keys() { tm send-keys -t play "$@"; }

fail() {
  echo "FAIL ($case_name): $*"
  echo "---- pane:"
  pane | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
  exit 1
}

# Waits until the pane matches the extended regular expression (10 s at most), or until
# it no longer does.
wait_for() {
  local i
  for i in $(seq 1 100); do
    pane | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  fail "the pane never showed /$1/"
}
wait_for_not() {
  local i
  for i in $(seq 1 100); do
    pane | grep -Eq -- "$1" || return 0
    sleep 0.1
  done
  fail "the pane kept showing /$1/"
}

# The text view's cell line, and the wait for it to become the runner's last frame for
# the same listing and key script (one look-alike a cell, as the text view shows them).
frame() { pane | grep -E '^\|' | head -n 1; }
expect_frame() {
  local want i
  want=$("$cli" run "$@" --glyphs | tail -n 1)
  [ -n "$want" ] || fail "the runner printed no frame for: $*"
  for i in $(seq 1 100); do
    [ "$(frame)" = "$want" ] && return 0
    sleep 0.1
  done
  fail "expected the frame $want (runner: $*)"
}
