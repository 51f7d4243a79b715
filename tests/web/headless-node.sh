#!/usr/bin/env bash
# One headless run, the same command line for the desktop binary and for the web build under node:
# their dumps and their save files must be the same. Usage: headless-node.sh ZIBU ZIBU_JS SCENE SECONDS SCRIPT
set -euo pipefail
native="$1" web="$2" scene="$3" seconds="$4" script="$5"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
unset ZIBU_TIME_SERVICE ZIBU_ACCOUNT_ISSUER ZIBU_ACCOUNT_CLIENT_ID ZIBU_CONTENT_DIR
export ZIBU_LOG_ECHO=0 HOME="$tmp/home" XDG_STATE_HOME="$tmp/state"
args=(--headless --scene "$scene" --seed 7 --seconds "$seconds" --script "$script" --data-dir "$tmp/data")
run() {  # run <name> <command...>: one run in a fresh data folder, its dump and saves kept under <name>
  local name="$1"
  shift
  rm -rf "$tmp/data" "$tmp/state" "$tmp/home"
  mkdir -p "$tmp/data" "$tmp/home" "$tmp/$name"
  "$@" "${args[@]}" --dump "$tmp/$name/dump.json"
  cp -r "$tmp/data" "$tmp/$name/saves"
}
run native "$native"
run web node --no-experimental-fetch "$web"
node "$here/compare-dumps.js" "$tmp/native/dump.json" "$tmp/web/dump.json"
for f in player.zibu tienda.zibu settings.json; do
  if [ -e "$tmp/native/saves/$f" ] || [ -e "$tmp/web/saves/$f" ]; then
    cmp "$tmp/native/saves/$f" "$tmp/web/saves/$f"
  fi
done
echo "The saves are the same"
