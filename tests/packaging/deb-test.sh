#!/bin/bash
# The packages `make deb` built, as a person would find them once installed: unpacked
# into a throwaway root, every library of the programs found, the versions the
# project's, ks700-cli without Qt, the runner's demo run equal to the build's, the man
# pages readable and the window started on the demo. Skipped until the packages exist.
#   deb-test.sh DEB_DIR VERSION KS700_CLI DEMO
set -u
deb_dir=$1
version=$2
build_cli=$3
demo=$4
arch=$(dpkg --print-architecture)
cli_deb=$deb_dir/ks700-cli_${version}_${arch}.deb
window_deb=$deb_dir/ks700_${version}_${arch}.deb
if [ ! -f "$cli_deb" ]; then
  echo "no $cli_deb (make deb builds it): skipped"
  exit 77
fi
# Packages built before the sources last changed test an older program.
source_root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -n "$(cd "$source_root" && find src examples debian CMakeLists.txt -newer "$cli_deb" -print -quit 2>/dev/null)" ]; then
  echo "$cli_deb is older than the sources (make deb builds it again): skipped"
  exit 77
fi
work=$(mktemp -d)
window_pid=""
trap '[ -n "$window_pid" ] && kill $window_pid 2>/dev/null; rm -rf "$work"' EXIT
fail=0
say() { echo "$*"; fail=1; }

debs=("$cli_deb")
[ -f "$window_deb" ] && debs+=("$window_deb")
for deb in "${debs[@]}"; do
  name=$(basename "$deb")
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || say "$name: version is not $version"
  dpkg-deb -x "$deb" "$work/root" || say "$name: does not unpack"
done
root=$work/root

# The packaged programs run from the throwaway root; their libraries come from the system.
for program in "$root"/usr/bin/*; do
  missing=$(ldd "$program" | grep "not found")
  [ -z "$missing" ] || say "$(basename "$program"): $missing"
done
dpkg-deb -f "$cli_deb" Depends | grep -qi qt && say "ks700-cli depends on Qt"

cli=$root/usr/bin/ks700-cli
[ "$("$cli" --version)" = "ks700-cli $version" ] || say "ks700-cli --version: $("$cli" --version)"
packaged_demo=$root/usr/share/doc/ks700-cli/examples/demo.bas
[ -f "$packaged_demo" ] || say "ks700-cli carries no demo"
cmp -s "$packaged_demo" "$demo" || say "the packaged demo is not examples/demo.bas"
"$cli" run "$packaged_demo" --auto-enter >"$work/packaged.txt" 2>&1
status=$?
[ $status -eq 0 ] || [ $status -eq 3 ] || say "ks700-cli run on the demo: exit status $status"
ASAN_OPTIONS=detect_leaks=0 "$build_cli" run "$demo" --auto-enter >"$work/built.txt" 2>&1
[ "$(wc -l <"$work/packaged.txt")" -gt 10 ] || say "the packaged run printed almost nothing"
cmp -s "$work/packaged.txt" "$work/built.txt" ||
  say "the packaged run differs from the build's: $(diff "$work/packaged.txt" "$work/built.txt" | head -5)"

# The runner finds the example programs the package put beside it.
listed=$("$cli" examples 2>&1)
grep -q "in $root/usr/share/ks700/examples;" <<<"$listed" || say "ks700-cli examples: $listed"
grep -q '^guess-the-number ' <<<"$listed" || say "the packaged examples lack guess-the-number"

for page in "$root"/usr/share/man/man1/*.1.gz; do
  if command -v man >/dev/null 2>&1; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || say "$(basename "$page"): $warnings"
  fi
done
[ -f "$root/usr/share/man/man1/ks700-cli.1.gz" ] || say "ks700-cli carries no man page"

if [ -f "$window_deb" ]; then
  window=$root/usr/bin/ks700
  [ "$("$window" --version)" = "ks700 $version" ] || say "ks700 --version: $("$window" --version)"
  for file in share/applications/ks700.desktop share/icons/hicolor/scalable/apps/ks700.svg \
              share/mime/packages/ks700-basic.xml share/man/man1/ks700.1.gz; do
    [ -f "$root/usr/$file" ] || say "ks700 carries no /usr/$file"
  done
  ls "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || say "ks700 carries no metainfo"
  dpkg-deb -f "$window_deb" Depends | grep -q libqt6widgets6 || say "ks700 does not depend on Qt"
  # Started on the demo without a display of its own: still running after two seconds.
  mkdir -m 700 "$work/runtime"
  (cd "$work" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
     XDG_CONFIG_HOME="$work/config" exec "$window" "$packaged_demo") >"$work/window.log" 2>&1 &
  window_pid=$!
  sleep 2
  if kill -0 "$window_pid" 2>/dev/null; then
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null
  else
    say "the packaged ks700 did not keep running: $(cat "$work/window.log")"
  fi
  window_pid=""
fi

[ $fail -eq 0 ] && echo "packages ${debs[*]##*/}: unpacked, started and ran the demo"
exit $fail
