#!/usr/bin/env bash
# End-to-end cases of `ks700-cli play`, driven through tmux: the player runs in a
# detached pane of a fixed size, keys are sent to it and the pane is read back. The LCD
# it draws is compared with the runner's last frame for the same listing and keys.
# Usage: play-tmux-test.sh KS700_CLI CASE. Exit 77 (skipped) without tmux.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_name=$2
. "$(dirname "$0")/../support/tmux-pane.sh" ks700-play

# Starts the player in a pane of COLS x ROWS; after it ends the pane shows its status.
start() {
  local cols=$1 rows=$2
  shift 2
  printf '%s\n' "$*" > args
  tm new-session -d -s play -x "$cols" -y "$rows" \
    "echo 'PROMPT\$'; $cli play $*; echo \"EXIT=\$?\"; sleep 60"
  tm set-option -t play status off >/dev/null
  wait_for 'F10/\^Q quit|needs'
}
pid_of_player() { pgrep -f "ks700-cli play" -P "$(tm display -p -t play '#{pane_pid}')"; }

# After the player has ended: the shell's line is back and the pane left the player's
# screen: no alternate screen, the cursor shown, the keypad in its normal mode.
expect_restored() {
  local status=$1
  wait_for "EXIT=$status"
  local state
  state=$(tm display -p -t play '#{alternate_on} #{cursor_flag} #{keypad_flag}')
  [ "$state" = "0 1 0" ] || fail "terminal not restored: alternate, cursor, keypad = $state"
  pane | grep -q 'PROMPT\$' || fail "the shell's line is gone"
}

cat > input.bas <<'BAS'
[P0]
10 INPUT "N",N
20 PRINT N*2
30 PRINT "HELLO"
BAS
cat > game.bas <<'BAS'
[P0]
10 K$=KEY$:IF K$="" THEN 10
20 PRINT "GOT ";K$
BAS
cat > slow.bas <<'BAS'
[P0]
10 INPUT A
20 FOR I=1 TO 20000:NEXT I
30 PRINT A*3
BAS
cat > count.bas <<'BAS'
[P0]
10 A=A+1:GOTO 10
BAS
cat > error.bas <<'BAS'
[P0]
10 A=5
20 PRINT A/0
BAS
# the detail's excerpt runs over three lines: Japanese and English take 26 rows
cat > long-error.bas <<'BAS'
[P0]
10 A=5:B=7:C=9
20 PRINT "RESULT";A*B+C/0;"END OF THE LINE"
30 PRINT A
40 PRINT B
BAS
# READ assigns B, then finds no item for C: the run ends inside the statement
cat > read-error.bas <<'BAS'
[P0]
10 A=1
20 READ B,C
30 DATA 5
BAS

