#!/bin/sh
# Writes the 5,000-line listing with far jumps and its twins for brandy and yabasic:
# ten pages of 500 lines, each page's lines run in an order that jumps across the page
# (line 1 + 263k mod 499), the last line to the next page, ROUNDS times over.
# Usage: bench/make-far-jumps.sh DIR [ROUNDS]   writes DIR/far-jumps.bas, .bbc and .yab
set -eu
dir=$1
rounds=${2:-60}
awk -v dir="$dir" -v rounds="$rounds" 'BEGIN {
  bas = dir "/far-jumps.bas"; bbc = dir "/far-jumps.bbc"; yab = dir "/far-jumps.yab"
  # The page of ks700 is the thousands of the peers line numbers.
  for (p = 0; p < 10; p++) {
    printf "[P%d]\n", p > bas
    for (j = 0; j < 499; j++) {
      line = 1 + (j * 263) % 499
      next_line[line] = j < 498 ? 1 + ((j + 1) * 263) % 499 : 500
    }
    for (i = 1; i <= 499; i++) {
      work = "S=S+" (i % 7)
      printf "%d %s:GOTO %d\n", i, work, next_line[i] > bas
      printf "%d %s:GOTO %d\n", p * 1000 + i, work, p * 1000 + next_line[i] > bbc
      printf "%d %s:goto %d\n", p * 1000 + i, tolower(work), p * 1000 + next_line[i] > yab
    }
    if (p < 9) {
      printf "500 GOTO #%d\n", p + 1 > bas
      printf "%d GOTO %d\n", p * 1000 + 500, (p + 1) * 1000 + 1 > bbc
      printf "%d goto %d\n", p * 1000 + 500, (p + 1) * 1000 + 1 > yab
    } else {
      printf "500 N=N+1:IF N<%d;GOTO #0\n510 PRINT S\n", rounds > bas
      printf "9500 N=N+1:IF N<%d THEN GOTO 1\n", rounds > bbc
      printf "9510 F%%=OPENUP(\"/dev/stdout\"):BPUT#F%%,STR$(S):CLOSE#F%%\n" > bbc
      printf "9500 n=n+1:if n<%d goto 1\n9510 print s\n", rounds > yab
    }
  }
}'
