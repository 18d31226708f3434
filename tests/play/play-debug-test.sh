#!/usr/bin/env bash
# The player's debugging keys through tmux, as a user types them: quick slots, back one
# statement and hold-to-rewind, breakpoints and watches from the debug prompt, and keys
# recorded into a script that the runner replays to the same frame.
# Usage: play-debug-test.sh KS700_CLI CASE. Exit 77 (skipped) without tmux.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_name=$2
. "$(dirname "$0")/../support/tmux-pane.sh" ks700-play-debug
export XDG_STATE_HOME="$work/state"

start() {
  local cols=$1 rows=$2
  shift 2
  tm new-session -d -s play -x "$cols" -y "$rows" \
    "XDG_STATE_HOME='$XDG_STATE_HOME' $cli play $*; echo \"EXIT=\$?\"; sleep 60"
  tm set-option -t play status off >/dev/null
  wait_for '\^\] debug'
}
# The control characters past Ctrl-Z, by their codes: terminals differ in how to type them.
back() { tm send-keys -t play -H 1c; }
quick_save() { tm send-keys -t play -H 1e; }
quick_load() { tm send-keys -t play -H 1f; }
# A line at the debug prompt (Ctrl-]).
debug() {
  tm send-keys -t play -H 1d
  wait_for '^debug> _'
  tm send-keys -t play -l "$1"
  tm send-keys -t play Enter
  wait_for_not '^debug> '
}
quit() {
  keys C-q
  wait_for 'EXIT=0'
}

cat > count.bas <<'BAS'
[P0]
10 A=A+1
20 B=A*2
30 GOTO 10
BAS
cat > input.bas <<'BAS'
[P0]
10 INPUT "N",N
20 PRINT N*2
30 PRINT "HELLO"
BAS

case "$case_name" in
  back)  # with the trace open, back one statement; closed, held, it rewinds
    start 100 30 count.bas --text
    keys C-t F8
    wait_for '^NEXT: 10 ◆A=A\+1'
    for want in '20 ◆B=A\*2' '30 ◆GOTO 10' '10 ◆A=A\+1'; do
      sleep 0.3  # the window holds each statement a while: back skips the wait
      keys Tab
      wait_for "^NEXT: $want"
    done
    wait_for '^A: 1 +B: 2 '
    back
    wait_for '^NEXT: 30 ◆GOTO 10'
    wait_for '^LAST: 20 ◆B=A\*2'
    back
    wait_for '^NEXT: 20 ◆B=A\*2'
    wait_for '^A: 1 +B: ------- '
    pane | grep -q '^Back [0-9]* ticks' || fail "no message for the step back"
    # the trace closed, the program runs on; presses in a row rewind it (half a second
    # of the device's time each, so four stay after the trace closed)
    keys C-t
    sleep 4
    keys C-t
    wait_for '^A: [0-9]+ '
    before=$(pane | sed -n 's/^A: \([0-9]*\) .*/\1/p')
    [ "$before" -gt 5 ] || fail "A is $before after 4 s"
    keys C-t
    wait_for_not '^-- trace'
    for i in 1 2 3 4; do back; done
    wait_for '^Rewinding: tick [0-9]+'
    # on a slow machine the rewind may reach the ticks the trace view was open in
    pane | grep -q '^-- trace' || keys C-t
    wait_for '^A: [0-9]+ '
    after=$(pane | sed -n 's/^A: \([0-9]*\) .*/\1/p')
    [ "$after" -lt "$before" ] || fail "A was $before, after the rewind $after"
    quit
    ;;
  slots)  # the quick slot, named by the listing in the state folder; named files
    start 100 30 input.bas --text
    keys F8
    keys 2 1
    expect_frame input.bas --keys "21"
    quick_save
    wait_for "^Saved slot 1 at tick [0-9]+: $XDG_STATE_HOME/ks700/input.bas.slot1.ks7s"
    [ -s "$XDG_STATE_HOME/ks700/input.bas.slot1.ks7s" ] || fail "no slot file"
    keys Enter
    expect_frame input.bas --keys "21{enter}"
    quick_load
    wait_for '^Loaded slot 1: tick'
    expect_frame input.bas --keys "21"
    keys 5 Enter  # goes on from the INPUT with half a line typed
    expect_frame input.bas --keys "215{enter}"
    # another slot, and a file of the user's naming
    debug 'slot 3'
    wait_for '^Quick slot 3: .*input.bas.slot3.ks7s'
    quick_load
    wait_for '^Not loaded \(slot 3\)'
    debug "save $work/mine.ks7s"
    wait_for "^Saved $work/mine.ks7s"
    keys Enter
    expect_frame input.bas --keys "215{enter}{enter}"
    debug "load $work/mine.ks7s"
    expect_frame input.bas --keys "215{enter}"
    # a damaged file changes nothing and says why
    head -c 100 mine.ks7s > cut.ks7s
    debug "load $work/cut.ks7s"
    wait_for '^Not loaded'
    expect_frame input.bas --keys "215{enter}"
    pane | grep -q 'slot 3' || fail "the title does not show the slot"
    quit
    ;;
  breakpoints)  # a conditional breakpoint, watches, continue and step, one on NEXT's line
    start 80 24 count.bas --text
    debug 'break P0-20 if A>3'
    wait_for '^Breakpoint at P0-20 if A>3'
    debug 'watch A*10'
    keys F8
    wait_for 'slot 1  BREAK'
    wait_for '^-- at a breakpoint: .*NEXT: 20 ◆B=A\*2'
    wait_for '^watch 1: A\*10 = 40$'
    debug 'continue'
    wait_for '^watch 1: A\*10 = 50$'
    debug 'step'
    wait_for '^-- at a breakpoint: .*NEXT: 30 ◆GOTO 10'
    debug 'break P0-70'
    wait_for '^No line P0-70'
    debug 'clear'
    debug 'continue'
    wait_for_not 'BREAK'
    # with the trace open, break takes the line NEXT shows; again, it clears it
    keys C-t
    wait_for '^NEXT: [0-9]+ ◆'
    line=$(pane | sed -n 's/^NEXT: \([0-9]*\) .*/\1/p')
    debug 'break'
    wait_for "^breakpoints:  P0-$line$"
    debug 'break'
    wait_for "^Breakpoint at P0-$line cleared"
    pane | grep -q '^breakpoints:' && fail "the breakpoint is still listed"
    quit
    ;;
  record)  # the keys recorded replay in the runner to the frame the player shows
    start 100 30 input.bas --text
    debug 'record'
    wait_for 'REC'
    keys F8
    sleep 0.3
    keys 3 7
    sleep 0.3
    keys Enter
    wait_for '^\| 74 '
    debug "record $work/keys.txt"
    wait_for "^The keys are in $work/keys.txt"
    wait_for_not 'REC'
    [ "$("$cli" run input.bas --keys "$(cat keys.txt)" --glyphs | tail -n 1)" = "$(frame)" ] ||
      fail "the script $(cat keys.txt) replays to another frame"
    quit
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok ($case_name)"
