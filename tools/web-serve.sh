#!/usr/bin/env bash
# Serves the web build on 127.0.0.1 for a browser on this machine: tools/web-serve.sh [BUILD_DIR] [PORT]
# (default build-web and 8080), then open http://127.0.0.1:8080/ (options: /?args=--scene%20Principal).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
[ -f "$build/app/zibu.html" ] || { echo "web-serve: no $build/app/zibu.html (run tools/web-build.sh)" >&2; exit 1; }
exec node "$root/tools/web-serve.mjs" "$build/app" "${2:-8080}"
