#!/usr/bin/env bash
# Builds the game for the web (WebAssembly + WebGL 2) with Debian's emscripten: the wasm libraries
# first (tools/web-deps.sh, skipped when built), then the game into BUILD_DIR (default build-web):
# app/zibu.html, zibu.js, zibu.wasm and zibu.data. Usage: tools/web-build.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
prefix="${ZIBU_WEB_PREFIX:-$root/build-web-deps/prefix}"
# Debian's emscripten finds its node modules (acorn) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
"$root/tools/web-deps.sh" "$prefix"
mkdir -p "$build"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIBU_WEB_PREFIX="$prefix" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"${ZIBU_WEB_JOBS:-$(nproc)}"
echo "web-build: $build/app/zibu.html"
