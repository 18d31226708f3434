#!/bin/bash
# The man page of a program against its --help: every option --help lists is in the
# page, the sections people look for are there, the version is --version's, and man
# renders it without a warning (where man is installed).
#   man-page-test.sh PROGRAM MAN_PAGE
set -u
program=$1
page=$2
name=$(basename "$program")
fail=0
[ -s "$page" ] || { echo "no man page $page"; exit 1; }

help=$("$program" --help) || { echo "$name --help failed"; exit 1; }
# The page's source with troff's minus signs and font changes taken out.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")

options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[ -n "$options" ] || { echo "$name --help lists no option"; exit 1; }
for option in $options; do
  if ! grep -qE -- "(^|[^a-z-])${option}([^a-z-]|$)" <<<"$text"; then
    echo "$name: $option is in --help but not in the man page"
    fail=1
  fi
done

for section in SYNOPSIS DESCRIPTION "EXIT STATUS" FILES ENVIRONMENT EXAMPLES; do
  grep -q "^\.SH $section\$" "$page" || { echo "$name: no $section section"; fail=1; }
done
grep -q '^\.SH OPTIONS' "$page" || { echo "$name: no OPTIONS section"; fail=1; }
if [ "$name" = ks700-cli ]; then
  grep -q '^\.SH KEY SCRIPT$' "$page" || { echo "$name: no KEY SCRIPT section"; fail=1; }
fi

version=$("$program" --version | awk '{print $2}')
grep -q "^\.TH .* \"ks700 $version\"" "$page" || {
  echo "$name: the page's version is not --version's ($version)"
  fail=1
}

if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$name: man warns:"; echo "$warnings"; fail=1; }
fi
[ $fail -eq 0 ] && echo "$name: $(wc -w <<<"$options") options, all in the man page"
exit $fail
