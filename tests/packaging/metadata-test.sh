#!/bin/bash
# The desktop entry and the software centre's metadata as their own validators judge
# them (each left out where it is not installed), the metadata's screenshot size against
# the committed picture, and the version of the newest release in the metadata and in
# the package's changelog against the project's.
#   metadata-test.sh DESKTOP_ENTRY METAINFO SCREENSHOT VERSION DEBIAN_CHANGELOG
set -u
desktop=$1
metainfo=$2
screenshot=$3
version=$4
debian_changelog=$5
fail=0

if command -v desktop-file-validate >/dev/null 2>&1; then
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
  appstreamcli validate --no-net --explain "$metainfo" || fail=1
else
  echo "appstreamcli not installed: the metadata is not validated"
fi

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
packaged=$(head -n1 "$debian_changelog" | sed -n 's/^ks700 (\([^)]*\)).*/\1/p')
[ "$packaged" = "$version" ] || {
  echo "debian/changelog is at ${packaged:-no version}, the project at $version"
  fail=1
}
exit $fail