case "$case_name" in
  input)  # run a page, answer INPUT, go through the output waits
    start 80 24 input.bas --text
    keys F8
    expect_frame input.bas
    keys 2 1
    expect_frame input.bas --keys "21"
    keys Enter
    expect_frame input.bas --keys "21{enter}"
    keys Enter
    expect_frame input.bas --keys "21{enter}{enter}"
    keys C-q
    expect_restored 0
    ;;
  command-line)  # the command line as a calculator, shifted characters, history
    start 80 24 --text
    keys C-k
    expect_frame --command
    keys '(2+3)*4' Enter
    expect_frame --command --keys "(2+3)*4{enter}"
    keys Enter Up
    expect_frame --command --keys "(2+3)*4{enter}{enter}{up}"
    keys C-k F4  # the pi key: a special character, one look-alike in its cell
    expect_frame --command --keys "{pi}"
    keys F10
    expect_restored 0
    ;;
  example)  # --example opens a bundled program by its name
    examples=$("$cli" examples | sed -n 's/^[0-9]* examples in \(.*\); open one.*/\1/p')
    [ -d "$examples" ] || fail "examples names no folder"
    start 80 24 --example guess-the-number --text
    pane | grep -q '\[guess-the-number.bas\]' || fail "the title does not name the example"
    keys F8
    expect_frame "$examples/guess-the-number.bas"
    keys 0 Enter  # out of range: the same answer whatever number was picked
    expect_frame "$examples/guess-the-number.bas" --keys "0{enter}"
    keys C-q
    expect_restored 0
    ;;
  key-game)  # KEY$ sees a key typed while the program runs
    start 80 24 game.bas --text
    keys F8
    sleep 0.5
    keys x  # the X key unshifted: a capital in ASCII mode
    expect_frame game.bas --keys "{wait 20}X"
    keys C-q
    expect_restored 0
    ;;
  device-mode)  # device mode: SHIFT+letter types the keyword
    start 80 24 --text --key-mode device
    # a lower-case letter is the key alone, an upper-case one the key with SHIFT
    keys F9 p S 5
    expect_frame --command --key-mode device --keys "P{shift+s}5"
    keys C-q
    expect_restored 0
    ;;
  dots)  # the dot view draws the cells' 5 x 7 dots, two rows to a line
    start 80 24 input.bas
    keys F8
    wait_for '^ *█▀▄ █    ▄▀'  # N? of the INPUT prompt
    keys 1 Enter Enter
    # H of HELLO in cell 0, as the built-in sheet draws it
    wait_for '^ *█   █ █▀▀▀▀ █     █     ▄▀▀▀▄'
    wait_for '^ *█▄▄▄█ █▄▄▄  █     █     █   █'
    wait_for '^ *▀   ▀ ▀▀▀▀▀ ▀▀▀▀▀ ▀▀▀▀▀  ▀▀▀'
    pane | grep -q 'RUN wrt' || fail "the RUN indicator is not lit"
    keys C-q
    expect_restored 0
    ;;
  trace-and-detail)  # the trace view steps; the error detail shows in both languages
    start 80 30 error.bas --text
    keys C-t
    wait_for '^\s*ext s f WRT DEG TR'
    keys F8 Tab
    wait_for '^NEXT: 20 ◆PRINT A/0'
    wait_for '^A: 5 '
    keys Tab
    expect_frame error.bas
    keys C-e
    wait_for '0 で除算が行われました。'
    wait_for 'English: .*division'
    keys C-q
    expect_restored 0
    ;;
  detail-scroll)  # at 80x24 the detail shows its English first and scrolls
    start 80 24 long-error.bas
    keys F8
    wait_for 'An error: F12'
    keys C-e
    wait_for '^English: A division by 0 was made\.'
    wait_for '^-- lines 1-13 of 27: PgUp/PgDn or Up/Down scroll --'
    pane | grep -q '0 で除算' && fail "the Japanese shows before the English"
    keys NPage
    wait_for '^0 で除算が行われました。'
    wait_for '^40≪…以下略≫'
    pane | grep -q '^English:' && fail "PgDn did not scroll"
    keys PPage
    wait_for '^English: A division'
    # the arrows scroll a line at a time while the detail is open
    keys Down
    wait_for '^-- lines 2-14 of 27'
    pane | grep -q '^-- error detail' && fail "Down did not scroll one line"
    keys Up
    wait_for '^-- error detail'
    # where both fit, the Japanese comes first and nothing scrolls
    tm resize-window -t play -x 80 -y 50
    wait_for '^------------------------$'
    ja=$(pane | grep -n '^0 で除算' | cut -d: -f1)
    en=$(pane | grep -n '^English: A division' | cut -d: -f1)
    [ -n "$ja" ] && [ -n "$en" ] && [ "$ja" -lt "$en" ] || fail "Japanese $ja, English $en"
    pane | grep -q '^-- lines' && fail "a panel that fits scrolls"
    keys C-q
    expect_restored 0
    ;;
  trace-end)  # a run that ends inside its last statement shows that statement's changes
    start 80 30 read-error.bas --text
    keys C-t
    wait_for '^\s*ext s f WRT DEG TR'
    keys F8 Tab
    wait_for '^NEXT: 20 ◆READ B,C'
    keys Tab
    expect_frame read-error.bas
    wait_for '^LAST: 20 ◆READ B,C'
    wait_for '^NEXT: *$'
    wait_for '^A: 1 +B: 5 +C: -------'
    wait_for '^changed by LAST, then the run ended: +B: 5$'
    keys C-q
    expect_restored 0
    ;;
  missing-file)  # a listing that cannot be opened: the runner's message, exit 1
    tm new-session -d -s play -x 80 -y 24 \
      "echo 'PROMPT\$'; $cli play nosuch.bas; echo \"EXIT=\$?\"; sleep 60"
    expect_restored 1
    want=$("$cli" run nosuch.bas 2>&1)
    # The listing is named by its full path, as the window and the settings keep it.
    [ "$want" = "File open error !:[$(pwd -P)/nosuch.bas]" ] || fail "the runner says: $want"
    pane | grep -qxF "$want" || fail "the player did not say: $want"
    ;;
  fast-forward)  # Tab runs ticks back to back, the title shows the speed; keys still count
    start 100 24 count.bas --text
    keys F8 Tab
    wait_for 'FAST-FORWARD x[0-9]{2,}[0-9.]* \(Tab ends\)'
    keys Tab
    sleep 0.3
    pane | grep -q 'FAST-FORWARD' && fail "Tab did not end fast-forward"
    keys C-q
    expect_restored 0
    tm kill-session -t play
    # 40000 ticks after the answer: 20 minutes at the device's pace
    start 100 24 slow.bas --text
    keys F8 Tab
    expect_frame slow.bas
    keys 1 4 Enter
    expect_frame slow.bas --keys "14{enter}"
    keys C-q
    expect_restored 0
    ;;
  small)  # too small a terminal says so; growing it shows the view
    start 50 10 input.bas
    wait_for 'is 50x10; the dot view needs 75x12'
    tm resize-window -t play -x 80 -y 24
    wait_for 'F10/\^Q quit'
    keys C-q
    expect_restored 0
    ;;
  editor)  # Ctrl-O hands the terminal to $VISUAL on the listing, then reads it again
    printf '[P0]\n10 PRINT 1\n' > edit.bas
    # The editor notes whether the terminal was given back to it (canonical input),
    # shows itself and its options, and changes the line of the file, its last argument.
    cat > fake-editor <<'SH'
