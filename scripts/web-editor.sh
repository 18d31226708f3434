#!/usr/bin/env bash
# The page's listing editor, bundled into OUT/editor.js: CodeMirror 6 from npm, pinned
# by web/editor/package-lock.json, installed into web/editor/node_modules only when that
# folder is missing (so that a build with it in place needs no network), then bundled by
# esbuild. Without them (npm cannot reach the registry) editor.js only says that the page
# was built without its editor, and the page works as before; KS700_WEB_EDITOR=off
# builds it so on purpose.
# Usage: web-editor.sh OUT
set -u
out=$1
here=$(cd "$(dirname "$0")/../web/editor" && pwd)
reason=""
if [ "${KS700_WEB_EDITOR:-}" = off ]; then
  reason="KS700_WEB_EDITOR=off"
elif [ ! -x "$here/node_modules/.bin/esbuild" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    reason="npm is not installed"
  elif ! (cd "$here" && npm ci --no-audit --no-fund --fetch-retries=1 --fetch-timeout=30000 \
            >"$here/npm-ci.log" 2>&1); then
    reason="npm could not install its packages, see web/editor/npm-ci.log"
    rm -rf "$here/node_modules"
  fi
fi
if [ -z "$reason" ] && "$here/node_modules/.bin/esbuild" "$here/editor.js" --bundle \
     --format=iife --minify --target=es2020 --log-level=warning --outfile="$out/editor.js"; then
  echo "make web: the editor bundled into $out/editor.js"
  exit 0
fi
[ -n "$reason" ] || reason="esbuild could not bundle the editor"
echo "make web: $reason; the page is built without its editor panel"
cat >"$out/editor.js" <<JS
// Built without the listing editor: $reason when the page was built.
(function () {
  const note = document.createElement('p');
  note.id = 'editor-missing';
  note.textContent = "This page was built without its listing editor ($reason). " +
    "Paste-LIST and Open-LIST still open listings.";
  const device = document.getElementById('device');
  (device || document.body).appendChild(note);
  window.ksEditorMissing = true;
})();
JS
