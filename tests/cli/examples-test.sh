#!/usr/bin/env bash
# The example programs as a user meets them.
#   examples-test.sh KS700_CLI SOURCE_DIR check      every examples/*.bas passes check and
#                                                     starts with its description line
#   examples-test.sh KS700_CLI SOURCE_DIR list       `examples` lists each one with that line;
#                                                     play --example refuses unknown names
#   examples-test.sh KS700_CLI SOURCE_DIR installed BUILD_DIR
#                                                     an installed ks700-cli lists and opens
#                                                     the installed copies
set -u
cli=$1 source=$2 mode=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

# The description as a reader finds it: the text after REM on the first numbered line.
description() {
  grep -m1 -E '^[[:space:]]*[0-9]+[[:space:]]' "$1" | sed -E 's/^[[:space:]]*[0-9]+[[:space:]]+//' |
    sed -nE 's/^[Rr][Ee][Mm][[:space:]]+(.*[^[:space:]])[[:space:]]*$/\1/p'
}

examples=("$source"/examples/*.bas)
[ ${#examples[@]} -ge 13 ] || fail "only ${#examples[@]} examples in $source/examples"

case $mode in
  check)
    for f in "${examples[@]}"; do
      out=$("$cli" check "$f" 2>&1)
      [ $? -eq 0 ] && [[ $out == ok:* ]] || fail "check $(basename "$f"): $out"
      [ -n "$(description "$f")" ] || fail "$(basename "$f") has no REM line at its top"
    done
    ;;
  list)
    out=$("$cli" examples) || fail "examples exited with $?"
    for f in "${examples[@]}"; do
      name=$(basename "$f" .bas)
      grep -qxE "$name +$(description "$f" | sed 's/[][\.*^$()+?{}|]/\\&/g')" <<<"$out" ||
        fail "examples does not list $name with its description"
    done
    grep -q "open one with: ks700-cli play --example NAME" <<<"$out" || fail "no hint at the end"
    err=$("$cli" play --example nosuch 2>&1 </dev/null)
    code=$?
    [ $code -eq 1 ] || fail "play --example nosuch exited with $code"
    [[ $err == *"no example named nosuch; the examples are: "*"guess-the-number"*"unit-converter"* ]] ||
      fail "play --example nosuch says: $err"
    err=$("$cli" play --example quiz "$source/examples/demo.bas" 2>&1 </dev/null)
    [ $? -eq 2 ] && [[ $err == *"not both"* ]] || fail "--example with a LISTING: $err"
    ;;
  installed)
    build=$4
    prefix=$(mktemp -d)
    trap 'rm -rf "$prefix"' EXIT
    cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
    shared="$prefix/share/ks700/examples"
    for f in "${examples[@]}"; do
      cmp -s "$f" "$shared/$(basename "$f")" || fail "$(basename "$f") is not installed"
    done
    # A file only the installed folder has shows that the installed copies are read.
    printf '[P0]\n1 REM Only here\n10 PRINT 1\n' >"$shared/only-installed.bas"
    out=$("$prefix/bin/ks700-cli" examples) || fail "installed examples exited with $?"
    grep -qxE 'only-installed +Only here' <<<"$out" || fail "the installed folder is not read: $out"
    grep -qF "in $shared;" <<<"$out" || fail "the listing does not name $shared"
    err=$("$prefix/bin/ks700-cli" play --example only-installed 2>&1 </dev/null)
    [[ $err == *"play needs a terminal"* ]] || fail "play --example only-installed: $err"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
[ $status -eq 0 ] && echo "ok: $mode"
exit $status
