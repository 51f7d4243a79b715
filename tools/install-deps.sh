#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zibu needs, and the pinned npm
# packages of the sign-in tests' OpenID provider (tests/auth/provider, from its package-lock.json).
# Does nothing when they are all present. Run as root, or with sudo available.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # game state, content and scripts
  nlohmann-json3-dev libglm-dev
  # window, input, sound, drawing, text, pictures
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
  libfreetype-dev fonts-dejavu-core libstb-dev
  # physics
  libbullet-dev
  # time service and dates
  libcurl4-openssl-dev libhowardhinnant-date-dev libcpp-httplib-dev
  # player-account sign-in (PKCE hashing, the loopback redirect)
  libssl-dev
  # font lookup; install and package checks (desktop entry, AppStream metadata, strings, .deb)
  libfontconfig-dev fontconfig desktop-file-utils appstream binutils dpkg-dev
  # the sanitizer build and the fuzzers (clang, its sanitizer runtimes, symbolized reports)
  clang libclang-rt-14-dev llvm
  # the web build (tools/web-*.sh: emscripten, and Debian's source packages unpacked by dpkg-source)
  # and its tests in a headless browser
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The sign-in tests run a real OpenID provider on node; Debian's nodejs and npm when none is there.
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

provider="$(cd "$(dirname "$0")/.." && pwd)/tests/auth/provider"
if [ ! -f "$provider/node_modules/oidc-provider/package.json" ]; then
  echo "Installing the test OpenID provider's npm packages (pinned by its package-lock.json)"
  npm ci --prefix "$provider" --no-audit --no-fund --loglevel=error
fi
browser="$(cd "$(dirname "$0")/.." && pwd)/tests/web/browser"
if [ ! -f "$browser/node_modules/puppeteer-core/package.json" ]; then
  echo "Installing the web tests' browser driver from npm (puppeteer-core, pinned by its package-lock.json; no browser download)"
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$browser" --no-audit --no-fund --loglevel=error
fi
