#!/bin/bash
# The desktop entry and the software centre's metadata as their own validators judge
# them (each skipped where it is not installed; the test is skipped when neither is),
# and the metadata's screenshot size and newest release against what is committed.
#   metadata-test.sh DESKTOP_ENTRY METAINFO SCREENSHOT VERSION
set -u
desktop=$1
metainfo=$2
screenshot=$3
version=$4
fail=0
ran=0

if command -v desktop-file-validate >/dev/null 2>&1; then
  ran=1
  # Any warning counts, as the validator's own status passes some.
  out=$(desktop-file-validate --no-hints "$desktop" 2>&1)
  status=$?
  if [ $status -ne 0 ] || [ -n "$out" ]; then
    echo "desktop-file-validate: $out"
    fail=1
  fi
else
  echo "desktop-file-validate not installed: the desktop entry is not validated"
fi

if command -v appstreamcli >/dev/null 2>&1; then
  ran=1
  appstreamcli validate --no-net --explain "$metainfo" || fail=1
else
  echo "appstreamcli not installed: the metadata is not validated"
fi
[ $ran -eq 1 ] || exit 77

# The newest release is this version; the screenshot's stated size is the file's.
first=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1)
[ "$first" = "<release version=\"$version\"" ] || {
  echo "newest release in the metadata is $first, not $version"
  fail=1
}
stated=$(grep -o 'width="[0-9]*" height="[0-9]*"' "$metainfo" | head -n1)
actual=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n"
w,h=struct.unpack(">II",d[16:24]); print(f"width=\"{w}\" height=\"{h}\"")' "$screenshot") || fail=1
[ "$stated" = "$actual" ] || { echo "screenshot is $actual, the metadata says $stated"; fail=1; }
exit $fail