#!/bin/sh
stty -a < /dev/tty | tr ' ' '\n' | grep -qx icanon && echo cooked > "$KS700_TEST_DIR/mode"
for file; do :; done
echo "FAKE EDITOR $* ON $file"
sleep 1
sed 's/PRINT 1/PRINT 2/' "$file" > "$file.new" && mv "$file.new" "$file"
SH
    chmod +x fake-editor
    export KS700_TEST_DIR=$PWD VISUAL="$PWD/fake-editor -x" EDITOR=false
    start 80 24 edit.bas --text
    wait_for '\^O edit'
    keys F8
    expect_frame edit.bas
    keys C-o
    wait_for "FAKE EDITOR -x $(pwd -P)/edit.bas ON $(pwd -P)/edit.bas"
    wait_for 'F10/\^Q quit'
    [ "$(cat mode 2>/dev/null)" = cooked ] || fail "the editor did not get the terminal restored"
    grep -q 'PRINT 2' edit.bas || fail "the editor did not run on the listing"
    keys F8
    expect_frame edit.bas
    # an editor that fails says so; the listing is read again all the same
    tm kill-session -t play
    export VISUAL=false
    start 80 24 edit.bas --text
    keys C-o
    wait_for 'The editor ended with status 1'
    keys C-q
    expect_restored 0
    ;;
  signals)  # a signal ends the player with the terminal restored
    for sig in TERM INT HUP; do
      start 80 24 input.bas
      kill -"$sig" "$(pid_of_player)" || fail "no player process"
      num=$(kill -l "$sig")
      expect_restored $((128 + num))
      tm kill-session -t play
    done
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok ($case_name)"
